/*
 * Reads PGN text into a PgnGame and writes games as PGN. readPgn drives a lexer over the text:
 * tags first, because a FEN tag sets the start position, then the movetext, where each move is
 * resolved on game.board and played there before the next is read. Comments, glyphs and variations
 * attach to the move last played. A malformed tag, an unclosed bracket or an unreadable move
 * refuses the whole text with one message, while lesser disagreements gather in game.notice. Both
 * writers take the move texts from sanHistory and count move numbers from the side to move at the
 * start.
 */
#include "notation/pgn.h"

#include "notation/san.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iterator>

namespace {

// Counted without the line break.
constexpr std::size_t LINE_WIDTH      = 80;
constexpr std::size_t MAX_TAG_LENGTH  = 255;
constexpr std::size_t MAX_TOKEN_SHOWN = 20;
// Counts single moves of either side: the 2000th is still played and the next one refuses the
// game.
constexpr std::size_t MAX_PLIES       = 2000;

// Comparing with fixed characters depends on no locale and also takes negative char values, which
// std::isspace must not be given.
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
    // readTag undoes this by dropping the backslash, so a quote in a value survives writing and
    // reading. Line breaks have to go because readTag refuses a value that runs over its line.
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
    // Each byte outside printable ASCII becomes one '?', so a letter of several bytes shows as
    // several.
    for (char c : token.substr(0, MAX_TOKEN_SHOWN)) {
        out += (c >= ' ' && c <= '~') ? c : '?';
    }
    if (token.size() > MAX_TOKEN_SHOWN) {
        out += "...";
    }
    return "\"" + out + "\"";
}

// Comment text as kept: control characters and line breaks as spaces, runs of spaces as
// one, no spaces at either end.
std::string cleaned(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == ' ') {
            // A space is added only behind a kept character, which drops leading spaces and joins
            // runs; at most one is then left at the end to remove. Bytes from 0x80 up pass
            // unchanged, so UTF-8 text stays whole.
            if (!out.empty() && out.back() != ' ') {
                out += ' ';
            }
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

// The NAG an annotation glyph stands for, or 0.
std::uint8_t nagOfGlyph(std::string_view glyph) {
    // The place in the list is the number: "!" is 1 and "?!" is 6, as PGN defines $1 to $6.
    // Reordering the list would change what games mean.
    constexpr std::string_view glyphs[] = {"!", "?", "!!", "??", "!?", "?!"};
    for (std::size_t i = 0; i < std::size(glyphs); ++i) {
        if (glyph == glyphs[i]) {
            return static_cast<std::uint8_t>(i + 1);
        }
    }
    return 0;
}

// A cursor over the text. Each read method expects the position on its opening character and, when
// it succeeds, leaves it just behind what it read. The text is viewed and not copied, so it must
// outlive the lexer and the tokens taken from it.
class PgnLexer {
public:
    explicit PgnLexer(std::string_view text) : _s(text) {}

    // This moves the position: it skips white space and escaped lines, so that a following peek
    // shows the first character of something to read.
    bool atEnd() {
        skipSpaceAndLineEscapes();
        return _i >= _s.size();
    }
    // Gives NUL at the end; readPgn has refused texts containing that character beforehand, so
    // there it cannot be mistaken for text.
    char peek() const { return _i < _s.size() ? _s[_i] : '\0'; }
    void skip() { ++_i; }

    void skipSpaceAndLineEscapes() {
        for (;;) {
            while (_i < _s.size() && isSpace(_s[_i])) {
                ++_i;
            }
            // A '%' in the first column escapes the whole line.
            if (_i < _s.size() && _s[_i] == '%' && (_i == 0 || _s[_i - 1] == '\n')) {
                // skipLine stops on the line break, which the loop then skips as a space; that
                // puts an escape on the next line back in the first column.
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
    // The text of a {comment}, the '{' at the current position; false when it is not closed.
    bool readComment(std::string& out) {
        // The first '}' closes the comment, so braces do not nest. When there is none the position
        // stays where it was.
        const std::size_t close = _s.find('}', _i);
        if (close == std::string_view::npos) {
            return false;
        }
        out = cleaned(_s.substr(_i + 1, close - _i - 1));
        _i  = close + 1;
        return true;
    }
    // The text of a ; comment, up to the end of its line.
    std::string readLineComment() {
        const std::size_t start = _i + 1;
        skipLine();
        std::string text = cleaned(_s.substr(start, _i - start));
        std::erase(text, '}');  // written back between braces
        return text;
    }
    // The movetext of a "(...)" variation, the '(' at the current position, without the
    // outer parentheses: nested variations and {comments} kept, ; comments turned into
    // {comments}, runs of white space into one space. False when it is not closed. Nesting
    // is counted, not followed by recursion, so any depth reads in one pass.
    bool readVariation(std::string& out) {
        // `depth` counts open parentheses, the outer one included. "(12. Nf3 ( 12. d4 ) Nc6)"
        // gives "12. Nf3 (12. d4) Nc6": the outer pair is dropped, and so are the spaces just
        // inside the inner one.
        int depth = 0;
        out.clear();
        // Adds a space only where one is wanted: not at the start, not after another space and not
        // after '('.
        auto space = [&out] {
            if (!out.empty() && out.back() != ' ' && out.back() != '(') {
                out += ' ';
            }
        };
        while (_i < _s.size()) {
            const char c = _s[_i];
            if (c == '(') {
                ++_i;
                if (depth++ > 0) {
                    space();
                    out += '(';
                }
            } else if (c == ')') {
                ++_i;
                if (--depth == 0) {
                    while (!out.empty() && out.back() == ' ') {
                        out.pop_back();
                    }
                    return true;
                }
                while (!out.empty() && out.back() == ' ') {
                    out.pop_back();
                }
                out += ')';
            } else if (c == '{') {
                std::string comment;
                // The comment is taken in one piece, so parentheses inside it do not count towards
                // `depth`.
                if (!readComment(comment)) {
                    return false;
                }
                space();
                out.append("{").append(comment).append("}");
            } else if (c == ';') {
                std::string comment = readLineComment();
                space();
                out.append("{").append(comment).append("}");
            } else if (isSpace(c) || static_cast<unsigned char>(c) < 0x20) {
                ++_i;
                space();
            } else {
                // A word written straight after a nested variation is set apart, so "(12. d4)Nc6"
                // keeps its two parts distinct.
                if (!out.empty() && out.back() == ')') {
                    out += ' ';
                }
                out += c;
                ++_i;
            }
        }
        // The text ended before the outer parenthesis was closed.
        return false;
    }
    // One "[Name "value"]" tag; an error text when it is malformed, phrased to follow
    // "The game text has ".
    std::string readTag(std::string& name, std::string& value) {
        // Must be called with '[' at the current position and with empty strings, since both are
        // appended to. An empty return value means the tag was read.
        ++_i;  // '['
        while (_i < _s.size() && isSpace(_s[_i])) {
            ++_i;
        }
        while (_i < _s.size()
               && (std::isalnum(static_cast<unsigned char>(_s[_i])) || _s[_i] == '_')) {
            name += _s[_i++];
        }
        // A line break is not skipped here, so the value has to open on the line where the name
        // ends.
        while (_i < _s.size() && isSpace(_s[_i]) && _s[_i] != '\n') {
            ++_i;
        }
        if (name.empty() || _i >= _s.size() || _s[_i] != '"') {
            return "a tag that is not of the form [Name \"value\"]";
        }
        if (name.size() > MAX_TAG_LENGTH) {
            return "a tag whose name is too long (" + std::to_string(name.size())
                   + " characters; at most " + std::to_string(MAX_TAG_LENGTH) + ")";
        }
        ++_i;
        while (_i < _s.size() && _s[_i] != '"') {
            // A backslash is dropped and the character behind it taken literally, so an escaped
            // quote does not end the value.
            if (_s[_i] == '\\' && _i + 1 < _s.size()) {
                ++_i;
            }
            if (_s[_i] == '\n') {
                return "a tag " + name + " whose value is not closed with a quote";
            }
            const auto u = static_cast<unsigned char>(_s[_i]);
            value += (u < 0x20 || u == 0x7f) ? ' ' : _s[_i];
            ++_i;
            // Checked after every character, so reading stops at the 256th instead of collecting a
            // long run of text first.
            if (value.size() > MAX_TAG_LENGTH) {
                return "a tag " + name + " that is too long (more than "
                       + std::to_string(MAX_TAG_LENGTH) + " characters)";
            }
        }
        if (_i >= _s.size()) {
            return "a tag " + name + " whose value is not closed with a quote";
        }
        ++_i;
        while (_i < _s.size() && isSpace(_s[_i]) && _s[_i] != '\n') {
            ++_i;
        }
        // A second quote here usually comes from an unescaped quote inside the value, so it gets a
        // message of its own before the general one about ']'.
        if (_i < _s.size() && _s[_i] == '"') {
            return "a tag " + name
                   + " with more than one value (a quote inside a value is "
                     "written \\\")";
        }
        if (_i >= _s.size() || _s[_i] != ']') {
            return "a tag " + name + " that is not closed with ]";
        }
        ++_i;
        return {};
    }
    // A run of characters up to a space or a character that starts something else.
    std::string_view readToken() {
        const std::size_t start = _i;
        // Stopping at these characters separates what is written without spaces: "e4{good}" gives
        // "e4", and the comment is read next.
        while (_i < _s.size() && !isSpace(_s[_i]) && _s[_i] != '{' && _s[_i] != '(' && _s[_i] != ')'
               && _s[_i] != ';' && _s[_i] != '[' && _s[_i] != '$') {
            ++_i;
        }
        if (_i == start) {
            // Taking at least one character keeps the caller's loop moving when the position is on
            // a stop character.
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
    // "12...e5" gives "e5" and "12." gives an empty view. Digits with no dot behind them, as in
    // "12", come back whole.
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

// Names a move for a message: "move 12" for white, "move 12..." for black.
std::string moveLabel(int fullMove, bool white) {
    return "move " + std::to_string(fullMove) + (white ? "" : "...");
}

}  // namespace

std::string pgnDateToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A date with a four-digit year takes ten characters and the terminator, which fits.
    char text[16];
    std::size_t n = std::strftime(text, sizeof text, "%Y.%m.%d", &local);
    return std::string(text, n);
}

// Writes the game a board holds, without annotations. The clock and move number describe the
// position before the first move: both go into the FEN tag, and the number also starts the count
// in the movetext.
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
    // A reader assumes the standard start unless told otherwise, so the position is written only
    // when it differs.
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
    // Breaks before a word that would pass the width: 75 characters, a space and a word of 4 make
    // 80 and fit, while 76 do not. A number and its move are passed as one word and so stay on one
    // line.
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
            // When black moves first there is no white move to carry the number, so it is written
            // with three dots.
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

// The first tag of that name wins when there are several, and the case must match. An absent tag
// and an empty one look the same to the caller.
std::string PgnGame::tag(std::string_view name) const {
    for (const auto& [n, v] : tags) {
        if (n == name) {
            return v;
        }
    }
    return {};
}

// Replaces the first tag of that name, the one tag() returns, and otherwise adds the tag at the
// end.
void PgnGame::setTag(std::string_view name, std::string value) {
    for (auto& [n, v] : tags) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    tags.emplace_back(std::string(name), std::move(value));
}

bool looksLikePgn(std::string_view text) {
    // The first telling sign decides. "1. e4" is a game at once, a placement meets its '/' first,
    // and a bare list such as "e4 e5" has neither and gives false.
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

namespace {

// The result the final position decides, when it decides one: checkmate or stalemate.
std::string decidedResult(cgBoard board) {
    // The board is the caller's copy. With no legal move left, the side to move is mated if in
    // check and otherwise stalemated. Other kinds of draw are not looked for and give an empty
    // text.
    const bool white = board.whiteTurnToMove();
    if (!board.findStrictLegalMoves(white).empty()) {
        return {};
    }
    if (!board.isChecked(white)) {
        return "1/2-1/2";
    }
    return white ? "0-1" : "1-0";
}

// A sentence when the recorded result disagrees with the tag or with the final position.
std::string resultNotice(const PgnGame& game, const std::string& token) {
    // Expects game.result to be set already. The disagreement between tag and moves is reported
    // first, and then the final position is not compared. An empty `token`, when the moves end
    // without a result, skips the first test.
    const std::string tagged = game.tag("Result");
    if (isResult(tagged) && isResult(token) && token != "*" && tagged != "*" && tagged != token) {
        return "The Result tag says " + tagged + " but the moves end with " + token + "; " + token
               + " is kept.";
    }
    const std::string decided = decidedResult(game.board);
    if (!decided.empty() && game.result != "*" && game.result != decided) {
        return "The recorded result " + game.result + " does not match the final position, "
               + (decided == "1/2-1/2" ? std::string("a stalemate")
                  : decided == "1-0"   ? std::string("where black is checkmated")
                                       : std::string("where white is checkmated"))
               + ".";
    }
    return {};
}

// The same sentence is kept once, so a text with several variations before its first move gets a
// single notice about them.
void addNotice(PgnGame& game, std::string sentence) {
    if (sentence.empty() || game.notice.find(sentence) != std::string::npos) {
        return;
    }
    game.notice += (game.notice.empty() ? "" : " ") + sentence;
}

}  // namespace

PgnReading readPgn(std::string_view text) {
    auto refuse = [](std::string message) { return PgnReading{std::nullopt, std::move(message)}; };
    if (text.size() > MAX_PGN_BYTES) {
        return refuse("The game text is too long (" + std::to_string(text.size() / 1024)
                      + " KB; at most " + std::to_string(MAX_PGN_BYTES / 1024) + " KB).");
    }
    if (text.find('\0') != std::string_view::npos) {
        return refuse("This is not a game text: it holds binary data.");
    }
    // A UTF-8 byte order mark in front of the first '[' would keep the tags from being recognised.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }

    PgnLexer lex(text);
    PgnGame game{{}, GameStart{cgBoard()}, cgBoard(), "*", {}, {}, {}};
    // Tags.
    while (!lex.atEnd() && lex.peek() == '[') {
        std::string name, value;
        // The lexer's text is phrased to follow these words, and the first bad tag ends the
        // reading.
        if (std::string e = lex.readTag(name, value); !e.empty()) {
            return refuse("The game text has " + e + ".");
        }
        game.tags.emplace_back(std::move(name), std::move(value));
    }
    // Other variants are refused before any move is tried, since their moves would be judged by
    // the standard rules. A missing or empty tag counts as standard.
    if (std::string variant = game.tag("Variant"); !variant.empty() && variant != "Standard"
                                                   && variant != "standard" && variant != "chess"
                                                   && variant != "Chess") {
        return refuse("The game is of the variant " + shown(variant) + ", not standard chess.");
    }
    // A FEN tag is used whether or not a SetUp tag comes with it.
    if (std::string fen = game.tag("FEN"); !fen.empty()) {
        FenReading r = readFen(fen);
        if (!r.start) {
            return refuse("The game's FEN tag is not usable: " + r.error + ".");
        }
        game.start = std::move(*r.start);
    }
    // The moves are played on a duplicate, so game.start goes on describing the position before
    // the first move.
    game.board = game.start.board.duplicate();

    // The reference in the return type matters: with a deduced type the lambda would return a copy
    // and the added comment would be lost.
    auto comments = [&game]() -> std::vector<std::string>& {
        return game.moves.empty() ? game.leadingComments : game.moves.back().comments;
    };
    // A glyph before the first move has nothing to belong to and is dropped.
    auto addNag = [&game](std::uint8_t nag) {
        if (!game.moves.empty()) {
            game.moves.back().nags.push_back(nag);
        }
    };
    // Kept for messages only; it starts from the FEN's number, so they name moves as the text
    // does.
    int fullMove     = game.start.fullMoveNumber;
    bool sawMovetext = false;
    std::string resultToken;
    while (!lex.atEnd()) {
        const char c = lex.peek();
        if (c == '{') {
            std::string comment;
            if (!lex.readComment(comment)) {
                return refuse("The game text has a comment { that is not closed.");
            }
            comments().push_back(std::move(comment));
            continue;
        }
        if (c == ';') {
            comments().push_back(lex.readLineComment());
            continue;
        }
        if (c == '(') {
            std::string variation;
            if (!lex.readVariation(variation)) {
                return refuse("The game text has a variation ( that is not closed.");
            }
            if (game.moves.empty()) {
                addNotice(game, "A variation before the first move was left out.");
            } else {
                game.moves.back().variations.push_back(std::move(variation));
            }
            continue;
        }
        if (c == '$') {
            // readToken stops at '$', so without this step it would return the sign and not what
            // follows it.
            lex.skip();
            const std::string_view digits = lex.readToken();
            int nag                       = 0;
            bool number                   = !digits.empty() && digits.size() <= 3
                          && digits.find_first_not_of("0123456789") == std::string_view::npos;
            for (char d : digits) {
                nag = nag * 10 + (d - '0');
            }
            if (number && nag <= 255) {
                addNag(static_cast<std::uint8_t>(nag));
            }
            continue;
        }
        if (c == '[') {
            break;  // the tags of the next game: this one had no result
        }
        std::string_view token = lex.readToken();
        // Tested before anything is tried as a move, because "1-0" would otherwise reach readSan.
        // Whatever follows the result is left unread.
        if (isResult(token)) {
            resultToken = std::string(token);
            break;
        }
        sawMovetext           = true;
        std::string_view move = withoutMoveNumber(token);
        if (move.empty() || move.find_first_not_of("0123456789") == std::string_view::npos) {
            continue;  // a move number alone, or "12" before a separate "."
        }
        if (move.find_first_not_of("!?.") == std::string_view::npos) {
            addNag(nagOfGlyph(move));  // an annotation glyph standing alone
            // Dots alone, as in "...", are no glyph: the 0 that addNag has just pushed for them is
            // taken off again.
            if (!game.moves.empty() && game.moves.back().nags.back() == 0) {
                game.moves.back().nags.pop_back();
            }
            continue;
        }
        // A glyph written onto the move ("Nf3!?") is its annotation.
        std::size_t glyphAt = move.find_last_not_of("!?");
        // For "Nf3!?" glyphAt is 2, so the glyph is "!?" and its number 5. Tokens made only of
        // '!', '?' and '.' were dealt with above, so some other character is found here.
        const std::uint8_t glyph =
            glyphAt + 1 < move.size() ? nagOfGlyph(move.substr(glyphAt + 1)) : 0;
        // Taken before the move is played, as the turn changes with it; the count after the move
        // relies on this value too.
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
                                                              : "not a move")
                          + ".");
        }
        game.board.move(*r.move);
        // The stored move is the record the board kept after playing it, so writePgn can later
        // compare it with the board's own history.
        game.moves.push_back(PgnMove{game.board.moves.back(), {}, {}, {}});
        if (glyph != 0) {
            game.moves.back().nags.push_back(glyph);
        }
        if (!white) {
            ++fullMove;
        }
    }
    // Tags alone are enough: they give a game without moves. A text of nothing but comments is
    // refused here.
    if (!sawMovetext && game.tags.empty() && resultToken.empty()) {
        return refuse("The text holds no game.");
    }
    // True both when a '[' ended the movetext and when one follows the result.
    const bool moreGames = !lex.atEnd() && lex.peek() == '[';
    game.result          = resultToken.empty() ? "*" : resultToken;
    // The tag fills in only where the moves end with "*" or with no result; a decisive or drawn
    // result in the movetext stands.
    if (std::string tagged = game.tag("Result"); game.result == "*" && isResult(tagged)) {
        game.result = tagged;
    }
    // Must come after game.result is settled, since the final position is compared with it.
    addNotice(game, resultNotice(game, resultToken));
    if (moreGames) {
        addNotice(game, "The text holds more than one game; the first was read.");
    }
    return {std::move(game), {}};
}

namespace {

// Lines of at most LINE_WIDTH characters made of words; a longer word stands alone.
class LineFiller {
public:
    // `out` is held by reference and must outlive the filler. The last line stays in the filler
    // until flush is called.
    explicit LineFiller(std::string& out) : _out(out) {}
    void word(std::string_view w) {
        if (!_line.empty() && _line.size() + 1 + w.size() > LINE_WIDTH) {
            flush();
        }
        if (!_line.empty()) {
            _line += ' ';
        }
        _line.append(w);
    }
    // Every space-separated word of `text`.
    void words(std::string_view text) {
        // Long comments and variations may break at any space. The lexer reads a line break there
        // as a space, so they come back unchanged; runs of spaces become one.
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find(' ', at);
            end             = end == std::string_view::npos ? text.size() : end;
            if (end > at) {
                word(text.substr(at, end - at));
            }
            at = end + 1;
        }
    }
    void flush() {
        // With nothing pending no line is written, so flushing twice adds no blank line.
        if (!_line.empty()) {
            _out.append(_line).append("\n");
            _line.clear();
        }
    }

private:
    std::string& _out;
    std::string _line;
};

// The promotion is compared as well, because two moves between the same squares can make different
// pieces.
bool sameMove(const cgSimpleMove& a, const cgSimpleMove& b) {
    return a.from == b.from && a.to == b.to && a.promotionKind() == b.promotionKind();
}

}  // namespace

std::string writePgn(const PgnGame& game) {
    std::string out;
    auto tag = [&out](std::string_view name, std::string_view value) {
        out.append("[").append(name).append(" \"").append(escaped(value)).append("\"]\n");
    };
    constexpr std::string_view roster[] = {"Event", "Site",  "Date",  "Round",
                                           "White", "Black", "Result"};
    // The Result tag and the closing word both use this value, so they agree even if the game's
    // own Result tag says something else.
    const std::string result            = isResult(game.result) ? game.result : "*";
    for (std::string_view name : roster) {
        std::string value = name == "Result" ? result : game.tag(name);
        if (value.empty()) {
            value = name == "Date" ? "????.??.??" : "?";
        }
        tag(name, value);
    }
    cgBoard start = game.board;  // a plain copy keeps the castled flags (see fen.cpp)
    start.revertToStart();
    const bool standard = startsFromStandardPosition(game.board);
    // A game that has its own FEN tag gets it written with the remaining tags below; adding one
    // here would write it twice.
    if (!standard && game.tag("FEN").empty()) {
        tag("SetUp", "1");
        tag("FEN", writeFen(start, game.start.halfMoveClock, game.start.fullMoveNumber));
    }
    // A tag name a reader could not take back (empty, or with other than letters, digits
    // and '_') is left out.
    auto writable = [](const std::string& name) {
        return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        });
    };
    for (const auto& [name, value] : game.tags) {
        // The roster tags have been written above and are skipped here.
        if (writable(name)
            && std::find(std::begin(roster), std::end(roster), name) == std::end(roster)) {
            tag(name, value);
        }
    }
    out += '\n';

    LineFiller lines(out);
    // A comment cannot hold its own closing brace.
    auto comment = [&lines](std::string text) {
        // A '}' inside would end the comment early and leave its rest to be read as moves.
        std::erase(text, '}');
        lines.words("{" + text + "}");
    };
    for (const std::string& c : game.leadingComments) {
        comment(c);
    }
    const std::vector<std::string> san = sanHistory(game.board);
    bool white                         = start.whiteTurnToMove();
    int number                         = game.start.fullMoveNumber;
    bool annotated                     = true;  // the annotations still fit the board's moves
    bool numberNext                    = true;  // a black move needs its "N..." here
    for (std::size_t i = 0; i < san.size(); ++i) {
        if (white) {
            lines.word(std::to_string(number) + ". " + san[i]);
        } else if (numberNext) {
            lines.word(std::to_string(number) + "... " + san[i]);
        } else {
            lines.word(san[i]);
        }
        numberNext = false;
        // Once one move differs, this stays false to the end, so annotations for a line no longer
        // on the board are not attached to moves that merely share an index.
        annotated =
            annotated && i < game.moves.size() && sameMove(game.moves[i].move, game.board.moves[i]);
        if (annotated) {
            const PgnMove& m = game.moves[i];
            for (std::uint8_t nag : m.nags) {
                lines.word("$" + std::to_string(nag));
            }
            for (const std::string& c : m.comments) {
                comment(c);
            }
            for (const std::string& v : m.variations) {
                // readVariation stores the text without its outer parentheses, so they are put
                // back here.
                lines.words("(" + v + ")");
            }
            // After a comment or variation a black move repeats its number, as in "1. e4 {good}
            // 1... e5". A glyph number alone does not call for this.
            numberNext = !m.comments.empty() || !m.variations.empty();
        }
        if (!white) {
            ++number;
        }
        white = !white;
    }
    lines.word(result);
    // Without this the last line, with the result on it, would not reach `out`.
    lines.flush();
    return out;
}
