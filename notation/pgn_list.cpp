#include "notation/pgn_list.h"

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isResult(std::string_view t) {
    return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*";
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A tag value as a list shows it: control characters as spaces, cut at MAX_LISTED_TAG
// bytes without splitting a UTF-8 character.
std::string listed(std::string_view value) {
    std::string out;
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? ' ' : c;
        if (out.size() >= MAX_LISTED_TAG) {
            break;
        }
    }
    if (value.size() > out.size()) {
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) {
            out.pop_back();
        }
        if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80) != 0) {
            out.pop_back();  // the lead byte of the character that was cut
        }
    }
    return out;
}

// One pass over the text; each game collects its tags and counts its moves.
class Lister {
public:
    explicit Lister(std::string_view text) : _s(text) {}

    PgnList run() {
        while (_i < _s.size()) {
            const char c = _s[_i];
            if (isSpace(c)) {
                ++_i;
            } else if (c == '%' && (_i == 0 || _s[_i - 1] == '\n')) {
                skipLine();
            } else if (c == '[') {
                if (_open && _sawMoves) {
                    close(_i);
                }
                if (!begin()) {
                    break;
                }
                readTag();
            } else if (c == '{') {
                touch();
                const std::size_t end = _s.find('}', _i);
                _i                    = end == std::string_view::npos ? _s.size() : end + 1;
            } else if (c == ';') {
                touch();
                skipLine();
            } else if (c == '(') {
                touch();
                ++_depth;
                ++_i;
            } else if (c == ')') {
                _depth = _depth > 0 ? _depth - 1 : 0;
                ++_i;
            } else if (c == '$') {
                touch();
                ++_i;
                while (_i < _s.size() && isDigit(_s[_i])) {
                    ++_i;
                }
            } else {
                token();
            }
            if (_list.games.size() > MAX_LISTED_GAMES) {
                break;
            }
        }
        if (_open) {
            close(_s.size());
        }
        if (_list.games.size() > MAX_LISTED_GAMES) {
            _list.games.resize(MAX_LISTED_GAMES);
            _list.notice = "The file holds more than " + std::to_string(MAX_LISTED_GAMES)
                           + " games; only the first " + std::to_string(MAX_LISTED_GAMES)
                           + " are listed.";
        }
        return std::move(_list);
    }

private:
    std::string_view _s;
    std::size_t _i = 0;
    PgnList _list;
    bool _open     = false;  // a game has begun and not ended
    bool _sawMoves = false;  // it has movetext
    bool _real     = false;  // it has a tag or a move, not only comments
    int _depth     = 0;      // nesting of variations
    int _halfMoves = 0;
    std::string _resultTag, _resultToken;
    PgnListEntry _entry;

    // Starts a game at the current position unless one is open; false when the list is
    // full (one game past the limit is kept to tell that more follow).
    bool begin() {
        if (_open) {
            return true;
        }
        if (_list.games.size() > MAX_LISTED_GAMES) {
            return false;
        }
        _open      = true;
        _sawMoves  = false;
        _real      = false;
        _depth     = 0;
        _halfMoves = 0;
        _resultTag.clear();
        _resultToken.clear();
        _entry        = PgnListEntry{};
        _entry.offset = _i;
        return true;
    }

    // Something of movetext: opens a game without tags when none is open.
    void touch() {
        begin();
        _sawMoves = true;
    }

    void close(std::size_t end) {
        _open  = false;
        _depth = 0;
        if (!_real) {
            return;  // only comments between two games
        }
        _entry.length = end - _entry.offset;
        _entry.moves  = (_halfMoves + 1) / 2;
        _entry.result = isResult(_resultTag)     ? _resultTag
                        : isResult(_resultToken) ? _resultToken
                                                 : "*";
        _list.games.push_back(std::move(_entry));
        _entry = PgnListEntry{};
    }

    void skipLine() {
        const std::size_t end = _s.find('\n', _i);
        _i                    = end == std::string_view::npos ? _s.size() : end + 1;
    }

    // [Name "value"]: the tags a list shows are kept; a malformed tag is stepped over to
    // the end of its line.
    void readTag() {
        const std::size_t lineEnd = std::min(_s.find('\n', _i), _s.size());
        std::size_t j             = _i + 1;
        while (j < lineEnd && isSpace(_s[j])) {
            ++j;
        }
        const std::size_t nameStart = j;
        while (j < lineEnd && !isSpace(_s[j]) && _s[j] != '"' && _s[j] != ']') {
            ++j;
        }
        const std::string_view name = _s.substr(nameStart, j - nameStart);
        _real                       = true;
        while (j < lineEnd && isSpace(_s[j])) {
            ++j;
        }
        if (j >= lineEnd || _s[j] != '"') {
            _i = lineEnd;
            return;
        }
        std::string value;
        ++j;
        while (j < lineEnd && _s[j] != '"') {
            if (_s[j] == '\\' && j + 1 < lineEnd) {
                ++j;
            }
            if (value.size() <= MAX_LISTED_TAG) {
                value += _s[j];
            }
            ++j;
        }
        const std::size_t close = _s.find(']', j);
        _i = close == std::string_view::npos || close > lineEnd ? lineEnd : close + 1;
        if (name == "White") {
            _entry.white = listed(value);
        } else if (name == "Black") {
            _entry.black = listed(value);
        } else if (name == "Date") {
            _entry.date = listed(value);
        } else if (name == "Event") {
            _entry.event = listed(value);
        } else if (name == "Result") {
            _resultTag = value;
        }
    }

    // A run of movetext up to a space or a character that starts something else: a move
    // number, a move, an annotation or the result that ends the game.
    void token() {
        const std::size_t start = _i;
        while (_i < _s.size() && !isSpace(_s[_i]) && _s[_i] != '{' && _s[_i] != '(' && _s[_i] != ')'
               && _s[_i] != ';' && _s[_i] != '[' && _s[_i] != '$') {
            ++_i;
        }
        if (_i == start) {
            ++_i;  // a lone character that starts nothing
            return;
        }
        std::string_view t = _s.substr(start, _i - start);
        touch();
        _real = true;
        if (_depth > 0) {
            return;
        }
        if (isResult(t)) {
            _resultToken = std::string(t);
            close(_i);
            return;
        }
        std::size_t k = 0;
        while (k < t.size() && isDigit(t[k])) {
            ++k;
        }
        if (k > 0 && k < t.size() && t[k] == '.') {
            while (k < t.size() && t[k] == '.') {
                ++k;
            }
            t.remove_prefix(k);
        } else if (k == t.size()) {
            return;  // a move number without its dot
        }
        if (!t.empty() && t.find_first_not_of("!?.") != std::string_view::npos) {
            ++_halfMoves;
        }
    }
};

}  // namespace

PgnList listPgnGames(std::string_view text) {
    if (text.size() > MAX_PGN_FILE_BYTES) {
        PgnList refused;
        refused.notice = "The file is too large to list (" + std::to_string(text.size() >> 20)
                         + " MB; at most " + std::to_string(MAX_PGN_FILE_BYTES >> 20) + " MB).";
        return refused;
    }
    if (text.starts_with("\xEF\xBB\xBF")) {
        PgnList list = Lister(text.substr(3)).run();
        for (PgnListEntry& e : list.games) {
            e.offset += 3;
        }
        return list;
    }
    return Lister(text).run();
}

std::vector<std::size_t> filterPgnList(const PgnList& list, std::string_view name) {
    while (!name.empty() && isSpace(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && isSpace(name.back())) {
        name.remove_suffix(1);
    }
    std::string wanted;
    for (char c : name) {
        wanted += lower(c);
    }
    auto holds = [&](const std::string& value) {
        if (wanted.size() > value.size()) {
            return false;
        }
        for (std::size_t at = 0; at + wanted.size() <= value.size(); ++at) {
            std::size_t k = 0;
            while (k < wanted.size() && lower(value[at + k]) == wanted[k]) {
                ++k;
            }
            if (k == wanted.size()) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < list.games.size(); ++i) {
        if (wanted.empty() || holds(list.games[i].white) || holds(list.games[i].black)) {
            out.push_back(i);
        }
    }
    return out;
}

std::string_view pgnGameText(std::string_view text, const PgnListEntry& entry) {
    if (entry.offset > text.size() || entry.length > text.size() - entry.offset) {
        return {};
    }
    return text.substr(entry.offset, entry.length);
}
