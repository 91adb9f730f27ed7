#include "scene_kit/piece_letters.h"

namespace korvane {

namespace {

constexpr std::string_view ENGLISH = "KQRBN";

}  // namespace

std::string_view pieceLettersFor(std::string_view language) {
    if (language == "de") {
        return "KDTLS";
    }
    if (language == "fr") {
        return "RDTFC";
    }
    return ENGLISH;
}

std::string withPieceLetters(std::string_view san, std::string_view letters) {
    std::string out(san);
    if (letters.size() != ENGLISH.size()) {
        return out;
    }
    // One pass, each letter looked up in the English set: a French R for the king must
    // not be read again as the rook.
    for (char& c : out) {
        if (const std::size_t at = ENGLISH.find(c); at != std::string_view::npos) {
            c = letters[at];
        }
    }
    return out;
}

}  // namespace korvane
