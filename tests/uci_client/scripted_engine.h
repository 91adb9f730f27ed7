#pragma once
// A UCI engine that behaves as told, for the tests of outside engines. Its mode, "MODE" or
// "MODE:N", says what it does after N good moves (0 when not given):
//   good     plays its first legal move, with a Skill Level and UCI_Elo among its options
//   stall    never answers `go`
//   die      ends when asked for a move
//   cheat    answers a move no piece can make (a1a1)
//   mute     never finishes the hand-shake
//   flood    sends line upon line and never finishes the hand-shake
//   silent   ends at once, saying nothing (a program that is no engine)
// A "-uci" ending of the mode word is dropped ("mute-uci" is mute); any other mode is good.
// The same replies serve an in-process pipe (ScriptedStarter) and a real program
// (fake_uci.cpp), so the scenes and the OS layer are tested against one behaviour.

#include "platform/program_pipe.h"
#include "rules/board.h"
#include "rules/coordinate_move.h"

#include <cstdlib>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace uci_test {

class ScriptedEngine {
public:
    explicit ScriptedEngine(const std::string& modeWord) {
        const auto colon = modeWord.find(':');
        mode             = modeWord.substr(0, colon);
        // A program named for the search path ("mute-uci") behaves as its first part says.
        if (mode.size() > 4 && mode.compare(mode.size() - 4, 4, "-uci") == 0) {
            mode.resize(mode.size() - 4);
        }
        if (colon != std::string::npos) {
            goodMoves = std::atoi(modeWord.c_str() + colon + 1);
        }
    }

    std::string mode;
    int goodMoves = 0;
    bool ended    = false;

    // The lines the engine writes for one line it reads.
    std::vector<std::string> reply(const std::string& line) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (mode == "silent") {
            ended = true;
            return {};
        }
        if (command == "uci") {
            if (mode == "mute" || mode == "flood") {
                return {"id name Fake " + mode};
            }
            return {"id name Fake " + mode,
                    "id author Tests",
                    "option name Skill Level type spin default 20 min 0 max 20",
                    "option name UCI_LimitStrength type check default false",
                    "option name UCI_Elo type spin default 1500 min 1000 max 2800",
                    "uciok"};
        }
        if (command == "isready") {
            return {"readyok"};
        }
        if (command == "position") {
            _position = line;
            return {};
        }
        if (command == "setoption") {
            options.push_back(line);
            return {};
        }
        if (command == "quit") {
            ended = true;
            return {};
        }
        if (command != "go") {
            return {};
        }
        if (_played++ >= goodMoves) {
            if (mode == "stall") {
                return {};
            }
            if (mode == "die") {
                ended = true;
                return {};
            }
            if (mode == "cheat") {
                return {"bestmove a1a1"};
            }
        }
        return {"info depth 1 score cp 0", "bestmove " + _firstLegalMove()};
    }

    std::vector<std::string> options;  // the `setoption` lines it was sent

private:
    std::string _firstLegalMove() {
        cgBoard board;
        board.generateHypotheticalMoves();
        std::string text = _position;
        if (text.find("startpos") != std::string::npos) {
            const auto moves = text.find(" moves ");
            if (moves != std::string::npos && playCoordinateMoves(board, text.substr(moves + 7))) {
                return "0000";
            }
        } else {
            return "0000";  // the tests start from the standard position
        }
        const auto legal = board.findStrictLegalMoves(board.whiteTurnToMove());
        return legal.empty() ? "0000" : coordinateText(board, legal.front());
    }

    std::string _position;
    int _played = 0;
};

// The engine above behind the pipe interface, in this process.
class ScriptedPipe : public platform::ProgramPipe {
public:
    explicit ScriptedPipe(const std::string& mode) : engine(mode) {}
    ScriptedEngine engine;

    bool writeLine(const std::string& line) override {
        if (engine.ended) {
            return false;
        }
        for (std::string& out : engine.reply(line)) {
            _out.push_back(std::move(out));
        }
        return true;
    }
    ReadStatus readLine(std::string& line,
                        std::chrono::steady_clock::time_point deadline) override {
        if (!_out.empty()) {
            line = _out.front();
            _out.pop_front();
            return ReadStatus::Line;
        }
        if (engine.ended) {
            return ReadStatus::Closed;
        }
        if (engine.mode == "flood" && std::chrono::steady_clock::now() < deadline) {
            line = "info string " + std::string(200, 'x');
            return ReadStatus::Line;
        }
        std::this_thread::sleep_until(deadline);
        return ReadStatus::Timeout;
    }
    void kill() override { engine.ended = true; }
    std::string exitDescription() override { return "exit code 0"; }

private:
    std::deque<std::string> _out;
};

// Starts ScriptedPipe programs: the command's last path part is the mode ("/opt/good",
// "/opt/die:2"). Paths listed in `programs` are what the search path holds; `files` the
// paths that are executable files.
class ScriptedStarter : public platform::ProgramStarter {
public:
    std::vector<std::string> programs;
    std::vector<std::string> files;
    std::vector<std::string> started;

    std::unique_ptr<platform::ProgramPipe> start(const std::string& command,
                                                 std::string& error) override {
        std::string path = command;
        if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
            path = path.substr(1, path.size() - 2);
        }
        started.push_back(path);
        if (path.find("missing") != std::string::npos) {
            error = "No such file or directory";
            return nullptr;
        }
        return std::make_unique<ScriptedPipe>(path.substr(path.find_last_of('/') + 1));
    }
    std::vector<std::string> programsOnPath(bool (*accept)(const std::string&)) override {
        std::vector<std::string> out;
        for (const std::string& p : programs) {
            if (accept(p.substr(p.find_last_of('/') + 1))) {
                out.push_back(p);
            }
        }
        return out;
    }
    bool isExecutableFile(const std::string& path) override {
        for (const std::string& f : files) {
            if (f == path) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace uci_test
