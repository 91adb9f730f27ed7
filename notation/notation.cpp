/*
 * Turns a list of move records into text and back by replaying the game on a scratch board. _write
 * reverts a duplicate of its board to the start, names each move from the position before it and
 * then plays it. Read goes the other way: it splits the text at spaces and asks resolveToken which
 * strictly legal move of the replay board a word names. Both need that board in step with the
 * text, so a move has to be played before the next one is written or read. LoadGame then puts a
 * list of moves onto a caller's board.
 */
#include "notation/notation.h"

#include "notation/piece_letters.h"

#include <ctime>
#include <optional>

namespace {

using notation::kindOfLetter;
using notation::pieceLetter;

// Name of a square, or nothing for an index off the board.
std::optional<std::string_view> squareName(const cgBoard& b, std::uint8_t square) {
    if (square >= b.SquareNames.size()) {
        return std::nullopt;
    }
    return std::string_view(b.SquareNames[square]);
}

// False when either end lies off the board. Asked before a record's squares are used as indexes.
bool onBoard(const cgBoard& b, const cgSimpleMove& m) {
    return m.from < b.squares.size() && m.to < b.squares.size();
}

// localtime_r fills the local tm rather than a shared buffer. "%c" is the locale's own date and
// time form; if it did not fit in 64 bytes, strftime would return 0 and the text would be empty.
std::string currentDateText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::size_t n = std::strftime(text, sizeof text, "%c", &local);
    return std::string(text, n);
}

// Read starts at the second character of its text, so the space before the first '[' is what it
// steps over. Without that space the bracket itself would be lost and "Event" would be tried as a
// move.
std::string headerLines(const std::string& date) {
    std::string h;
    auto tag = [&h](std::string_view opening, std::string_view value) {
        h.append(opening).append("\"").append(value).append("\"]\n");
    };
    tag(" [Event ", "Korvane");
    tag(" [Site ", "Undefined site");
    tag(" [Date ", date);
    tag(" [White ", "Chessplayer1");
    tag(" [Black ", "Chessplayer2");
    tag(" [Result ", "1/2-1/2");
    return h;
}

int absCode(std::int8_t code) {
    return code < 0 ? -code : code;
}

// An en passant capture lands on an empty square, so the target alone does not show it. Castling
// is ruled out whatever its target holds.
bool captures(const cgBoard& b, const cgSimpleMove& m) {
    return m.isEnPassant() || (!m.isCastling() && b.squares[m.to] != 0);
}

// One move in short algebraic form, before it is played on `copy`.
std::string algebraicMove(cgBoard& copy, const cgSimpleMove& m) {
    // The piece is looked up on its origin square, so the move must not have been played on `copy`
    // yet.
    std::string text;
    const int kind            = absCode(copy.squares[m.from]);
    const bool capture        = captures(copy, m);
    const std::string& origin = copy.SquareNames[m.from];

    if (m.isCastling()) {
        text = (m.to == 58 || m.to == 2) ? "O-O-O" : "O-O";
        return text;
    }
    if (kind == 1) {
        // A capturing pawn is named by its file, as in "exd5"; a plain pawn move is its target
        // alone.
        if (capture) {
            text += origin[0];
        }
    } else {
        if (char letter = pieceLetter(kind)) {
            text += letter;
        }
        // A rival is another piece of the same kind that can reach the same square. The file is
        // enough unless a rival shares it, then the rank, then both: knights on b1 and f3 give
        // "Nbd2", rooks on a1 and a5 give "R1a3".
        bool rivals = false, sameFile = false, sameRank = false;
        for (const cgSimpleMove& r : copy.findLegalMoves(copy.whiteTurnToMove())) {
            if (r.to != m.to || r.from == m.from || !onBoard(copy, r)
                || absCode(copy.squares[r.from]) != kind) {
                continue;
            }
            rivals                     = true;
            const std::string& rivalAt = copy.SquareNames[r.from];
            sameFile                   = sameFile || rivalAt[0] == origin[0];
            sameRank                   = sameRank || rivalAt.substr(1) == origin.substr(1);
        }
        if (rivals) {
            if (!sameFile) {
                text += origin[0];
            } else if (!sameRank) {
                text += origin.substr(1);
            } else {
                text += origin;
            }
        }
    }
    if (capture) {
        text += 'x';
    }
    text += copy.SquareNames[m.to];
    return text;
}

// The move a token names among the replay board's strictly legal moves, if any.
enum class ReadOutcome {
    // `chosen` holds the move to play.
    Move,
    // Several moves fit and nothing in the token decides between them; Read drops the token and
    // goes on from the same position.
    Skip,
    // The token names no legal move; Read ends and keeps the moves before it.
    Stop,
};

// The piece kind a promotion letter after "=" names: 2, 3, 4 or 5, else 0.
std::uint8_t promotionOfLetter(char c) {
    const int kind = kindOfLetter(c);
    return kind >= 2 && kind <= 5 ? static_cast<std::uint8_t>(kind) : 0;
}

// An under-promotion's marker token ("=R", "=N" or "=B"): the piece, else 0.
std::uint8_t underPromotionMarker(std::string_view token) {
    if (token.size() != 2 || token[0] != '=') {
        return 0;
    }
    const std::uint8_t piece = promotionOfLetter(token[1]);
    // A lone "=Q" is no marker. Read passes it to resolveToken, which strips it to nothing and
    // stops.
    return piece == 5 ? 0 : piece;
}

// Finds the strictly legal move that `token` names on `replay`, without playing it. `promotion`
// comes in holding the piece of a preceding marker or 0, and a "=" letter in the token fills it
// only when it is 0. `chosen` is set only with the outcome Move.
ReadOutcome
resolveToken(cgBoard& replay, std::string token, cgSimpleMove& chosen, std::uint8_t& promotion) {
    const bool shortCastle = token == "O-O";
    const bool longCastle  = token == "O-O-O";

    for (char mark : {'=', '+', '!', '?'}) {
        std::size_t at = token.find(mark);
        if (at == std::string::npos) {
            continue;
        }
        if (mark == '=' && at + 1 < token.size() && promotion == 0) {
            promotion = promotionOfLetter(token[at + 1]);
        }
        // The '=' goes together with the letter behind it, so "e8=N" becomes "e8" and ends in its
        // destination again.
        token.erase(at, mark == '=' ? 2 : 1);
        break;
    }
    // Taking the last two characters below needs a token at least that long.
    if (token.size() < 2) {
        return ReadOutcome::Stop;
    }

    const std::vector<cgSimpleMove> legal = replay.findStrictLegalMoves(replay.whiteTurnToMove());
    if (shortCastle || longCastle) {
        for (const cgSimpleMove& m : legal) {
            bool shortTarget = m.to == 6 || m.to == 62;
            bool longTarget  = m.to == 2 || m.to == 58;
            if (m.isCastling() && (shortCastle ? shortTarget : longTarget)) {
                chosen = m;
                return ReadOutcome::Move;
            }
        }
        return ReadOutcome::Stop;
    }

    // The destination is what the token ends in, whatever stands before it: "Nbd2" and "d2" both
    // give d2.
    const std::uint8_t destination = replay.IndexFromCellName(token.substr(token.size() - 2));
    // A token without a piece letter is a pawn move.
    const int kind = kindOfLetter(token[0]) != 0 ? kindOfLetter(token[0]) : 1;
    std::vector<cgSimpleMove> candidates;
    for (const cgSimpleMove& m : legal) {
        // Castling is left out because it is written O-O or O-O-O, so a king's step to the same
        // square is not confused with it.
        if (!m.isCastling() && m.to == destination && onBoard(replay, m)
            && absCode(replay.squares[m.from]) == kind) {
            candidates.push_back(m);
        }
    }
    if (candidates.size() == 1) {
        chosen = candidates.front();
        return ReadOutcome::Move;
    }
    if (candidates.empty()) {
        return ReadOutcome::Stop;
    }

    // The character that tells rivals apart is a pawn's file ("exd5") or whatever follows the
    // piece letter ("Nbd2", "R1a3"). It decides only when exactly one candidate's origin contains
    // it.
    const char hint          = kind == 1 ? token[0] : token[1];
    const cgSimpleMove* only = nullptr;
    std::size_t matching     = 0;
    for (const cgSimpleMove& m : candidates) {
        if (replay.SquareNames[m.from].find(hint) != std::string::npos) {
            ++matching;
            only = &m;
        }
    }
    if (matching == 1) {
        chosen = *only;
        return ReadOutcome::Move;
    }
    // A full origin square settles what one character could not. With knights on b1, b3 and f1,
    // "Nb1d2" matches two origins by 'b' but only one by "b1".
    if (token.size() >= 3) {
        const std::string origin = token.substr(1, 2);
        for (const cgSimpleMove& m : candidates) {
            if (replay.SquareNames[m.from].find(origin) != std::string::npos) {
                chosen = m;
                return ReadOutcome::Move;
            }
        }
    }
    return ReadOutcome::Skip;
}

std::string_view trimSpaces(std::string_view s) {
    std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    std::size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

}  // namespace

// `board` and `moves` are filled separately: the writer takes the start position from the one and
// the moves from the other.
cgNotation::cgNotation(const cgBoard& fromBoard) : board(fromBoard) {
    for (const cgSimpleMove& m : fromBoard.moves) {
        AddMove(m);
    }
}

// Only the list grows: the move is neither checked nor played on `board`.
void cgNotation::AddMove(const cgSimpleMove& move) {
    moves.push_back(move);
}

std::string cgNotation::writeFullNotation(NotationType type, FormatType formatType) const {
    return _write(type, formatType, false);
}

// An under-promotion is written in the saved text as the marker token "=R", "=N" or "=B"
// standing before the move, which carries no promotion mark of its own ("=N e8", "=R bxa8").
// A reader that knows only queen promotions takes the marker for a move it cannot resolve
// and stops there, keeping the moves before it, rather than playing the pawn's move as a
// queen promotion; a queen promotion keeps its trailing "=Q", so every game without an
// under-promotion reads and writes as it always has. The display form writes "e8=N".
std::string cgNotation::_write(NotationType type, FormatType formatType, bool display) const {
    // The replay runs on a duplicate, so writing leaves `board` and its history as they are.
    cgBoard copy = board.duplicate();
    copy.revertToStart();

    std::string text;
    if (formatType == FormatType::PGN) {
        text = headerLines(headerDate.empty() ? currentDateText() : headerDate);
    }
    for (const cgSimpleMove& m : moves) {
        if (!onBoard(copy, m)) {
            continue;
        }
        // Asked before the move is played on `copy`, while the piece still stands on its origin.
        const bool under  = copy.isPromotion(m) && m.underPromotes();
        const char letter = pieceLetter(m.promotionKind());
        if (type == NotationType::Coordinate) {
            text.append(*squareName(copy, m.from)).append("-").append(*squareName(copy, m.to));
            if (under) {
                text.append("=").append(1, letter);
            }
            text += ' ';
            cgSimpleMove played = m;
            copy.move(played);
            continue;
        }
        // An even count of played moves opens a new pair: after four, the number is 4 / 2 + 1 = 3.
        // Records left out above are not played and so do not shift the numbering.
        if (copy.moves.size() % 2 == 0) {
            text.append(std::to_string(copy.moves.size() / 2 + 1)).append(". ");
        }
        if (under && !display) {
            text.append("=").append(1, letter).append(" ");
        }
        text += algebraicMove(copy, m);
        cgSimpleMove played = m;
        // Cleared first, so that the flag read after copy.move tells what this replay did and not
        // what the stored record carried.
        played.queened      = false;
        copy.move(played);
        if (played.queened && !under) {
            text += "=Q";
        } else if (played.queened && display) {
            text.append("=").append(1, letter);
        }
        text += ' ';
    }
    return text;
}

std::string cgNotation::getLogFriendlyNotation() const {
    std::string s = _write(NotationType::Algebraic, FormatType::None, true);
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] != '.') {
            continue;
        }
        if (s[i - 1] == ' ') {
            s.insert(i - 1, "\n");
        }
        // The space lies two places before the dot for a one-digit number and three for a
        // two-digit one. "e5 2." becomes "e5", a line break, then " 2.".
        if (i >= 3 && s[i - 2] == ' ') {
            s.insert(i - 2, "\n");
        }
        if (i >= 4 && s[i - 3] == ' ') {
            s.insert(i - 3, "\n");
        }
        // The inserted break has pushed the dot one place to the right; without this jump the loop
        // would meet the same dot again and break the line again.
        i += 3;
    }
    return s;
}

// `p` is the last character dealt with, a space or a closing bracket, and each word starts just
// behind it. Because `p` begins at 0, the first character of the text is not looked at; in text
// from _write that is a digit of "1." or the space before a tag.
void cgNotation::Read(std::string_view curgame) {
    moves.clear();
    cgBoard replay;
    std::uint8_t pending = 0;  // the piece an under-promotion marker named for the next move

    std::size_t p = 0;
    for (;;) {
        if (p + 1 > curgame.size()) {
            return;
        }
        const std::size_t space = curgame.find(' ', p + 1);
        if (space == std::string_view::npos) {
            return;
        }
        const std::size_t start    = p + 1;
        // The closing space is part of `raw`, so a size of 2 means a word of at least one
        // character.
        const std::string_view raw = curgame.substr(start, space - start + 1);
        const bool candidate       = raw.find('.') == std::string_view::npos && raw.size() >= 2
                               && raw.find('\n') == std::string_view::npos;
        const std::string_view token = trimSpaces(raw);

        if (token.find('{') != std::string_view::npos) {
            // The search runs over the whole text rather than the word, since a comment may hold
            // spaces.
            std::size_t close = curgame.find('}', start);
            if (close == std::string_view::npos) {
                return;
            }
            p = close;
            continue;
        }
        if (token.find('[') != std::string_view::npos) {
            std::size_t close = curgame.find(']', start);
            if (close == std::string_view::npos) {
                return;
            }
            p = close;
            continue;
        }
        p = space;
        if (!candidate) {
            continue;
        }
        // A marker plays nothing; it is kept for the next token, which uses it up even when that
        // token is skipped.
        if (std::uint8_t piece = underPromotionMarker(token)) {
            pending = piece;
            continue;
        }
        cgSimpleMove chosen;
        std::uint8_t promotion = pending;
        pending                = 0;
        switch (resolveToken(replay, std::string(token), chosen, promotion)) {
        case ReadOutcome::Stop:
            return;
        case ReadOutcome::Skip:
            continue;
        case ReadOutcome::Move:
            // A queen needs no mark on the record, so only the other pieces are set.
            if (promotion != 0 && promotion != 5) {
                if (!replay.isPromotion(chosen)) {
                    return;  // a promotion piece for a move that promotes nothing
                }
                chosen.promotion = promotion;
            }
            replay.move(chosen);
            moves.push_back(chosen);
            continue;
        }
    }
}

std::size_t LoadGame(cgBoard& board, const cgNotation& notation) {
    std::size_t played = 0;
    for (const cgSimpleMove& wanted : notation.moves) {
        bool found = false;
        // The record played is the board's own; from `wanted` it takes just the squares and an
        // under-promotion.
        for (cgSimpleMove& m : board.findStrictLegalMoves(board.whiteTurnToMove())) {
            if (m.from == wanted.from && m.to == wanted.to) {
                if (board.isPromotion(m)) {
                    // 0 stands for the queen, the piece a pawn becomes when no other is named.
                    m.promotion = wanted.underPromotes() ? wanted.promotion : 0;
                }
                board.move(m);
                found = true;
                break;
            }
        }
        if (!found) {
            return played;
        }
        ++played;
    }
    return played;
}
