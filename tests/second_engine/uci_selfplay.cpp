// Plays fast self-play games through the real vantor-uci program over pipes, as a GUI or
// match runner would, and checks every answer against the engine's own move generator:
// each bestmove must be legal in the position sent, and "bestmove 0000" only comes for a
// position without a legal move.
//   uci_selfplay <vantor-uci> [games] [plies per game]
#include "second_engine/mailbox_board.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Vantor::Chess::Engine;

namespace {

// Limit for one waitFor call as a whole, in milliseconds, however many reads that call needs.
constexpr int REPLY_TIMEOUT_MS = 20000;

// Runs the engine as a child process with one pipe to its standard input and one from its output.
// Calls alternate between send and waitFor; exitedCleanly blocks until the child ends, so `quit`
// has to be sent before it.
class Program {
public:
    explicit Program(const char* path) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            std::perror("pipe");
            std::exit(2);
        }
        _pid = fork();
        if (_pid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            // The child must not keep the write end of its own input, or it would never see the
            // end of that input after the parent closes it.
            close(toChild[1]);
            close(fromChild[0]);
            execl(path, path, static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stdio buffers
            // copied from the parent, and status 127 makes exitedCleanly return false.
            _exit(127);
        }
        // With the parent's copy of the child's output end closed, read returns 0 once the child
        // has ended instead of blocking.
        close(toChild[0]);
        close(fromChild[1]);
        _in  = toChild[1];
        _out = fromChild[0];
    }
    ~Program() {
        close(_in);
        close(_out);
    }

    // Waits for the program to end; true when it exited cleanly (a sanitizer report
    // makes it exit with an error).
    bool exitedCleanly() {
        int status = 0;
        return waitpid(_pid, &status, 0) == _pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    void send(const std::string& line) {
        remember("> " + line);
        const std::string text = line + '\n';
        // A short write counts as a failure too, since half a command would leave the two sides
        // out of step.
        if (write(_in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            fail("could not write '" + line + "'");
        }
    }

    // Reads lines until one starts with `prefix`; fails after REPLY_TIMEOUT_MS.
    std::string waitFor(const std::string& prefix) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(REPLY_TIMEOUT_MS);
        for (;;) {
            const auto newline = _buffer.find('\n');
            if (newline != std::string::npos) {
                std::string line = _buffer.substr(0, newline);
                // Text after the newline stays for the next call: "readyok\nbest" leaves "best",
                // which later reads complete.
                _buffer.erase(0, newline + 1);
                remember("< " + line);
                if (line.rfind(prefix, 0) == 0) {
                    return line;
                }
                continue;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            pollfd fd{_out, POLLIN, 0};
            // The test for time left has to come before poll, because a negative timeout would
            // make poll wait without limit.
            if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) {
                fail("no '" + prefix + "' in time");
            }
            char chunk[4096];
            const ssize_t n = read(_out, chunk, sizeof chunk);
            if (n <= 0) {
                fail("the program ended while '" + prefix + "' was awaited");
            }
            _buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Prints the last exchange and kills the child so that it does not outlive the check. Being
    // noreturn, it lets callers go on as if the failed condition could not hold.
    [[noreturn]] void fail(const std::string& why) {
        for (const auto& line : _transcript) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        std::fprintf(stderr, "uci_selfplay: %s\n", why.c_str());
        kill(_pid, SIGKILL);
        std::exit(1);
    }

private:
    // The last lines exchanged, shown when a check fails.
    void remember(std::string line) {
        if (_transcript.size() >= 24) {
            _transcript.erase(_transcript.begin());
        }
        _transcript.push_back(std::move(line));
    }

    std::vector<std::string> _transcript;
    pid_t _pid = -1;
    int _in = -1, _out = -1;
    std::string _buffer;
};

// Each game uses its own way of limiting the search, as different GUIs do.
std::string goCommand(int game, long long clockMs[2]) {
    switch (game % 4) {
    case 0:
        // Game 0 searches to depth 1, game 4 to depth 2, game 8 to depth 3, and game 12 starts
        // again at depth 1.
        return "go depth " + std::to_string(1 + game % 3);
    case 1:
        return "go movetime 5";
    case 2:
        return "go nodes 2000";
    default:
        return "go wtime " + std::to_string(clockMs[0]) + " btime " + std::to_string(clockMs[1])
               + " winc 5 binc 5";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: uci_selfplay <vantor-uci> [games] [plies]\n");
        return 2;
    }
    const int games    = argc > 2 ? std::atoi(argv[2]) : 12;
    const int maxPlies = argc > 3 ? std::atoi(argv[3]) : 120;
    // With SIGPIPE ignored, writing to a program that has died returns an error, so send can fail
    // with the transcript instead of this process being killed.
    signal(SIGPIPE, SIG_IGN);

    Program uci(argv[1]);
    uci.send("uci");
    uci.waitFor("uciok");
    long long totalPlies = 0;
    for (int game = 0; game < games; ++game) {
        uci.send("ucinewgame");
        uci.send("isready");
        uci.waitFor("readyok");
        MailboxBoard board;
        board.ParseFEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        std::string moves;
        long long clockMs[2] = {150, 150};
        for (int plies = 0; plies < maxPlies; ++plies) {
            // The whole game is sent again for each move. `moves` carries a space before each
            // move, so " moves" joins it directly.
            uci.send("position startpos" + (moves.empty() ? "" : " moves" + moves));
            uci.send(goCommand(game, clockMs));
            const std::string answer = uci.waitFor("bestmove ");
            // The move starts after the 9 characters of "bestmove ". In "bestmove e2e4 ponder
            // e7e5" the next space is at 13, which gives a length of 4; without a space the length
            // is huge and substr stops at the end of the line.
            const std::string text   = answer.substr(9, answer.find(' ', 9) - 9);
            const auto legal         = board.legalMoves();
            if (text == "0000") {
                if (!legal.empty()) {
                    uci.fail("bestmove 0000 with legal moves in " + board.ToFEN());
                }
                break;
            }
            // Points into `legal`, so it may be used only within this pass of the loop.
            const Move* played = nullptr;
            for (const Move& move : legal) {
                if (move.ToString() == text) {
                    played = &move;
                }
            }
            if (played == nullptr) {
                uci.fail("illegal bestmove " + text + " in " + board.ToFEN() + " (game "
                         + std::to_string(game) + ")");
            }
            board.Make(*played);
            // The move belongs to the game and not to a search, so the next move generation starts
            // from ply 0 again.
            board.ply = 0;
            moves += ' ' + text;
            ++totalPlies;
            // `fifty` counts half-moves, so 100 is the fifty-move limit; the game simply ends
            // here.
            if (board.fifty >= 100) {
                break;
            }
        }
    }
    uci.send("quit");
    if (!uci.exitedCleanly()) {
        std::fprintf(stderr, "uci_selfplay: the program did not exit cleanly\n");
        return 1;
    }
    std::printf("uci_selfplay: %d games, %lld moves, all legal\n", games, totalPlies);
    return 0;
}
