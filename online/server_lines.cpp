/*
 * Turns single lines of a chess server's text into typed records, and a board record into FEN.
 * Each reader strips the prompt, picks the line apart by words or punctuation, and checks the
 * fields it uses for form and range before returning a record; a line that does not fit gives
 * nullopt. The readers share no state, so a caller can try them on the same line in whatever order
 * it likes. The helpers pass views into the caller's text, and the records copy what they keep
 * into strings of their own.
 */
#include "online/server_lines.h"

#include <charconv>
#include <vector>

namespace korvane::online {

namespace {

constexpr std::size_t MAX_NAME = 32;

// Trims line ends and trailing spaces, then peels prompts off the front until none is left, since
// several can pile up before a message: "fics% fics% <12> ..." becomes "<12> ...". The result is a
// view into the same text, so it must not outlive it.
std::string_view withoutPrompt(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) {
        line.remove_suffix(1);
    }
    for (;;) {
        while (!line.empty() && line.front() == ' ') {
            line.remove_prefix(1);
        }
        if (line.substr(0, 5) != "fics%") {
            return line;
        }
        line.remove_prefix(5);
    }
}

// Splits at spaces only, with a run of spaces counting as one gap, so empty words never appear in
// the result. The views point into `text`.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
        // find gives npos for the last word, and min turns that into the end of the text.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        out.push_back(text.substr(start, end - start));
        at = end;
    }
    return out;
}

// Accepts a number only if it fills the whole text and lies in low..high, both included.
// from_chars reports empty and overflowing input as errors, and "12a" fails because parsing stops
// before the end. A leading minus is read, a leading plus is not.
std::optional<int> integer(std::string_view text, int low, int high) {
    int value       = 0;
    const auto* end = text.data() + text.size();
    const auto r    = std::from_chars(text.data(), end, value);
    if (r.ec != std::errc() || r.ptr != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A player's name as servers of this kind allow: letters and digits, at most MAX_NAME.
bool isName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME) {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok) {
            return false;
        }
    }
    return true;
}

// "(1520)" -> "1520"; a rating is digits, or the server's marks for none ("++++", "----").
std::optional<std::string> rating(std::string_view text) {
    // The size test comes first because front() and back() need a non-empty text. Three to eight
    // characters with the brackets leave one to six inside, so "()" is refused.
    if (text.size() < 3 || text.front() != '(' || text.back() != ')' || text.size() > 8) {
        return std::nullopt;
    }
    const std::string_view inner = text.substr(1, text.size() - 2);
    for (char c : inner) {
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'E' || c == 'P')) {
            return std::nullopt;
        }
    }
    return std::string(inner);
}

// Lower-case letters and hyphens only, one to sixteen of them.
bool isCategory(std::string_view text) {
    if (text.empty() || text.size() > 16) {
        return false;
    }
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || c == '-')) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<BoardLine> readBoardLine(std::string_view line) {
    const std::vector<std::string_view> w = words(withoutPrompt(line));
    // The word count is settled here once, so the fixed indices used below are all in range.
    if (w.size() < 32 || w[0] != "<12>") {
        return std::nullopt;
    }
    BoardLine b;
    for (int row = 0; row < 8; ++row) {
        const std::string_view rank = w[static_cast<std::size_t>(1 + row)];
        if (rank.size() != 8) {
            return std::nullopt;
        }
        for (int column = 0; column < 8; ++column) {
            // A letter's position here is its piece code: '-' is 0 for an empty square, P 1, R 2,
            // N 3, B 4, Q 5, K 6. Black pieces arrive in lower case and are stored negative, so
            // 'n' becomes -3.
            static constexpr std::string_view LETTERS = "-PRNBQK";
            const char c                              = rank[static_cast<std::size_t>(column)];
            const bool black                          = c >= 'a' && c <= 'z';
            const char upper       = black ? static_cast<char>(c - 'a' + 'A') : c;
            const std::size_t code = LETTERS.find(upper);
            if (code == std::string_view::npos || (c == '-' && black)) {
                return std::nullopt;
            }
            // Rows run from the eighth rank down and columns from the a-file, so e4 is row 4,
            // column 4, index 36.
            b.squares[static_cast<std::size_t>(row * 8 + column)] =
                static_cast<std::int8_t>(black ? -static_cast<int>(code) : static_cast<int>(code));
        }
    }
    if (w[9] != "W" && w[9] != "B") {
        return std::nullopt;
    }
    b.whiteToMove               = w[9] == "W";
    // -1 stands for no double pawn push on the last move; 0 to 7 are the files a to h.
    const auto file             = integer(w[10], -1, 7);
    std::optional<int> flags[4] = {integer(w[11], 0, 1), integer(w[12], 0, 1), integer(w[13], 0, 1),
                                   integer(w[14], 0, 1)};
    const auto half             = integer(w[15], 0, 100000);
    const auto number           = integer(w[16], 0, 100000000);
    const auto relation         = integer(w[19], -4, 3);
    const auto minutes          = integer(w[20], 0, 100000);
    const auto increment        = integer(w[21], 0, 100000);
    // The clocks may be below zero, so a line for a side that has overrun its time is still read.
    const auto whiteTime        = integer(w[24], -100000000, 100000000);
    const auto blackTime        = integer(w[25], -100000000, 100000000);
    const auto move             = integer(w[26], 1, 100000);
    // Everything is checked before an optional is dereferenced below. Words 22 and 23 must be
    // numbers but are not kept, and the two move texts are only limited in length.
    if (!file || !flags[0] || !flags[1] || !flags[2] || !flags[3] || !half || !number || !relation
        || !minutes || !increment || !integer(w[22], -1, 100000) || !integer(w[23], -1, 100000)
        || !whiteTime || !blackTime || !move || !isName(w[17]) || !isName(w[18])
        || w[27].size() > 16 || w[29].size() > 16) {
        return std::nullopt;
    }
    b.doublePushFile   = *file;
    b.whiteShort       = *flags[0] == 1;
    b.whiteLong        = *flags[1] == 1;
    b.blackShort       = *flags[2] == 1;
    b.blackLong        = *flags[3] == 1;
    b.halfMoves        = *half;
    b.gameNumber       = *number;
    b.white            = std::string(w[17]);
    b.black            = std::string(w[18]);
    b.relation         = *relation;
    b.initialMinutes   = *minutes;
    b.incrementSeconds = *increment;
    b.whiteSeconds     = *whiteTime;
    b.blackSeconds     = *blackTime;
    b.moveNumber       = *move;
    b.lastMove         = std::string(w[27]);
    b.lastMoveSan      = std::string(w[29]);
    b.blackAtBottom    = w.size() > 30 && w[30] == "1";
    return b;
}

// Writes the six FEN fields in order, relying on the squares being stored eighth rank first, as
// FEN lists them.
std::string boardLineFen(const BoardLine& b) {
    static constexpr std::string_view LETTERS = " PRNBQK";
    std::string fen;
    for (int row = 0; row < 8; ++row) {
        int empty = 0;
        for (int column = 0; column < 8; ++column) {
            const int piece = b.squares[static_cast<std::size_t>(row * 8 + column)];
            if (piece == 0) {
                ++empty;
                continue;
            }
            if (empty > 0) {
                // A run of empty squares is at most eight long, so one digit is enough. Two empty
                // squares, a white pawn and five empty squares give "2P5".
                fen += static_cast<char>('0' + empty);
                empty = 0;
            }
            // The code indexes the same letter order that readBoardLine uses; the two tables must
            // stay in step. Index 0 is not reached, as empty squares were skipped above.
            const char c = LETTERS[static_cast<std::size_t>(piece < 0 ? -piece : piece)];
            fen += piece < 0 ? static_cast<char>(c - 'A' + 'a') : c;
        }
        if (empty > 0) {
            fen += static_cast<char>('0' + empty);
        }
        if (row < 7) {
            fen += '/';
        }
    }
    fen += b.whiteToMove ? " w " : " b ";
    std::string castling;
    castling += b.whiteShort ? "K" : "";
    castling += b.whiteLong ? "Q" : "";
    castling += b.blackShort ? "k" : "";
    castling += b.blackLong ? "q" : "";
    fen += castling.empty() ? "-" : castling;
    // The en passant square lies behind the pawn that has just moved, so the side to move gives
    // its rank: file 4 with Black to move is "e3", with White to move "e6". It is written whether
    // or not a capture is possible.
    if (b.doublePushFile >= 0) {
        fen += ' ';
        fen += static_cast<char>('a' + b.doublePushFile);
        fen += b.whiteToMove ? '6' : '3';
    } else {
        fen += " -";
    }
    return fen + " " + std::to_string(b.halfMoves) + " " + std::to_string(b.moveNumber);
}

std::optional<GameStartLine> readGameStart(std::string_view line) {
    const std::vector<std::string_view> w = words(withoutPrompt(line));
    // Expected words: "Creating:", White, (rating), Black, (rating), rated or unrated, category,
    // minutes, increment. Words after the ninth are ignored.
    if (w.size() < 9 || w[0] != "Creating:" || !isName(w[1]) || !isName(w[3])) {
        return std::nullopt;
    }
    const auto whiteRating = rating(w[2]);
    const auto blackRating = rating(w[4]);
    const auto minutes     = integer(w[7], 0, 100000);
    const auto increment   = integer(w[8], 0, 100000);
    if (!whiteRating || !blackRating || (w[5] != "rated" && w[5] != "unrated") || !isCategory(w[6])
        || !minutes || !increment) {
        return std::nullopt;
    }
    return GameStartLine{std::string(w[1]), std::string(w[3]), *whiteRating, *blackRating,
                         w[5] == "rated",   std::string(w[6]), *minutes,     *increment};
}

std::optional<GameEndLine> readGameEnd(std::string_view line) {
    line = withoutPrompt(line);
    // {Game N (White vs. Black) words} result
    if (line.substr(0, 6) != "{Game ") {
        return std::nullopt;
    }
    // Each search starts where the previous one matched, which keeps the separators in order.
    // After a miss the next starts at 0 instead, and the test below refuses the line.
    const std::size_t open  = line.find(" (", 6);
    const std::size_t vs    = line.find(" vs. ", open == std::string_view::npos ? 0 : open);
    const std::size_t close = line.find(") ", vs == std::string_view::npos ? 0 : vs);
    // The last brace is taken, so one inside the reason text would not cut it short.
    const std::size_t brace = line.rfind('}');
    if (open == std::string_view::npos || vs == std::string_view::npos
        || close == std::string_view::npos || brace == std::string_view::npos || brace < close) {
        return std::nullopt;
    }
    GameEndLine end;
    // In "{Game 12 (White vs. Black) Black resigns} 1-0", open is 8 and the number is the two
    // characters from 6. The offsets 2 and 5 skip " (" and " vs. ".
    const auto number            = integer(line.substr(6, open - 6), 0, 100000000);
    const std::string_view white = line.substr(open + 2, vs - open - 2);
    const std::string_view black = line.substr(vs + 5, close - vs - 5);
    if (!number || !isName(white) || !isName(black)) {
        return std::nullopt;
    }
    end.gameNumber          = *number;
    end.white               = std::string(white);
    end.black               = std::string(black);
    end.why                 = std::string(line.substr(close + 2, brace - close - 2));
    std::string_view result = line.substr(brace + 1);
    while (!result.empty() && result.front() == ' ') {
        result.remove_prefix(1);
    }
    using game::GameEndReason;
    using game::GameOutcome;
    GameOutcome outcome;
    if (result == "1-0") {
        outcome = GameOutcome::WhiteWins;
    } else if (result == "0-1") {
        outcome = GameOutcome::BlackWins;
    } else if (result == "1/2-1/2") {
        outcome = GameOutcome::Draw;
    } else if (result == "*") {
        // A game without a result is still a valid end line; `end.end` keeps its default and the
        // reason text is in `why`.
        return end;
    } else {
        return std::nullopt;  // "Creating ..." and other announcements of a game
    }
    const auto says = [&end](std::string_view words) {
        return end.why.find(words) != std::string::npos;
    };
    // The starting guess holds when no phrase below matches: a draw counts as agreed, a decisive
    // game as resigned. The first match wins, so a text naming both lost time and mating material
    // is a time forfeit, even when the result is a draw.
    GameEndReason reason =
        outcome == GameOutcome::Draw ? GameEndReason::DrawAgreed : GameEndReason::Resignation;
    if (says("checkmated")) {
        reason = GameEndReason::Checkmate;
    } else if (says("forfeits on time") || says("ran out of time")) {
        reason = GameEndReason::TimeForfeit;
    } else if (says("stalemate")) {
        reason = GameEndReason::Stalemate;
    } else if (says("repetition")) {
        reason = GameEndReason::Repetition;
    } else if (says("mating material")) {
        reason = GameEndReason::InsufficientMaterial;
    }
    end.end = game::GameEnd{reason, outcome};
    return end;
}

std::optional<SeekLine> readSeek(std::string_view line) {
    line                                  = withoutPrompt(line);
    const std::vector<std::string_view> w = words(line);
    // Name (Rating) seeking M I rated|unrated category ["play N" to respond)
    const std::size_t quote = line.find('"');
    // npos covers both a line without quotes and one with an unclosed quote, so the test on `end`
    // below is enough for the two cases.
    const std::size_t end   = quote == std::string_view::npos ? quote : line.find('"', quote + 1);
    if (w.size() < 8 || w[2] != "seeking" || !isName(w[0]) || end == std::string_view::npos) {
        return std::nullopt;
    }
    const auto who                 = rating(w[1]);
    const auto minutes             = integer(w[3], 0, 10000);
    const auto increment           = integer(w[4], 0, 10000);
    const std::string_view command = line.substr(quote + 1, end - quote - 1);
    // The number is parsed only to prove the command's form, "play " and then an integer; the
    // record keeps the whole command. Since it is found by its quotes, extra words between the
    // category and the command do no harm.
    const auto index =
        command.substr(0, 5) == "play " ? integer(command.substr(5), 0, 100000) : std::nullopt;
    if (!who || !minutes || !increment || (w[5] != "rated" && w[5] != "unrated")
        || !isCategory(w[6]) || !index) {
        return std::nullopt;
    }
    return SeekLine{
        std::string(w[0]),   *who, *minutes, *increment, w[5] == "rated", std::string(w[6]),
        std::string(command)};
}

std::optional<std::string> readDrawOffer(std::string_view line) {
    const std::vector<std::string_view> w = words(withoutPrompt(line));
    // The exact word count and the full stop matter: a chat message quoting this sentence has more
    // words and is not taken for an offer.
    if (w.size() == 5 && isName(w[0]) && w[1] == "offers" && w[2] == "you" && w[3] == "a"
        && w[4] == "draw.") {
        return std::string(w[0]);
    }
    return std::nullopt;
}

std::optional<std::string> readSessionName(std::string_view line) {
    const std::vector<std::string_view> w = words(withoutPrompt(line));
    // "**** Starting FICS session as Name ****"
    if (w.size() != 7 || w[0] != "****" || w[1] != "Starting" || w[3] != "session" || w[4] != "as"
        || w[6] != "****") {
        return std::nullopt;
    }
    std::string_view name = w[5];
    // Drops marks the server attaches to the name, so "GuestABCD(U)" gives "GuestABCD". Without a
    // bracket find returns npos and substr keeps the whole word.
    name                  = name.substr(0, name.find('('));
    if (!isName(name)) {
        return std::nullopt;
    }
    return std::string(name);
}

}  // namespace korvane::online
