/*
 * Drives one engine process through the UCI dialogue: hand-shake, new game, search and shutdown.
 * Commands go out as lines, and replies are read until the awaited word turns up, with other lines
 * skipped and one deadline bounding the whole wait. startUp must succeed before newGame or think
 * is used. A failed exchange kills the process, so that a late reply cannot be taken for the
 * answer to a later command; a fresh startUp is then needed. Names and moves sent by the engine
 * are filtered and shortened before they are kept.
 */
#include "match/uci_engine.h"

#include <sstream>

namespace korvane::match {

namespace {

using Clock = std::chrono::steady_clock;

// `rest` becomes the index just past the word, or the line's length when the line is blank, so
// callers can pass it to substr either way.
std::string firstWord(const std::string& line, std::size_t& rest) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) {
        rest = line.size();
        return {};
    }
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string::npos) {
        end = line.size();
    }
    rest = end;
    return line.substr(start, end - start);
}

}  // namespace

std::string printableText(const std::string& text, std::size_t limit) {
    std::string clean;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would compare below 0x20 without this cast, and
        // names in UTF-8 would lose letters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            clean += c;
        }
        if (clean.size() >= limit) {
            break;
        }
    }
    return clean;
}

bool hasControlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return true;
        }
    }
    return false;
}

bool UciEngine::waitFor(const std::string& word, Clock::time_point deadline) {
    std::string line;
    for (;;) {
        switch (_process.readLine(line, deadline)) {
        case EngineProcess::ReadStatus::Line: {
            std::size_t rest = 0;
            const auto first = firstWord(line, rest);
            if (first == word) {
                return true;
            }
            if (first == "id" && _spec.name.empty()) {
                std::size_t after = 0;
                if (firstWord(line.substr(rest), after) == "name") {
                    // `after` counts from `rest`: for "id name Foo" they are 5 and 2, so the text
                    // starts at index 7 with " Foo".
                    const auto text = line.substr(rest + after);
                    const auto from = text.find_first_not_of(" \t");
                    if (from != std::string::npos) {
                        _name = printableText(text.substr(from), 64);
                    }
                }
            }
            break;
        }
        case EngineProcess::ReadStatus::Timeout:
            _failure = "did not answer '" + word + "' in time";
            return false;
        case EngineProcess::ReadStatus::Closed:
            _failure = "exited (" + _process.exitDescription() + ")";
            return false;
        }
    }
}

bool UciEngine::startUp(std::chrono::milliseconds limit) {
    _failure.clear();
    _name = _spec.name;
    // UCI is line-based, so a newline in an option would split one setoption into two commands.
    // Checking before the start leaves no process to clean up.
    for (const auto& [option, value] : _spec.options) {
        if (hasControlCharacter(option) || hasControlCharacter(value)) {
            _failure = "was not started: the option '" + printableText(option, 64)
                       + "' holds a control character";
            return false;
        }
    }
    if (!_process.start(_spec.command)) {
        _failure = "could not be started: " + _process.error();
        return false;
    }
    // One deadline covers both halves of the hand-shake: with a limit of 5000 ms, 3000 ms spent
    // before uciok leave 2000 ms for readyok.
    const auto deadline = Clock::now() + limit;
    if (!_process.writeLine("uci") || !waitFor("uciok", deadline)) {
        // waitFor sets its own failure text, so an empty one means that the write failed.
        if (_failure.empty()) {
            _failure = "exited (" + _process.exitDescription() + ")";
        }
        _process.kill();
        return false;
    }
    // Engines send their id lines before uciok, so a name still empty here was not given, and the
    // command stands in for it.
    if (_name.empty()) {
        _name = printableText(_spec.command, 64);
    }
    for (const auto& [option, value] : _spec.options) {
        // The write's result is not checked here: an engine that has gone away shows up at the
        // isready exchange below.
        _process.writeLine("setoption name " + option + " value " + value);
    }
    if (!_process.writeLine("isready") || !waitFor("readyok", deadline)) {
        if (_failure.empty()) {
            _failure = "exited (" + _process.exitDescription() + ")";
        }
        _process.kill();
        return false;
    }
    return true;
}

bool UciEngine::newGame(std::chrono::milliseconds limit) {
    _failure.clear();
    const auto deadline = Clock::now() + limit;
    // ucinewgame has no reply of its own, so readyok is the sign that the engine has dealt with
    // it.
    if (!_process.writeLine("ucinewgame") || !_process.writeLine("isready")
        || !waitFor("readyok", deadline)) {
        if (_failure.empty()) {
            _failure = "exited (" + _process.exitDescription() + ")";
        }
        _process.kill();
        return false;
    }
    return true;
}

UciEngine::Answer UciEngine::think(const std::vector<std::string>& moves,
                                   const std::string& goLine,
                                   std::chrono::milliseconds limit) {
    Answer answer;
    std::string position = "position startpos";
    if (!moves.empty()) {
        position += " moves";
        for (const auto& move : moves) {
            position += ' ' + move;
        }
    }
    // The clock starts before the position is written, so the time taken to send it counts towards
    // both the elapsed time and the limit.
    const auto started = Clock::now();
    const bool sent    = _process.writeLine(position) && _process.writeLine(goLine);
    const auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    };
    if (!sent) {
        answer.status  = Answer::Status::Crashed;
        answer.detail  = _process.exitDescription();
        answer.elapsed = elapsed();
        _process.kill();
        return answer;
    }
    const auto deadline = started + limit;
    std::string line;
    for (;;) {
        const auto status = _process.readLine(line, deadline);
        if (status == EngineProcess::ReadStatus::Line) {
            std::size_t rest = 0;
            if (firstWord(line, rest) != "bestmove") {
                continue;
            }
            std::size_t after = 0;
            // "bestmove e2e4 ponder e7e5" gives "e2e4", and a bare "bestmove" gives an empty move.
            // Legality is not judged here.
            answer.move       = printableText(firstWord(line.substr(rest), after), 16);
            answer.elapsed    = elapsed();
            return answer;
        }
        // Measured before the kill below, so ending the process is not charged to the engine's
        // time.
        answer.elapsed = elapsed();
        if (status == EngineProcess::ReadStatus::Timeout) {
            answer.status = Answer::Status::TimedOut;
            answer.detail = "no move after " + std::to_string(answer.elapsed.count()) + " ms";
        } else {
            answer.status = Answer::Status::Crashed;
            answer.detail = _process.exitDescription();
        }
        _process.kill();
        return answer;
    }
}

void UciEngine::stop() {
    if (!_process.running()) {
        return;
    }
    _process.writeLine("quit");
    std::string line;
    const auto deadline = Clock::now() + std::chrono::milliseconds(300);
    // Output is drained until it closes or 300 ms have passed, so an engine still printing is not
    // stuck on a full pipe before it reads quit.
    while (_process.readLine(line, deadline) == EngineProcess::ReadStatus::Line) {
    }
    _process.kill();
}

}  // namespace korvane::match
