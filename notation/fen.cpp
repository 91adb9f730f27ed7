/*
 * Turns FEN text into a starting board and a board back into FEN. Reading takes the fields in
 * order and stops at the first bad one with a message; the placement must come first, because the
 * castling and en passant checks index its 64 squares. Squares run from a8 = 0 along each rank to
 * h1 = 63, and pieces are codes 1 to 6, positive for white, negative for black and 0 for empty.
 * Writing takes most fields from the board as it stands, but replays the history to work out the
 * half-move clock. Both directions share one test for castling rights.
 */
#include "notation/fen.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace {

// The longest placement is 71 characters, 64 squares and 7 slashes, so this leaves ample room for
// the other fields while keeping the work on junk text small.
constexpr std::size_t MAX_FEN_LENGTH = 200;

// An index is row * 8 + column with row 0 at rank 8, so e1 is 7 * 8 + 4 = 60.
constexpr std::uint8_t A1 = 56, E1 = 60, H1 = 63, A8 = 0, E8 = 4, H8 = 7;

// The code is the letter's place in the list plus one, negative for lower case: N gives 3 and n
// gives -3. Anything else gives 0, which is free to mean failure because no piece has that code.
std::int8_t codeOfLetter(char c) {
    constexpr std::string_view letters = "prnbqk";
    const char lower     = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    const std::size_t at = letters.find(lower);
    if (at == std::string_view::npos) {
        return 0;
    }
    const auto kind = static_cast<std::int8_t>(at + 1);
    return lower == c ? static_cast<std::int8_t>(-kind) : kind;
}

// The code must be 1 to 6 in magnitude; 0 would index before the first letter, so writeFen handles
// empty squares before calling this.
char letterOfCode(std::int8_t code) {
    constexpr std::string_view letters = "PRNBQK";
    const char upper                   = letters[static_cast<std::size_t>(std::abs(code) - 1)];
    return code > 0 ? upper : static_cast<char>(upper - 'A' + 'a');
}

// The views point into the text passed in, which must outlive them. A run of blanks counts as one
// separator, so no field is ever empty.
std::vector<std::string_view> splitFields(std::string_view s) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) {
            ++i;
        }
        std::size_t start = i;
        while (i < s.size() && !(s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) {
            ++i;
        }
        // Trailing blanks bring the scan to the end with nothing collected, and that must not
        // count as a field.
        if (i > start) {
            fields.emplace_back(s.substr(start, i - start));
        }
    }
    return fields;
}

FenReading refuse(std::string message) {
    return {std::nullopt, "FEN " + std::move(message)};
}

// A character of the text as a message shows it: 'x' when printable, else its code.
std::string shownChar(char c) {
    if (c >= ' ' && c <= '~') {
        return std::string("'") + c + "'";
    }
    static constexpr char hex[] = "0123456789abcdef";
    // Made unsigned first, since a plain char may be negative and its shifted value would then
    // index outside the digits.
    const auto u                = static_cast<unsigned char>(c);
    return std::string("the byte 0x") + hex[u >> 4] + hex[u & 15];
}

// A field as a message quotes it: printable characters only, cut when long.
std::string shownField(std::string_view field) {
    std::string out;
    for (char c : field.substr(0, 24)) {
        out += (c >= ' ' && c <= '~') ? c : '?';
    }
    return "\"" + out + (field.size() > 24 ? "...\"" : "\"");
}

// The placement field into 64 piece codes, a8 first, or an error text.
std::string readPlacement(std::string_view field, std::vector<std::int8_t>& squares) {
    // The rank counts down from 8 as in the text, and file counts the squares filled so far in
    // that rank. Squares are appended, so the vector must arrive empty.
    int rank = 8, file = 0;
    for (char c : field) {
        if (c == '/') {
            if (file != 8) {
                return "piece placement: rank " + std::to_string(rank) + " has "
                       + std::to_string(file) + " squares instead of 8";
            }
            // The seventh slash opens rank 1; an eighth would bring the count to 0.
            if (--rank < 1) {
                return "piece placement: more than 8 ranks";
            }
            file = 0;
            continue;
        }
        // The digits 0 and 9 fall through to the letter test and are refused there. A rank such as
        // 4P3 adds up as 4 + 1 + 3 = 8.
        if (c >= '1' && c <= '8') {
            file += c - '0';
            squares.insert(squares.end(), static_cast<std::size_t>(c - '0'), 0);
        } else if (std::int8_t code = codeOfLetter(c)) {
            ++file;
            squares.push_back(code);
        } else {
            return "piece placement: " + shownChar(c)
                   + " is not a piece letter or a count of empty squares";
        }
        // Tested after each character, so an overlong rank stops at once instead of growing the
        // vector.
        if (file > 8) {
            return "piece placement: rank " + std::to_string(rank) + " has more than 8 squares";
        }
    }
    // No slash closes the last rank, so its number and length are checked after the loop. Text
    // that ends on rank 3 has 9 - 3 = 6 ranks. Passing both tests means exactly 64 squares were
    // stored.
    if (rank != 1) {
        return "piece placement: " + std::to_string(9 - rank) + " ranks instead of 8";
    }
    if (file != 8) {
        return "piece placement: rank 1 has " + std::to_string(file) + " squares instead of 8";
    }
    return {};
}

// What the game can hold: one king a side, no pawn on the first or last rank, at most
// 16 pieces and 8 pawns a side (the captured-piece trays have room for no more).
std::string checkMaterial(const std::vector<std::int8_t>& squares) {
    for (int side : {1, -1}) {
        const char* name = side > 0 ? "white" : "black";
        int kings = 0, pawns = 0, pieces = 0;
        for (std::size_t i = 0; i < squares.size(); ++i) {
            const std::int8_t p = squares[i];
            // Skips empty squares and the other side's pieces; the sign of the code tells the
            // side.
            if (p == 0 || (p > 0) != (side > 0)) {
                continue;
            }
            ++pieces;
            kings += std::abs(p) == 6;
            if (std::abs(p) == 1) {
                ++pawns;
                // Indices 0 to 7 are rank 8 and 56 to 63 are rank 1, so a pawn at 60 is reported
                // as e1.
                if (i < 8 || i >= 56) {
                    static constexpr char files[] = "abcdefgh";
                    return std::string("piece placement: a ") + name
                           + " pawn on the first or last rank (" + files[i % 8]
                           + (i < 8 ? "8" : "1") + ")";
                }
            }
        }
        if (kings != 1) {
            return std::string("piece placement: ") + name + " has " + std::to_string(kings)
                   + " kings instead of one";
        }
        if (pieces > 16 || pawns > 8) {
            return std::string("piece placement: ") + name + " has more pieces than a game holds ("
                   + std::to_string(pieces) + " pieces, " + std::to_string(pawns) + " pawns)";
        }
    }
    return {};
}

// Accepts a whole number from 0 to the limit. from_chars reads a leading minus, hence the test
// against 0, and stops quietly at a stray character, hence the comparison with the end: 12x parses
// as 12 but is refused. After a failure, out may already have been changed, so callers must not
// use it.
bool readNumber(std::string_view s, int limit, int& out) {
    if (s.empty() || s.size() > 6) {
        return false;
    }
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0 && out <= limit;
}

// Gives the board exactly the castling rights of the field: rook start squares on the
// corners, the castling geometry from the king's start, counters that forbid the rest.
void setCastling(cgBoard& b, bool wk, bool wq, bool bk, bool bq) {
    // Everything is set up here whether or not kings and rooks stand on these squares; readFen
    // checks that afterwards with castlingRightStands.
    b.whiteHasCastled            = false;
    b.blackHasCastled            = false;
    b.castling(true).kingStart   = E1;
    b.castling(false).kingStart  = E8;
    b.castling(true).rooksStart  = {A1, H1};
    b.castling(false).rooksStart = {A8, H8};
    b._findCastlingSquares(E1, A1, b.castling(true).left.crossSquares, b.castling(true).left.kingTo,
                           b.castling(true).left.rookTo);
    b._findCastlingSquares(E1, H1, b.castling(true).right.crossSquares,
                           b.castling(true).right.kingTo, b.castling(true).right.rookTo);
    b._findCastlingSquares(E8, A8, b.castling(false).left.crossSquares,
                           b.castling(false).left.kingTo, b.castling(false).left.rookTo);
    b._findCastlingSquares(E8, H8, b.castling(false).right.crossSquares,
                           b.castling(false).right.kingTo, b.castling(false).right.rookTo);
    // A count of 1 marks the rook as moved and so denies that side. The king's count is 1 only
    // when both rights are missing, since it would deny both: for white with K alone, the right
    // rook gets 0, the left rook 1 and the king 0.
    b.castling(true).left.rookMoves   = wq ? 0 : 1;
    b.castling(true).right.rookMoves  = wk ? 0 : 1;
    b.castling(false).left.rookMoves  = bq ? 0 : 1;
    b.castling(false).right.rookMoves = bk ? 0 : 1;
    b.castling(true).kingMoves        = wk || wq ? 0 : 1;
    b.castling(false).kingMoves       = bk || bq ? 0 : 1;
}

bool castlingRightStands(const cgBoard& b, bool white, bool kingSide) {
    const std::uint8_t king = white ? E1 : E8;
    const std::uint8_t rook = white ? (kingSide ? H1 : A1) : (kingSide ? H8 : A8);
    const std::int8_t sign  = white ? 1 : -1;
    // The pieces are checked before the board is asked, so a right does not count once its king or
    // rook is off the start square.
    if (b.squares[king] != 6 * sign || b.squares[rook] != 2 * sign) {
        return false;
    }
    return kingSide ? b.shortCastlingRights(white) : b.longCastlingRights(white);
}

// The en passant target the board's last move leaves, when a pawn of the side to move
// could take on it; 255 when there is none.
std::uint8_t enPassantTarget(const cgBoard& b) {
    std::uint8_t target = 255, pawnAt = 255;
    // Without moves the target can only come from the starting position; after a move, the last
    // move alone decides and the starting target has lapsed.
    if (b.moves.empty()) {
        target = b._startEnPassantSquare;
        pawnAt = b._startEnPassantCapturesOn;
    } else {
        const cgSimpleMove& m = b.moves.back();
        // Two ranks are 16 indices apart. For e2 to e4, 52 to 36, the square passed over is (52 +
        // 36) / 2 = 44, which is e3.
        if (m.to < 64 && m.from < 64 && std::abs(b.squares[m.to]) == 1
            && std::abs(int{m.from} - int{m.to}) == 16) {
            target = static_cast<std::uint8_t>((m.from + m.to) / 2);
            pawnAt = m.to;
        }
    }
    if (target >= 64 || pawnAt >= 64) {
        return 255;
    }
    const std::int8_t own = b.whiteTurnToMove() ? 1 : -1;
    const int file        = pawnAt % 8;
    for (int side : {-1, 1}) {
        const int f = file + side;
        // The file is bounded so that a neighbour cannot wrap to another rank: beside h4, index
        // 39, the next index 40 is a3.
        if (f >= 0 && f < 8 && b.squares[static_cast<std::size_t>(pawnAt - file + f)] == own) {
            return target;
        }
    }
    return 255;
}

}  // namespace

FenReading readFen(std::string_view text) {
    if (text.size() > MAX_FEN_LENGTH) {
        return refuse("is too long to be a position (" + std::to_string(text.size())
                      + " characters)");
    }
    const std::vector<std::string_view> fields = splitFields(text);
    if (fields.size() < 4 || fields.size() > 6) {
        return refuse("needs 4 to 6 fields (placement, side to move, castling, en passant, "
                      "half-moves, move number), found "
                      + std::to_string(fields.size())
                      + (fields.empty() ? std::string() : ": " + shownField(text)));
    }
    std::vector<std::int8_t> squares;
    squares.reserve(64);
    if (std::string e = readPlacement(fields[0], squares); !e.empty()) {
        return refuse(e);
    }
    if (std::string e = checkMaterial(squares); !e.empty()) {
        return refuse(e);
    }
    if (fields[1] != "w" && fields[1] != "b") {
        return refuse("side to move: " + shownField(fields[1]) + " is neither w nor b");
    }
    const bool whiteToMove = fields[1] == "w";

    bool rights[4] = {};  // K Q k q
    if (fields[2] != "-") {
        constexpr std::string_view letters = "KQkq";
        for (char c : fields[2]) {
            const std::size_t at = letters.find(c);
            // The not-found test comes first because the result is then used as an index. A
            // repeated letter is refused, but the letters may come in any order.
            if (at == std::string_view::npos || rights[at] || fields[2].size() > 4) {
                return refuse("castling field: " + shownField(fields[2])
                              + " is not - or some of KQkq");
            }
            rights[at] = true;
        }
    }

    GameStart start{cgBoard(squares, 8, 8, true)};
    // A reference into the result, so all that is set on it below is returned with start.
    cgBoard& b = start.board;
    setCastling(b, rights[0], rights[1], rights[2], rights[3]);
    const char* rightNames[4] = {
        "K (white king on e1, rook on h1)", "Q (white king on e1, rook on a1)",
        "k (black king on e8, rook on h8)", "q (black king on e8, rook on a8)"};
    for (int i = 0; i < 4; ++i) {
        // The index follows the order K Q k q: the first two are white and even ones are king
        // side, so 3 means black's queen side.
        if (rights[i] && !castlingRightStands(b, i < 2, i % 2 == 0)) {
            return refuse(std::string("castling field: ") + rightNames[i]
                          + " does not stand on the board");
        }
    }
    if (!whiteToMove) {
        // The board passes the turn only by a move; a null move is only recorded, so the
        // turn is set directly.
        b._whiteTurnToMove = false;
    }

    if (fields[3] != "-") {
        const std::string_view ep = fields[3];
        // The target lies behind a pawn the other side has just moved, so with white to move it is
        // on rank 6, passed over by a black pawn.
        const char wantRank       = whiteToMove ? '6' : '3';
        if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || ep[1] != wantRank) {
            return refuse("en passant field: " + shownField(ep) + " is not a square on rank "
                          + wantRank);
        }
        const int file           = ep[0] - 'a';
        const std::int8_t pawn   = whiteToMove ? -1 : 1;
        // For white to move and the target e6, pawnAt is 28 (e5), behind is 12 (e7) and passed is
        // 20 (e6): the black pawn went from e7 over e6 to e5.
        const std::size_t pawnAt = static_cast<std::size_t>((whiteToMove ? 3 : 4) * 8 + file);
        const std::size_t behind = static_cast<std::size_t>((whiteToMove ? 1 : 6) * 8 + file);
        const std::size_t passed = static_cast<std::size_t>((whiteToMove ? 2 : 5) * 8 + file);
        const std::string mover  = whiteToMove ? "black" : "white";
        auto name                = [](std::size_t square) {
            return std::string{static_cast<char>('a' + square % 8),
                               static_cast<char>('8' - static_cast<char>(square / 8))};
        };
        if (squares[pawnAt] != pawn) {
            return refuse("en passant field: no pawn can just have passed " + std::string(ep)
                          + " (no " + mover + " pawn on " + name(pawnAt) + ")");
        }
        // The pawn left one of these squares and crossed the other in the move just made, so
        // neither can hold a piece.
        for (std::size_t square : {passed, behind}) {
            if (squares[square] != 0) {
                return refuse("en passant field: no pawn can just have passed " + std::string(ep)
                              + " (" + name(square) + " is not empty)");
            }
        }
        // The first move may take en passant; a target no pawn can take on changes nothing.
        b.setStartEnPassant(static_cast<std::uint8_t>(passed));
    }
    // The side that has just moved may not have left its own king attacked, so such a position
    // cannot arise in play.
    if (b.isChecked(!whiteToMove)) {
        return refuse("side to move: \"" + std::string(fields[1]) + "\", but the side not to move ("
                      + (whiteToMove ? "black" : "white") + ") is in check");
    }
    // When the last fields are missing, the counters keep their defaults from GameStart, 0 and 1.
    if (fields.size() >= 5 && !readNumber(fields[4], 9999, start.halfMoveClock)) {
        return refuse("half-move clock: " + shownField(fields[4])
                      + " is not a count of half-moves");
    }
    // readNumber lets 0 through, which suits the clock but not the move number, so that has its
    // own lower bound.
    if (fields.size() >= 6
        && (!readNumber(fields[5], 9999, start.fullMoveNumber) || start.fullMoveNumber < 1)) {
        return refuse("move number: " + shownField(fields[5]) + " is not a move number");
    }
    return {std::move(start), {}};
}

std::string writeFen(const cgBoard& board, int startHalfMoveClock, int startFullMove) {
    std::string fen;
    for (int rank = 0; rank < 8; ++rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const std::int8_t p = board.squares[static_cast<std::size_t>(rank * 8 + file)];
            if (p == 0) {
                ++empty;
                continue;
            }
            // The run of empty squares is written before the piece that ends it. A run is at most
            // 8, so one digit is enough.
            if (empty > 0) {
                fen += static_cast<char>('0' + empty);
                empty = 0;
            }
            fen += letterOfCode(p);
        }
        // A run that reaches the h-file has no piece after it to write it out.
        if (empty > 0) {
            fen += static_cast<char>('0' + empty);
        }
        if (rank < 7) {
            fen += '/';
        }
    }
    fen += board.whiteTurnToMove() ? " w " : " b ";
    std::string castling;
    if (castlingRightStands(board, true, true)) {
        castling += 'K';
    }
    if (castlingRightStands(board, true, false)) {
        castling += 'Q';
    }
    if (castlingRightStands(board, false, true)) {
        castling += 'k';
    }
    if (castlingRightStands(board, false, false)) {
        castling += 'q';
    }
    fen += castling.empty() ? "-" : castling;
    // A target is written only when a pawn could take on it, so after e2 to e4 from the standard
    // start the field is a dash, as no black pawn stands beside e4.
    const std::uint8_t ep = enPassantTarget(board);
    fen += ' ';
    fen += ep < 64 ? board.SquareNames[ep] : "-";

    // The clock restarts at every capture and pawn move, which only a replay tells.
    cgBoard replay                          = board.duplicate();
    // Copied before the revert, which takes the moves back on this same board.
    const std::vector<cgSimpleMove> history = replay.moves;
    replay.revertToStart();
    // Read before the replay, while the board still shows who moves first.
    const bool blackStarted = !replay.whiteTurnToMove();
    int clock               = startHalfMoveClock;
    int plies               = 0;
    for (cgSimpleMove m : history) {
        ++plies;
        // Must be read before the move is made, while the piece still stands on its from square;
        // this also counts a promotion as a pawn move.
        const bool pawnMove =
            m.from < replay.squares.size() && std::abs(replay.squares[m.from]) == 1;
        replay.move(m);
        // Quiet moves add to the clock the game started with: from 3, one quiet piece move gives
        // 4, and a capture or pawn move then gives 0.
        clock = (m.capturedType != 0 || pawnMove) ? 0 : clock + 1;
    }
    // The number goes up after each black move. Starting at move 10, one ply by white leaves 10,
    // while one ply by black gives (1 + 1) / 2 = 1 and so 11.
    const int fullMove = startFullMove + (plies + (blackStarted ? 1 : 0)) / 2;
    fen += ' ' + std::to_string(clock) + ' ' + std::to_string(fullMove);
    return fen;
}

bool startsFromStandardPosition(const cgBoard& board) {
    // A plain copy: duplicate() takes a side without rooks for one that has castled, which
    // taking the moves back does not undo, and would lose that side's rights at the start.
    cgBoard start = board;
    start.revertToStart();
    const cgBoard standard;
    // Equal squares are not enough: the standard placement read with only Kkq, or with black to
    // move, is a different start.
    return start.squares == standard.squares && start.whiteTurnToMove()
           && castlingRightStands(start, true, true) && castlingRightStands(start, true, false)
           && castlingRightStands(start, false, true) && castlingRightStands(start, false, false);
}
