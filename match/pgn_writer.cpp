#include "match/pgn_writer.h"

#include "match/game_position.h"
#include "match/uci_engine.h"
#include "notation/pgn.h"

namespace korvane::match {

namespace {

// Engine names, the event and the reasons are outside text: control characters are
// dropped and the length bounded (the notation library escapes quotes and backslashes).
std::string tagValue(const std::string& value) {
    return printableText(value, 200);
}

// A comment's text without the braces that would end it early.
std::string cleanComment(const std::string& text) {
    std::string clean;
    for (const char c : printableText(text, 200)) {
        if (c != '{' && c != '}') {
            clean += c;
        }
    }
    return clean;
}

}  // namespace

std::string writePgn(const GameRecord& game, const std::string& event) {
    // The moves are played again from the start: the record's coordinates are the moves
    // the arbiter accepted, so the text and the game agree move for move.
    GamePosition position;
    for (const auto& move : game.coordinates) {
        if (!position.play(move)) {
            break;
        }
    }
    PgnGame pgn;
    pgn.board  = position.board();
    pgn.result = game.result;
    pgn.setTag("Event", tagValue(event));
    pgn.setTag("Site", "?");
    pgn.setTag("Date", game.date.empty() ? "????.??.??" : tagValue(game.date));
    pgn.setTag("Round", std::to_string(game.round));
    pgn.setTag("White", tagValue(game.white));
    pgn.setTag("Black", tagValue(game.black));
    const bool sameControl = game.whiteControl == game.blackControl;
    pgn.setTag("TimeControl", sameControl ? tagValue(game.whiteControl) : "-");
    if (!sameControl) {
        pgn.setTag("WhiteTimeControl", tagValue(game.whiteControl));
        pgn.setTag("BlackTimeControl", tagValue(game.blackControl));
    }
    pgn.setTag("PlyCount", std::to_string(position.moves().size()));
    pgn.setTag("Termination", tagValue(game.termination));

    for (std::size_t ply = 0; ply < pgn.board.moves.size(); ++ply) {
        PgnMove move{pgn.board.moves[ply], {}, {}, {}};
        for (const auto& [at, note] : game.notes) {
            if (at == ply) {
                move.comments.push_back(cleanComment(note));
            }
        }
        pgn.moves.push_back(std::move(move));
    }
    // The reason the game ended closes the movetext.
    if (const auto reason = cleanComment(game.reason); !reason.empty()) {
        (pgn.moves.empty() ? pgn.leadingComments : pgn.moves.back().comments).push_back(reason);
    }
    // A blank line after each game keeps games apart in a file of many.
    return ::writePgn(pgn) + "\n";
}

}  // namespace korvane::match
