/*
 * Talks to a chess engine running as a separate program, and decides which programs to try and how
 * their strength can be set. probeEngine() starts a command, gives the pipe to a Client and copies
 * out the identity or the reason for failure. The Client's exchanges write their commands and then
 * read through _waitFor(), which also gathers the identity during the handshake and records why a
 * wait ended. strengthRange() needs the options of a finished handshake, and strengthOptions()
 * turns its result into pairs that suit setOption().
 */
#include "uci_client/uci_client.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace korvane::uci {

namespace {

using Clock = std::chrono::steady_clock;

// The returned views point into `text`, so the string behind it must outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            ++i;
        }
        if (i > start) {
            out.push_back(text.substr(start, i - start));
        }
    }
    return out;
}

// Joins the half-open range [from, to). A `to` beyond the end is cut to the number of parts, so a
// caller can pass 64 to mean "at most 64 words".
std::string joined(const std::vector<std::string_view>& parts, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to && i < parts.size(); ++i) {
        if (!text.empty()) {
            text += ' ';
        }
        text += parts[i];
    }
    return text;
}

std::optional<int> number(std::string_view text) {
    int value         = 0;
    const auto [p, e] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12ms" gives 12 without an error but stops before the end, while
    // "99999999999" is read to the end but does not fit an int.
    if (e != std::errc{} || p != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string lower(std::string text) {
    for (char& c : text) {
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool cancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load();
}

}  // namespace

// The limit counts the bytes kept, not those read: a tab in "a\tbcd" costs nothing, and a limit of
// 3 gives "abc". Bytes from 0x80 up are kept, so UTF-8 text passes through.
std::string printable(std::string_view text, std::size_t limit) {
    std::string clean;
    for (const char c : text) {
        if (clean.size() >= limit) {
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            clean += c;
        }
    }
    return clean;
}

// Each key takes the words up to the next key. "name Skill Level type spin default 20 min 0 max
// 20" gives the name "Skill Level", the type "spin", the default "20" and the range 0 to 20. A
// repeated key overwrites the earlier value, and `var` entries are read past without being kept.
std::optional<Option> parseOption(std::string_view rest) {
    // option name <words> type <t> [default <words>] [min <n>] [max <n>] [var <words>]...
    const auto parts                         = words(rest);
    static constexpr std::string_view KEYS[] = {"name", "type", "default", "min", "max", "var"};
    auto isKey                               = [](std::string_view w) {
        return std::find(std::begin(KEYS), std::end(KEYS), w) != std::end(KEYS);
    };
    Option option;
    bool typed = false;
    for (std::size_t i = 0; i < parts.size();) {
        const std::string_view key = parts[i];
        // Starting one past the key makes every round move forward, even when a key is directly
        // followed by another and its value is empty.
        std::size_t end            = i + 1;
        // A name may hold key words other than "type" ("Skill Level", "Clear Hash").
        while (end < parts.size() && !(key == "name" ? parts[end] == "type" : isKey(parts[end]))) {
            ++end;
        }
        const std::string value = joined(parts, i + 1, end);
        if (key == "name") {
            option.name = printable(value, NAME_LIMIT);
        } else if (key == "type") {
            option.type = printable(value, 16);
            typed       = true;
        } else if (key == "default") {
            option.defaultValue = printable(value, NAME_LIMIT);
        } else if (key == "min") {
            // An unreadable bound becomes 0. If both are unreadable, min equals max and
            // strengthRange() passes the option over.
            option.min = number(value).value_or(0);
        } else if (key == "max") {
            option.max = number(value).value_or(0);
        }
        i = end;
    }
    if (option.name.empty() || !typed) {
        return std::nullopt;
    }
    return option;
}

// The pointers refer to elements of identity.options, which stays unchanged here, and the result
// copies what it needs from them. A rating is preferred to a skill level, but only when both the
// switch and the spin exist. Names are compared in lower case, yet the engine's own spelling is
// returned. If several options match, the last one wins.
StrengthRange strengthRange(const Identity& identity) {
    const Option* limit = nullptr;
    const Option* elo   = nullptr;
    const Option* skill = nullptr;
    for (const Option& o : identity.options) {
        const std::string name = lower(o.name);
        if (name == "uci_limitstrength" && o.type == "check") {
            limit = &o;
        } else if (name == "uci_elo" && o.type == "spin" && o.min < o.max) {
            elo = &o;
        } else if ((name == "skill level" || name == "skill") && o.type == "spin"
                   && o.min < o.max) {
            skill = &o;
        }
    }
    if (limit != nullptr && elo != nullptr) {
        return {StrengthRange::Kind::Elo, elo->name, elo->min, elo->max};
    }
    if (skill != nullptr) {
        return {StrengthRange::Kind::Skill, skill->name, skill->min, skill->max};
    }
    return {};
}

// For a rating range of 1400 to 2800, the value 1500 gives the switch and "1500", 3000 gives the
// switch and "2800", and 1000 gives no pairs. The switch comes before the rating.
std::vector<std::pair<std::string, std::string>> strengthOptions(const StrengthRange& range,
                                                                 int value) {
    if (range.kind == StrengthRange::Kind::None || value < range.min) {
        return {};
    }
    const std::string setting = std::to_string(std::min(value, range.max));
    if (range.kind == StrengthRange::Kind::Elo) {
        return {{"UCI_LimitStrength", "true"}, {range.option, setting}};
    }
    return {{range.option, setting}};
}

Client::~Client() {
    if (_pipe) {
        // Once the end of the output has been seen there is nobody left to read `quit`. The kill
        // follows at once, without waiting for the program to leave by itself.
        if (!_closed) {
            _pipe->writeLine("quit");
        }
        _pipe->kill();
    }
}

// The one place where the engine's output is read. Only the first word of a line is compared, so
// `bestmove e2e4` matches `bestmove`. On false, _failure holds the reason, and _closed tells an
// ended program from a timeout or a cancel.
bool Client::_waitFor(std::string_view word,
                      Deadline deadline,
                      const std::atomic<bool>* cancel,
                      std::string* found) {
    std::string line;
    for (;;) {
        if (cancelled(cancel)) {
            _failure = "stopped";
            return false;
        }
        // A read lasts at most READ_SLICE so that the cancel flag is looked at again soon, and the
        // last slice is shortened to end at the deadline.
        const auto slice = std::min(deadline, Clock::now() + READ_SLICE);
        switch (_pipe->readLine(line, slice)) {
        case platform::ProgramPipe::ReadStatus::Line: {
            const auto parts = words(line);
            if (!parts.empty() && parts.front() == word) {
                if (found != nullptr) {
                    *found = line;
                }
                return true;
            }
            // Identity lines count only during the handshake; in later waits the same lines are
            // skipped like any other. For "id name Toy 1.0", `rest` becomes " Toy 1.0". It is a
            // named string because words() returns views into it.
            if (word == "uciok" && parts.size() >= 2) {
                const std::string rest = line.substr(line.find(parts[1]) + parts[1].size());
                if (parts[0] == "id" && parts[1] == "name") {
                    _identity.name = printable(
                        words(rest).empty() ? "" : joined(words(rest), 0, 64), NAME_LIMIT);
                } else if (parts[0] == "id" && parts[1] == "author") {
                    _identity.author = printable(joined(words(rest), 0, 64), NAME_LIMIT);
                } else if (parts[0] == "option" && _identity.options.size() < OPTION_LIMIT) {
                    if (auto o =
                            parseOption(std::string_view(line).substr(line.find("option") + 6))) {
                        _identity.options.push_back(*o);
                    }
                }
            }
            break;
        }
        case platform::ProgramPipe::ReadStatus::Timeout:
            // A timeout usually means just that one slice has run out, so the real deadline is
            // checked before giving up.
            if (Clock::now() >= deadline) {
                _failure = "no answer in time";
                return false;
            }
            break;
        case platform::ProgramPipe::ReadStatus::Closed:
            _closed  = true;
            _failure = "it ended (" + _pipe->exitDescription() + ")";
            return false;
        }
    }
}

bool Client::handshake(Deadline deadline, const std::atomic<bool>* cancel) {
    // Clearing first keeps a second handshake from adding its options to those of the first. After
    // a failed handshake the identity may be partly filled.
    _identity = {};
    if (!_pipe->writeLine("uci")) {
        _failure = "it does not read its input";
        return false;
    }
    if (!_waitFor("uciok", deadline, cancel)) {
        return false;
    }
    return true;
}

// Dropping control characters keeps this a single command: the value "1\nquit" is sent as "1quit".
// UCI has no reply to `setoption`, so true says only that the line was written.
bool Client::setOption(const std::string& name, const std::string& value) {
    return _pipe->writeLine("setoption name " + printable(name, NAME_LIMIT) + " value "
                            + printable(value, NAME_LIMIT));
}

bool Client::newGame(Deadline deadline, const std::atomic<bool>* cancel) {
    // `ucinewgame` has no reply of its own, so `isready` follows to learn when the engine has
    // dealt with it.
    if (!_pipe->writeLine("ucinewgame") || !_pipe->writeLine("isready")) {
        _failure = "it does not read its input";
        return false;
    }
    return _waitFor("readyok", deadline, cancel);
}

// The status starts as Move and changes only on failure. A bare `bestmove` therefore still returns
// Move, with an empty move text, which the caller has to check for.
Client::Answer Client::bestMove(const std::string& positionLine,
                                const std::string& goLine,
                                Deadline deadline,
                                const std::atomic<bool>* cancel) {
    Answer answer;
    if (!_pipe->writeLine(positionLine) || !_pipe->writeLine(goLine)) {
        answer.status = Answer::Status::Closed;
        answer.detail = _failure = "it does not read its input";
        return answer;
    }
    std::string line;
    if (_waitFor("bestmove", deadline, cancel, &line)) {
        const auto parts = words(line);
        answer.move      = parts.size() > 1 ? printable(parts[1], 16) : std::string();
        return answer;
    }
    // The wait can fail for three reasons, and a closed pipe is tested first: it is reported as
    // Closed even if a cancel arrived as well, and no `stop` is written to it.
    if (_closed) {
        answer.status = Answer::Status::Closed;
        answer.detail = _failure;
        return answer;
    }
    answer.status = cancelled(cancel) ? Answer::Status::Cancelled : Answer::Status::TimedOut;
    // The reply to `stop` is not read here. A following newGame() skips lines until `readyok`.
    _pipe->writeLine("stop");
    return answer;
}

}  // namespace korvane::uci

namespace korvane::uci {

Probe probeEngine(platform::ProgramStarter& starter,
                  const std::string& command,
                  std::chrono::milliseconds limit,
                  const std::atomic<bool>* cancel) {
    Probe probe;
    probe.command = command;
    std::string error;
    auto pipe = starter.start(command, error);
    if (!pipe) {
        probe.failure = "cannot be started: " + printable(error, 120);
        return probe;
    }
    // The client owns the pipe from here on, so its destructor ends the program on both remaining
    // returns. The deadline is computed after the start, so `limit` covers the handshake alone.
    Client client(std::move(pipe));
    if (!client.handshake(std::chrono::steady_clock::now() + limit, cancel)) {
        probe.failure = client.failure();
        return probe;
    }
    probe.engine   = true;
    probe.identity = client.identity();
    return probe;
}

// Known names must match in full, apart from case: "Stockfish" is accepted, "stockfish-16" is not.
// The word "uci" may stand anywhere in the name between separators or at its ends.
bool looksLikeUciEngine(const std::string& name) {
    static constexpr std::string_view KNOWN[] = {
        "stockfish", "fairy-stockfish", "fruit",   "toga2",   "glaurung", "lc0",
        "ethereal",  "rodent",          "texel",   "arasan",  "berserk",  "koivisto",
        "igel",      "weiss",           "laser",   "xiphos",  "senpai",   "demolito",
        "komodo",    "shredder",        "critter", "houdini", "gull",     "sjeng",
    };
    const std::string lowered = [&] {
        std::string l = name;
        for (char& c : l) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return l;
    }();
    // "uci" as a word of the name ("korvane-uci", "uci_engine"), not inside another word.
    const auto isSeparator = [](char c) { return c == '-' || c == '_' || c == '.'; };
    // The search goes on after a hit inside another word: in "fauci-uci" the hit at 2 follows an
    // "a" and fails, while the one at 6 follows "-" and ends the name.
    for (std::size_t at = lowered.find("uci"); at != std::string::npos;
         at             = lowered.find("uci", at + 1)) {
        const bool startsWord = at == 0 || isSeparator(lowered[at - 1]);
        const bool endsWord   = at + 3 == lowered.size() || isSeparator(lowered[at + 3]);
        if (startsWord && endsWord) {
            return true;
        }
    }
    return std::find(std::begin(KNOWN), std::end(KNOWN), lowered) != std::end(KNOWN);
}

// Inside the quotes a blank needs no escape, but a quote or backslash gets a backslash in front:
// C:\my dir becomes "C:\\my dir", quotes included.
std::string commandForPath(const std::string& path) {
    std::string command = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\') {
            command += '\\';
        }
        command += c;
    }
    return command + "\"";
}

}  // namespace korvane::uci
