/*
 * Reads opening lines and replays each on its own GamePosition, so that only playable lines reach
 * a match. The first bad move discards the whole result.
 */
#include "match/openings.h"

#include "match/game_position.h"

#include <sstream>

namespace korvane::match {

namespace {

// True for digits followed by nothing but dots, such as "12." or "3...". A bare "12" or a joined
// "1.e4" is not skipped and gets tried as a move.
bool isMoveNumber(const std::string& word) {
    const auto digits = word.find_first_not_of("0123456789");
    return digits != 0 && digits != std::string::npos
           && word.find_first_not_of('.', digits) == std::string::npos;
}

}  // namespace

std::optional<std::vector<Opening>> readOpenings(std::istream& in, std::string& error) {
    std::vector<Opening> openings;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream words(line);
        std::string word;
        GamePosition position;
        Opening opening;
        while (words >> word) {
            if (isMoveNumber(word)) {
                continue;
            }
            // A legal move that ends the game is refused too, since the engines would have nothing
            // to play.
            if (!position.play(word) || position.state() != PositionState::Playing) {
                error = "line " + std::to_string(number) + ": '" + word.substr(0, 16)
                        + "' is not a legal move that leaves the game going";
                return std::nullopt;
            }
            // Stores the move as the position recorded it, not the word as read.
            opening.push_back(position.moves().back());
        }
        if (!opening.empty()) {
            openings.push_back(opening);
        }
    }
    return openings;
}

}  // namespace korvane::match
