/*
 * Turns typed text into legal moves or into an error message that can be translated. The text is
 * trimmed and checked for length, then tried as coordinates, and only if it lacks that form is it
 * handed to readSan as algebraic notation. Coordinates are matched against the caller's legal
 * list, which also serves to offer promotion choices and to explain a failed reading. Each outcome
 * fills either the moves or, through say, the error fields.
 */
#include "board_scene/typed_move.h"

#include "notation/san.h"
#include "rules/board.h"
#include "rules/coordinate_move.h"
#include "scene_kit/translation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace korvane::board {

namespace {

bool isFile(char c) {
    return c >= 'a' && c <= 'h';
}
bool isRank(char c) {
    return c >= '1' && c <= '8';
}

// The text as the message repeats it: printable ASCII, the rest as "?", cut to the limit.
std::string shown(std::string_view text) {
    std::string out;
    // A byte above 0x7e fails one of the two comparisons whether char is signed or not, so each
    // byte of a multi-byte character becomes its own "?".
    for (const char c : text.substr(0, TYPED_MOVE_LIMIT)) {
        out += c >= 0x20 && c < 0x7f ? c : '?';
    }
    if (text.size() > TYPED_MOVE_LIMIT) {
        out += "...";
    }
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The square index named by a file and a rank on an 8x8 board (a8 is 0).
std::uint8_t squareOf(char file, char rank) {
    // Ranks count down from 8, so e4 gives (8 - 4) * 8 + 4 = 36 and h1 gives 63. Both characters
    // must already have passed isFile and isRank, or the result can fall off the board.
    return static_cast<std::uint8_t>((8 - (rank - '0')) * 8 + (file - 'a'));
}

std::vector<cgSimpleMove>
movesBetween(const std::vector<cgSimpleMove>& legal, std::uint8_t from, std::uint8_t to) {
    std::vector<cgSimpleMove> found;
    for (const cgSimpleMove& m : legal) {
        // Castling matches on the king's target or on secondFrom, which is how both "e1g1" and
        // "e1h1" find the same record.
        if (m.from == from && (m.to == to || (m.isCastling() && m.secondFrom == to))) {
            found.push_back(m);
        }
    }
    return found;
}

// "e2e4", "e2-e4", "e7e8n", "e7e8=N": the squares and the promotion letter, if any.
struct Coordinates {
    std::uint8_t from = 0, to = 0;
    int promotion = 0;
};
// Returning nullopt means "not in coordinate form", not "illegal": "Nf3" and "exd5" fail the first
// test and go on to readSan. The size test comes first because t[0] to t[2] are read without
// further checks.
std::optional<Coordinates> readCoordinates(std::string_view t) {
    if (t.size() < 4 || !isFile(t[0]) || !isRank(t[1])) {
        return std::nullopt;
    }
    std::size_t i = 2;
    if (t[i] == '-' || t[i] == 'x') {
        ++i;
    }
    // The separator uses up one character, so the length is tested again: "e2-e" has four
    // characters but no complete second square.
    if (i + 2 > t.size() || !isFile(t[i]) || !isRank(t[i + 1])) {
        return std::nullopt;
    }
    Coordinates c{squareOf(t[0], t[1]), squareOf(t[i], t[i + 1]), 0};
    i += 2;
    if (i < t.size() && t[i] == '=') {
        ++i;
    }
    if (i < t.size()) {
        c.promotion = promotionOfLetter(t[i]);
        // The promotion letter must be known and must end the text. In "e7e8n" the letter is at
        // index 4 and 4 + 1 equals the size, so it passes.
        if (c.promotion == 0 || i + 1 != t.size()) {
            return std::nullopt;
        }
    }
    return c;
}

// "no knight can go there" and "two knights can go there", whole for each piece, so that
// each language can say them its own way.
constexpr std::array<const char*, 6> NO_PIECE = {
    "%1: no pawn can go there",   "%1: no rook can go there",  "%1: no knight can go there",
    "%1: no bishop can go there", "%1: no queen can go there", "%1: no king can go there"};
constexpr std::array<const char*, 6> MANY_PIECES = {
    "%1: %2 pawns can go there",   "%1: %2 rooks can go there",  "%1: %2 knights can go there",
    "%1: %2 bishops can go there", "%1: %2 queens can go there", "%1: %2 kings can go there"};
constexpr std::array<const char*, 8> COUNT_WORDS = {"two", "three", "four",  "five",
                                                    "six", "seven", "eight", "several"};
constexpr const char* EMPTY_TEXT                 = "type a move, such as e4 or Nf3";
constexpr const char* TOO_LONG                   = "%1: too long for a move";
constexpr const char* NOT_A_MOVE                 = "%1: not a move";
constexpr const char* NOT_LEGAL                  = "%1: not a legal move now";
constexpr const char* NO_CASTLING                = "%1: castling is not possible now";
constexpr const char* MORE_THAN_ONE              = "%1: more than one move fits";

const char* countWord(std::size_t n) {
    // Counts 2 to 8 map to indices 0 to 6, and 9 or more gives the last word, "several". Testing n
    // >= 2 first keeps n - 2 from wrapping around.
    return n >= 2 && n - 2 < COUNT_WORDS.size() - 1 ? COUNT_WORDS[n - 2] : COUNT_WORDS.back();
}

// The pattern and count are kept as bare pointers in the result, so pass only strings that live as
// long as the program, such as the constants above.
void say(TypedMove& out, const char* pattern, const std::string& subject, const char* count = "") {
    out.errorPattern = pattern;
    out.errorSubject = subject;
    out.errorCount   = count;
    out.error        = fill(pattern, {subject, count});
}

}  // namespace

TypedMove
readTypedMove(const cgBoard& board, const std::vector<cgSimpleMove>& legal, std::string_view text) {
    TypedMove out;
    const std::string_view t = trimmed(text);
    const std::string name   = shown(t);
    if (t.empty()) {
        say(out, EMPTY_TEXT, name);
        return out;
    }
    if (t.size() > TYPED_MOVE_LIMIT) {
        say(out, TOO_LONG, name);
        return out;
    }
    // squareOf assumes 64 squares in rows of eight, so a board of another size is refused before
    // any index is computed.
    if (board.squares.size() != 64) {
        say(out, NOT_A_MOVE, name);
        return out;
    }
    // Text in coordinate form is settled here; an illegal one is reported at once and does not
    // fall through to readSan.
    if (const std::optional<Coordinates> c = readCoordinates(t)) {
        std::vector<cgSimpleMove> found = movesBetween(legal, c->from, c->to);
        // A promotion has a record for each piece; its letter picks one, and names nothing
        // on a move that promotes nothing.
        if (c->promotion != 0) {
            // Fewer than two records means the move is no promotion, so "e2e4q" is refused instead
            // of being played with its letter ignored. Without a letter all the records stay, and
            // the player picks.
            if (found.size() < 2) {
                found.clear();
            }
            std::erase_if(found,
                          [&](const cgSimpleMove& m) { return m.promotionKind() != c->promotion; });
        }
        if (found.empty()) {
            say(out, NOT_LEGAL, name);
            return out;
        }
        out.moves = std::move(found);
        return out;
    }

    const SanReading read = readSan(board, t);
    if (read.move) {
        // A pawn's move to its last row written without its piece asks which piece.
        std::string_view bare = t;
        // Check marks and comments are stripped from the end so that "e8+" is seen to end in its
        // rank, while "e8=N" ends in its piece.
        while (!bare.empty()
               && (bare.back() == '+' || bare.back() == '#' || bare.back() == '!'
                   || bare.back() == '?')) {
            bare.remove_suffix(1);
        }
        const bool namesNoPiece = !bare.empty() && (bare.back() == '1' || bare.back() == '8');
        std::vector<cgSimpleMove> choices =
            namesNoPiece ? movesBetween(legal, read.move->from, read.move->to)
                         : std::vector<cgSimpleMove>{};
        // A piece move such as "Ra8" also ends in 8 but has a single record, so only a promotion
        // offers a choice.
        if (choices.size() > 1) {
            out.moves = std::move(choices);
        } else {
            out.moves = {*read.move};
        }
        return out;
    }
    if (read.error == SanError::Unreadable) {
        say(out, NOT_A_MOVE, name);
        return out;
    }
    if (t.starts_with("O-O") || t.starts_with("0-0")) {
        say(out, NO_CASTLING, name);
        return out;
    }
    // The piece the text names and its target: the last square written in it.
    const int kind = std::string_view("RNBQK").find(t.front()) == std::string_view::npos
                         ? 1
                         : static_cast<int>(std::string_view(" PRNBQK").find(t.front()));
    std::optional<std::uint8_t> target;
    // Later squares overwrite earlier ones: in "Ng1f3" the target ends up as f3, not g1. Text
    // without a square leaves the target empty, and then no origin can match.
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (isFile(t[i]) && isRank(t[i + 1])) {
            target = squareOf(t[i], t[i + 1]);
        }
    }
    const int own = board.whiteTurnToMove() ? kind : -kind;
    std::vector<std::uint8_t> origins;
    for (const cgSimpleMove& m : legal) {
        // Each origin is counted once, because a promoting pawn has several records for the same
        // pair of squares and would otherwise be reported as several pawns.
        if (target && m.to == *target && m.from < board.squares.size()
            && board.squares[m.from] == own
            && std::find(origins.begin(), origins.end(), m.from) == origins.end()) {
            origins.push_back(m.from);
        }
    }
    // Kinds run from 1 to 6 as pawn, rook, knight, bishop, queen, king, the order of both message
    // tables. A knight is kind 3 and takes entry 2.
    const auto piece = static_cast<std::size_t>(std::clamp(kind, 1, 6) - 1);
    if (read.error == SanError::Ambiguous && origins.size() > 1) {
        say(out, MANY_PIECES[piece], name, countWord(origins.size()));
    } else if (read.error == SanError::Ambiguous) {
        say(out, MORE_THAN_ONE, name);
    } else if (origins.empty()) {
        say(out, NO_PIECE[piece], name);
    } else {
        // A piece of the named kind does reach the target here, so saying that none can go there
        // would be false.
        say(out, NOT_LEGAL, name);
    }
    return out;
}

// The piece tables and count words are copied whole, so new entries there are included; a new
// single message must be added to the first list by hand.
std::vector<const char*> typedMoveMessages() {
    std::vector<const char*> all = {EMPTY_TEXT, TOO_LONG,    NOT_A_MOVE,
                                    NOT_LEGAL,  NO_CASTLING, MORE_THAN_ONE};
    all.insert(all.end(), NO_PIECE.begin(), NO_PIECE.end());
    all.insert(all.end(), MANY_PIECES.begin(), MANY_PIECES.end());
    all.insert(all.end(), COUNT_WORDS.begin(), COUNT_WORDS.end());
    return all;
}

}  // namespace korvane::board
