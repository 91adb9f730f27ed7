#include "notation/pgn.h"

#include "notation/san.h"

#include <cctype>
#include <ctime>

namespace {

constexpr std::size_t LINE_WIDTH      = 80;
constexpr std::size_t MAX_TAG_LENGTH  = 255;
constexpr std::size_t MAX_TOKEN_SHOWN = 20;
constexpr std::size_t MAX_PLIES       = 2000;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isResult(std::string_view t) {
    return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*";
}

// A tag value with the two characters PGN escapes, and no line breaks.
std::string escaped(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return out;
}

// A token quoted for a message: printable characters only, cut when long.
std::string shown(std::string_view token) {
    std::string out;
    for (char c : token.substr(0, MAX_TOKEN_SHOWN)) {
        out += (c >= ' ' && c <= '~') ? c : '?';
    }
    if (token.size() > MAX_TOKEN_SHOWN) {
        out += "...";
    }
    return "\"" + out + "\"";
}

class PgnLexer {
public:
    explicit PgnLexer(std::string_view text) : _s(text) {}

    bool atEnd() {
        skipSpaceAndLineEscapes();
        return _i >= _s.size();
    }
    char peek() const { return _i < _s.size() ? _s[_i] : '\0'; }
    void skip() { ++_i; }

    void skipSpaceAndLineEscapes() {
        for (;;) {
            while (_i < _s.size() && isSpace(_s[_i])) {
                ++_i;
            }
            // A '%' in the first column escapes the whole line.
            if (_i < _s.size() && _s[_i] == '%' && (_i == 0 || _s[_i - 1] == '\n')) {
                skipLine();
                continue;
            }
            return;
        }
    }
    void skipLine() {
        while (_i < _s.size() && _s[_i] != '\n') {
            ++_i;
        }
    }
    // Up to and past `close`; false when the text ends first.
    bool skipPast(char close) {
        while (_i < _s.size() && _s[_i] != close) {
            ++_i;
        }
        if (_i >= _s.size()) {
            return false;
        }
        ++_i;
        return true;
    }
    // A "(...)" variation, nested ones and comments inside included.
    bool skipVariation() {
        int depth = 0;
        while (_i < _s.size()) {
            const char c = _s[_i++];
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (--depth == 0) {
                    return true;
                }
            } else if (c == '{') {
                if (!skipPast('}')) {
                    return false;
                }
            } else if (c == ';') {
                skipLine();
            }
        }
        return false;
    }
    // One "[Name "value"]" tag; an error text when it is malformed.
    std::string readTag(std::string& name, std::string& value) {
        ++_i;  // '['
        while (_i < _s.size() && isSpace(_s[_i])) {
            ++_i;
        }
        while (_i < _s.size()
               && (std::isalnum(static_cast<unsigned char>(_s[_i])) || _s[_i] == '_')) {
            name += _s[_i++];
        }
        while (_i < _s.size() && isSpace(_s[_i])) {
            ++_i;
        }
        if (name.empty() || _i >= _s.size() || _s[_i] != '"') {
            return "a tag that is not of the form [Name \"value\"]";
        }
        ++_i;
        while (_i < _s.size() && _s[_i] != '"') {
            if (_s[_i] == '\\' && _i + 1 < _s.size()) {
                ++_i;
            }
            if (_s[_i] == '\n') {
                return "the tag " + name + " is not closed";
            }
            value += _s[_i++];
        }
        if (_i >= _s.size()) {
            return "the tag " + name + " is not closed";
        }
        ++_i;
        while (_i < _s.size() && isSpace(_s[_i]) && _s[_i] != '\n') {
            ++_i;
        }
        if (_i >= _s.size() || _s[_i] != ']') {
            return "the tag " + name + " is not closed";
        }
        ++_i;
        if (name.size() > MAX_TAG_LENGTH || value.size() > MAX_TAG_LENGTH) {
            return "the tag " + shown(name) + " is too long";
        }
        return {};
    }
    // A run of characters up to a space or a character that starts something else.
    std::string_view readToken() {
        const std::size_t start = _i;
        while (_i < _s.size() && !isSpace(_s[_i]) && _s[_i] != '{' && _s[_i] != '(' && _s[_i] != ')'
               && _s[_i] != ';' && _s[_i] != '[' && _s[_i] != '$') {
            ++_i;
        }
        if (_i == start) {
            ++_i;  // a lone ')' or the like: one character
        }
        return _s.substr(start, _i - start);
    }

private:
    std::string_view _s;
    std::size_t _i = 0;
};

// "12.", "12...", "12...e5", "12.e4": the move-number prefix, and what follows it.
std::string_view withoutMoveNumber(std::string_view token) {
    std::size_t i = 0;
    while (i < token.size() && isDigit(token[i])) {
        ++i;
    }
    if (i == 0 || i >= token.size() || token[i] != '.') {
        return token;
    }
    while (i < token.size() && token[i] == '.') {
        ++i;
    }
    return token.substr(i);
}

std::string moveLabel(int fullMove, bool white) {
    return "move " + std::to_string(fullMove) + (white ? "" : "...");
}

}  // namespace

std::string pgnDateToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::size_t n = std::strftime(text, sizeof text, "%Y.%m.%d", &local);
    return std::string(text, n);
}

std::string
writePgn(const cgBoard& board, const PgnTags& tags, int startHalfMoveClock, int startFullMove) {
    std::string out;
    auto tag = [&out](std::string_view name, std::string_view value) {
        out.append("[").append(name).append(" \"").append(escaped(value)).append("\"]\n");
    };
    tag("Event", tags.event);
    tag("Site", tags.site);
    tag("Date", tags.date.empty() ? "????.??.??" : tags.date);
    tag("Round", tags.round);
    tag("White", tags.white);
    tag("Black", tags.black);
    tag("Result", tags.result);
    cgBoard start = board;  // a plain copy keeps the castled flags (see fen.cpp)
    start.revertToStart();
    if (!startsFromStandardPosition(board)) {
        tag("SetUp", "1");
        tag("FEN", writeFen(start, startHalfMoveClock, startFullMove));
    }
    if (!tags.timeControl.empty()) {
        tag("TimeControl", tags.timeControl);
    }
    if (!tags.termination.empty()) {
        tag("Termination", tags.termination);
    }
    out += '\n';

    std::string line;
    auto put = [&](const std::string& word) {
        if (!line.empty() && line.size() + 1 + word.size() > LINE_WIDTH) {
            out += line + '\n';
            line.clear();
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += word;
    };
    const std::vector<std::string> san = sanHistory(board);
    bool white                         = start.whiteTurnToMove();
    int number                         = startFullMove;
    for (std::size_t i = 0; i < san.size(); ++i) {
        if (white) {
            put(std::to_string(number) + ". " + san[i]);
        } else if (i == 0) {
            put(std::to_string(number) + "... " + san[i]);
        } else {
            put(san[i]);
        }
        if (!white) {
            ++number;
        }
        white = !white;
    }
    put(tags.result);
    out += line + "\n";
    return out;
}

std::string PgnGame::tag(std::string_view name) const {
    for (const auto& [n, v] : tags) {
        if (n == name) {
            return v;
        }
    }
    return {};
}

bool looksLikePgn(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[') {
            return true;
        }
        if (isDigit(c) && i + 1 < text.size() && text[i + 1] == '.') {
            return true;
        }
        if (c == '/') {
            return false;  // a FEN placement comes before any move number
        }
    }
    return false;
}

PgnReading readPgn(std::string_view text) {
    auto refuse = [](std::string message) { return PgnReading{std::nullopt, std::move(message)}; };
    if (text.size() > MAX_PGN_BYTES) {
        return refuse("The game text is too long (" + std::to_string(text.size() / 1024)
                      + " KB; at most " + std::to_string(MAX_PGN_BYTES / 1024) + " KB).");
    }
    if (text.find('\0') != std::string_view::npos) {
        return refuse("This is not a game text: it holds binary data.");
    }
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }

    PgnLexer lex(text);
    PgnGame game{{}, GameStart{cgBoard()}, cgBoard(), "*"};
    // Tags.
    while (!lex.atEnd() && lex.peek() == '[') {
        std::string name, value;
        if (std::string e = lex.readTag(name, value); !e.empty()) {
            return refuse("The game text has " + e + ".");
        }
        game.tags.emplace_back(std::move(name), std::move(value));
    }
    if (std::string variant = game.tag("Variant"); !variant.empty() && variant != "Standard"
                                                   && variant != "standard" && variant != "chess"
                                                   && variant != "Chess") {
        return refuse("The game is of the variant " + shown(variant) + ", not standard chess.");
    }
    if (std::string fen = game.tag("FEN"); !fen.empty()) {
        FenReading r = readFen(fen);
        if (!r.start) {
            return refuse("The game's FEN tag is not usable: " + r.error + ".");
        }
        game.start = std::move(*r.start);
    }
    game.board = game.start.board.duplicate();

    int fullMove     = game.start.fullMoveNumber;
    bool sawMovetext = false;
    while (!lex.atEnd()) {
        const char c = lex.peek();
        if (c == '{') {
            if (!lex.skipPast('}')) {
                return refuse("The game text has a comment { that is not closed.");
            }
            continue;
        }
        if (c == ';') {
            lex.skipLine();
            continue;
        }
        if (c == '(') {
            if (!lex.skipVariation()) {
                return refuse("The game text has a variation ( that is not closed.");
            }
            continue;
        }
        if (c == '$') {
            lex.skip();
            lex.readToken();
            continue;
        }
        if (c == '[') {
            break;  // the tags of the next game: this one had no result
        }
        std::string_view token = lex.readToken();
        if (isResult(token)) {
            game.result = std::string(token);
            break;
        }
        sawMovetext           = true;
        std::string_view move = withoutMoveNumber(token);
        if (move.empty() || move.find_first_not_of("0123456789") == std::string_view::npos) {
            continue;  // a move number alone, or "12" before a separate "."
        }
        if (move.find_first_not_of("!?.") == std::string_view::npos) {
            continue;  // an annotation mark standing alone
        }
        const bool white = game.board.whiteTurnToMove();
        if (move == "--" || move == "Z0" || move == "0000") {
            return refuse(moveLabel(fullMove, white) + " " + shown(move)
                          + " is a null move, which a game here cannot hold.");
        }
        if (game.board.moves.size() >= MAX_PLIES) {
            return refuse("The game is too long (more than " + std::to_string(MAX_PLIES)
                          + " moves).");
        }
        SanReading r = readSan(game.board, move);
        if (!r.move) {
            return refuse(moveLabel(fullMove, white) + " " + shown(move) + " is "
                          + (r.error == SanError::Illegal     ? "an illegal move"
                             : r.error == SanError::Ambiguous ? "an ambiguous move"
                             : r.error == SanError::UnderPromotion
                                 ? "a promotion to a piece other than a queen, which this game "
                                   "cannot play"
                                 : "not a move")
                          + ".");
        }
        game.board.move(*r.move);
        if (!white) {
            ++fullMove;
        }
    }
    if (!sawMovetext && game.tags.empty()) {
        return refuse("The text holds no game.");
    }
    if (std::string tagged = game.tag("Result"); game.result == "*" && isResult(tagged)) {
        game.result = tagged;
    }
    return {std::move(game), {}};
}
