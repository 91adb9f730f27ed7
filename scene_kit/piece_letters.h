#pragma once
// The piece letters of the shown move log. The log is written in English letters (K Q R B
// N) unless the player asks for the letters of the language the texts are shown in. Only
// the shown log is ever written this way: PGN, FEN, the saved game and the clipboard keep
// the English letters, since other programs read them.

#include <string>
#include <string_view>

namespace korvane {

// The five letters for king, queen, rook, bishop and knight in `language` ("de": K D T L S,
// "fr": R D T F C); the English K Q R B N for any other language.
std::string_view pieceLettersFor(std::string_view language);

// `san` with each English piece letter replaced by the one at the same place in `letters`
// (five letters, as pieceLettersFor gives them). Files, ranks, castling ("O-O"), "x", "+",
// "#" and "=" are left as they are. Any `letters` that is not five letters leaves `san`
// unchanged.
std::string withPieceLetters(std::string_view san, std::string_view letters);

}  // namespace korvane
