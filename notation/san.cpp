/*
 * Turns moves on a board into standard algebraic notation and reads such text back into moves.
 * Both directions rest on the board's list of strictly legal moves: writing looks there for rival
 * pieces to decide how much of the origin to name, and reading filters it by what the text says.
 * The work is done on a duplicate of the caller's board, because finding a check mark means
 * playing the move and taking it back.
 */
#include "notation/san.h"

#include "notation/piece_letters.h"

#include <cstdlib>

namespace {

using notation::kindOfLetter;
using notation::pieceLetter;

// The sign of a square's value is its colour and the absolute value its kind; an empty or
// off-board square gives 0.
int kindAt(const cgBoard& b, std::uint8_t square) {
    return square < b.squares.size() ? std::abs(b.squares[square]) : 0;
}

bool onBoard(const cgBoard& b, const cgSimpleMove& m) {
    return m.from < b.squares.size() && m.to < b.squares.size();
}

char fileOf(const cgBoard& b, std::uint8_t square) {
    return static_cast<char>('a' + square % b.boardWidth);
}

// Squares count row by row from the top rank: on an 8 by 8 board, square 52 has file 52 % 8 = 4
// (e) and rank 8 - 52 / 8 = 2, so it is e2.
int rankOf(const cgBoard& b, std::uint8_t square) {
    return b.boardHeight - square / b.boardWidth;
}

// Must be asked before the move is played, since kind and colour are read from the origin square.
// White moves toward low indices, so its test is an upper bound and black's a lower one.
bool reachesLastRank(const cgBoard& b, const cgSimpleMove& m) {
    if (kindAt(b, m.from) != 1) {
        return false;
    }
    return b.squares[m.from] > 0 ? m.to < b._whitePromotionBelow : m.to >= b._blackPromotionAbove;
}

bool isCapture(const cgBoard& b, const cgSimpleMove& m) {
    return m.isEnPassant() || (!m.isCastling() && b.squares[m.to] != 0);
}

// "+" when the move gives check, "#" when it also leaves the other side without a move.
std::string checkSuffix(cgBoard& b, const cgSimpleMove& m) {
    cgSimpleMove played = m;
    b.move(played);
    const bool toMove = b.whiteTurnToMove();
    std::string suffix;
    // The side now to move is the one the move may have put in check. Without check the suffix
    // stays empty, so stalemate gets no mark.
    if (b.isChecked(toMove)) {
        suffix = b.findStrictLegalMoves(toMove).empty() ? "#" : "+";
    }
    b.revert();
    return suffix;
}

// The SAN of a legal move on a board the caller lets us play on and take back.
std::string sanOn(cgBoard& b, const cgSimpleMove& m) {
    if (!onBoard(b, m)) {
        return {};
    }
    std::string text;
    if (m.isCastling()) {
        text = m.to > m.from ? "O-O" : "O-O-O";
        return text + checkSuffix(b, m);
    }
    const int kind   = kindAt(b, m.from);
    const bool takes = isCapture(b, m);
    const char file  = fileOf(b, m.from);
    const int rank   = rankOf(b, m.from);
    if (kind == 1) {
        if (takes) {
            text += file;
        }
    } else {
        text += pieceLetter(kind);
        bool rivals = false, sameFile = false, sameRank = false;
        for (const cgSimpleMove& r : b.findStrictLegalMoves(b.whiteTurnToMove())) {
            if (r.to != m.to || r.from == m.from || r.isCastling() || kindAt(b, r.from) != kind) {
                continue;
            }
            rivals   = true;
            sameFile = sameFile || fileOf(b, r.from) == file;
            sameRank = sameRank || rankOf(b, r.from) == rank;
        }
        // File first, then rank, then both. Knights on b1 and f3 that can both reach d2 differ in
        // file, giving Nbd2; rooks on a1 and a5 heading for a3 share it, giving R1a3.
        if (rivals) {
            if (!sameFile) {
                text += file;
            } else if (!sameRank) {
                text += std::to_string(rank);
            } else {
                text += file;
                text += std::to_string(rank);
            }
        }
    }
    if (takes) {
        text += 'x';
    }
    text += b.SquareNames[m.to];
    if (reachesLastRank(b, m)) {
        text += '=';
        text += pieceLetter(m.promotionKind());
    }
    return text + checkSuffix(b, m);
}

// The token without what follows the move itself: check and mate marks, annotation
// glyphs and an "e.p." note.
std::string_view stripSuffixes(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    // Marks can be stacked, so this repeats until none is left: "exd6 e.p.+" loses the plus, then
    // the note, then the space.
    for (;;) {
        if (s.size() >= 4 && (s.ends_with("e.p.") || s.ends_with("e.p"))) {
            s.remove_suffix(s.ends_with("e.p.") ? 4 : 3);
            continue;
        }
        if (s.empty()) {
            return s;
        }
        const char last = s.back();
        if (last == '+' || last == '#' || last == '!' || last == '?' || last == ' '
            || last == '\t') {
            s.remove_suffix(1);
            continue;
        }
        return s;
    }
}

bool isFile(const cgBoard& b, char c) {
    return c >= 'a' && c < 'a' + b.boardWidth;
}

bool isRankDigit(const cgBoard& b, char c) {
    return c >= '1' && c <= '9' && c - '0' <= b.boardHeight;
}

SanReading castlingReading(cgBoard& b, bool kingSide) {
    for (const cgSimpleMove& m : b.findStrictLegalMoves(b.whiteTurnToMove())) {
        if (m.isCastling() && (m.to > m.from) == kingSide) {
            return {m, SanError::None};
        }
    }
    return {std::nullopt, SanError::Illegal};
}

}  // namespace

std::string toSan(const cgBoard& board, const cgSimpleMove& move) {
    cgBoard copy = board.duplicate();
    return sanOn(copy, move);
}

std::vector<std::string> sanHistory(const cgBoard& board) {
    // The move list is copied out before the rewind, because the loop below replays it on the same
    // board.
    cgBoard copy                          = board.duplicate();
    const std::vector<cgSimpleMove> moves = copy.moves;
    copy.revertToStart();
    std::vector<std::string> out;
    out.reserve(moves.size());
    for (cgSimpleMove m : moves) {
        // Such a move is still played, so that later ones meet the right position, but it adds no
        // text; the result can then be shorter than the history.
        if (!onBoard(copy, m)) {
            copy.move(m);
            continue;
        }
        out.push_back(sanOn(copy, m));
        copy.move(m);
    }
    return out;
}

SanReading readSan(const cgBoard& board, std::string_view text) {
    std::string_view s = stripSuffixes(text);
    if (s.empty() || s.size() > 12) {
        return {std::nullopt, SanError::Unreadable};
    }
    cgBoard b = board.duplicate();

    // Castling, with letter O or digit zero.
    std::string castle;
    for (char c : s) {
        castle += c == '0' || c == 'o' ? 'O' : c;
    }
    if (castle == "O-O" || castle == "OO") {
        return castlingReading(b, true);
    }
    if (castle == "O-O-O" || castle == "OOO") {
        return castlingReading(b, false);
    }

    // Piece letter, then the promotion at the end, then the target square.
    int kind = 1;
    // Piece letters count only in upper case, which keeps "bxc3" a pawn move and "Bxc3" a
    // bishop's.
    if (kindOfLetter(s.front()) != 0) {
        kind = kindOfLetter(s.front());
        s.remove_prefix(1);
    } else if (s.front() == 'P') {
        s.remove_prefix(1);
    }
    int promotion = 0;
    // The letter may be in either case but must follow '=' or a rank digit. "exd8=N" gives 3 and
    // leaves "exd8"; "e8q" gives 5 and leaves "e8". It has to go first because the target is read
    // from the last two characters.
    if (kind == 1 && s.size() >= 3) {
        const char last = static_cast<char>(s.back() >= 'a' ? s.back() - 'a' + 'A' : s.back());
        if (kindOfLetter(last) != 0 && last != 'K'
            && (s[s.size() - 2] == '=' || isRankDigit(b, s[s.size() - 2]))) {
            promotion = kindOfLetter(last);
            s.remove_suffix(s[s.size() - 2] == '=' ? 2 : 1);
        }
    }
    if (s.size() < 2 || !isFile(b, s[s.size() - 2]) || !isRankDigit(b, s.back())) {
        return {std::nullopt, SanError::Unreadable};
    }
    const std::uint8_t target = b.IndexFromCellName(s.substr(s.size() - 2));
    s.remove_suffix(2);

    // What stands between: an origin file, rank or both, then "x" or "-".
    if (!s.empty() && (s.back() == 'x' || s.back() == 'X' || s.back() == ':' || s.back() == '-')) {
        s.remove_suffix(1);
    }
    char fromFile = 0;
    int fromRank  = 0;
    // At most one file and one rank, the file first: "g1" from "Ng1f3" passes, "1g" is unreadable.
    for (char c : s) {
        if (isFile(b, c) && fromFile == 0 && fromRank == 0) {
            fromFile = c;
        } else if (isRankDigit(b, c) && fromRank == 0) {
            fromRank = c - '0';
        } else {
            return {std::nullopt, SanError::Unreadable};
        }
    }

    std::optional<cgSimpleMove> found;
    int matches = 0;
    // Counting matches needs one list entry per origin and target; the promotion piece is filled
    // in only afterwards.
    for (const cgSimpleMove& m : b.findStrictLegalMoves(b.whiteTurnToMove())) {
        if (m.isCastling() || m.to != target || !onBoard(b, m) || kindAt(b, m.from) != kind) {
            continue;
        }
        if (fromFile != 0 && fileOf(b, m.from) != fromFile) {
            continue;
        }
        if (fromRank != 0 && rankOf(b, m.from) != fromRank) {
            continue;
        }
        // A pawn named by its target alone moves straight ahead.
        if (kind == 1 && fromFile == 0 && fileOf(b, m.from) != fileOf(b, m.to)) {
            continue;
        }
        found = m;
        ++matches;
    }
    if (matches == 0) {
        return {std::nullopt, SanError::Illegal};
    }
    if (matches > 1) {
        return {std::nullopt, SanError::Ambiguous};
    }
    // Without a promotion letter the move keeps the value it had in the legal list. A queen is
    // stored as 0, the other pieces as their kind.
    if (promotion != 0) {
        if (!reachesLastRank(b, *found)) {
            return {std::nullopt, SanError::Illegal};
        }
        found->promotion = promotion == 5 ? 0 : static_cast<std::uint8_t>(promotion);
    }
    return {found, SanError::None};
}

std::optional<cgSimpleMove> fromSan(const cgBoard& board, std::string_view text) {
    return readSan(board, text).move;
}

std::string_view sanErrorText(SanError error) {
    switch (error) {
    case SanError::None:
        return "no error";
    case SanError::Unreadable:
        return "not a move";
    case SanError::Illegal:
        return "illegal move";
    case SanError::Ambiguous:
        return "ambiguous move";
    }
    return "not a move";
}
