/*
 * Runs a child program with its standard input and output on non-blocking pipes and exchanges text
 * lines with it under time limits. start() spawns the child and stores its pid and the two pipe
 * ends; writeLine() and readLine() work on those ends, and readLine() keeps bytes beyond the
 * current line in _buffer for its next call. A positive _pid marks a child not yet reaped and -1 a
 * closed descriptor, which lets kill() and closePipes() run repeatedly. PosixProgramStarter hands
 * such processes out through the interface and searches PATH for programs.
 */
#include "platform/os/pipe_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace korvane::os {

namespace {

// A program that stops reading would otherwise end the whole caller with SIGPIPE on the
// next write; with the signal ignored the write fails and the caller hears of it.
void ignoreBrokenPipes() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

std::string describeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit code " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status));
    }
    return "unknown status";
}

}  // namespace

PipeProcess::~PipeProcess() {
    kill();
}

// One pass with two states: quote holds the open quote character or 0, and inWord says a word has
// begun even if it is still empty. So a "b c"d '' gives three words: a, then b cd, then an empty
// one.
std::optional<std::vector<std::string>> PipeProcess::splitCommand(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote  = 0;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else if (c == '\\' && quote == '"' && i + 1 < command.size()
                       && (command[i + 1] == '"' || command[i + 1] == '\\')) {
                // Within double quotes a backslash escapes just a double quote or another
                // backslash; before other characters it stays in the word. Within single quotes it
                // is an ordinary character.
                word += command[++i];
            } else {
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote  = c;
            inWord = true;
        } else if (c == '\\' && i + 1 < command.size()) {
            word += command[++i];
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != 0) {
        return std::nullopt;
    }
    if (inWord) {
        words.push_back(word);
    }
    if (words.empty()) {
        return std::nullopt;
    }
    return words;
}

bool PipeProcess::start(const std::string& command) {
    // An earlier child is ended first, since its pid and descriptors are overwritten below. The
    // resets that follow keep its leftover output and exit text out of the new run.
    kill();
    ignoreBrokenPipes();
    _error.clear();
    _ended.reset();
    _buffer.clear();
    _cutting         = false;
    const auto words = splitCommand(command);
    if (!words) {
        _error = "empty command line or unclosed quote";
        return false;
    }
    int input[2], output[2];
    // Close-on-exec keeps these descriptors from leaking into programs spawned elsewhere in the
    // process. The copies made by dup2 for the child lack the flag, so its standard input and
    // output stay open.
    if (pipe2(input, O_CLOEXEC) != 0) {
        _error = std::strerror(errno);
        return false;
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        _error = std::strerror(errno);
        ::close(input[0]);
        ::close(input[1]);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals, defaults;
    sigemptyset(&noSignals);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // The signal mask and ignored signals are inherited across exec. The child gets an empty mask
    // and the default SIGPIPE action, undoing for it what ignoreBrokenPipes() set in the caller.
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Group 0 means a new group numbered like the child's pid, which is what lets kill() address
    // the whole group as -_pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK
                                              | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const auto& word : *words) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid        = -1;
    // Returns the error number instead of setting errno, hence strerror(result) below. The argv
    // pointers lead into words, which must stay unchanged until this call is over.
    const int result = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(input[0]);
    ::close(output[1]);
    // The child's pipe ends are closed in the parent by now, whether or not the spawn worked. With
    // output[1] still open here, readLine() would not see the end of output when the child exits.
    if (result != 0) {
        _error = (*words)[0] + ": " + std::strerror(result);
        ::close(input[1]);
        ::close(output[0]);
        return false;
    }
    _pid       = pid;
    _toChild   = input[1];
    _fromChild = output[0];
    fcntl(_fromChild, F_SETFL, fcntl(_fromChild, F_GETFL) | O_NONBLOCK);
    fcntl(_toChild, F_SETFL, fcntl(_toChild, F_GETFL) | O_NONBLOCK);
    return true;
}

bool PipeProcess::writeLine(const std::string& line) {
    if (_toChild < 0) {
        return false;
    }
    for (const char c : line) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and get refused. A
        // tab counts as a control character here.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    // A program that stops reading must not stall its caller once the pipe is full: the
    // pipe does not block, and a line that cannot be written within WRITE_LIMIT fails.
    const auto deadline    = std::chrono::steady_clock::now() + WRITE_LIMIT;
    const std::string text = line + '\n';
    std::size_t done       = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(_toChild, text.data() + done, text.size() - done);
        if (n > 0) {
            // A write may take just part of the text; the loop goes on from the first byte not yet
            // taken.
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                return false;
            }
            // The cast to milliseconds rounds down, so 0.4 ms left would become a zero wait and a
            // busy loop; the added 1 prevents that. The result of poll needs no check, because the
            // next write reports any error.
            pollfd watch{_toChild, POLLOUT, 0};
            ::poll(&watch, 1,
                   static_cast<int>(
                       std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()
                       + 1));
            continue;
        }
        return false;
    }
    return true;
}

// The buffer is served before the deadline and the pipe are looked at, so a line already received
// is returned even when the deadline has passed.
PipeProcess::ReadStatus PipeProcess::readLine(std::string& line,
                                              std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // A whole line waiting in the buffer, or an over-long one cut at MAX_LINE.
        const auto newline = _buffer.find('\n');
        if (newline != std::string::npos) {
            // While cutting, the text up to this newline is the tail of a line already returned in
            // shortened form. It is discarded and the search starts again with the next line.
            const bool dropped = _cutting;
            _cutting           = false;
            line               = _buffer.substr(0, newline);
            _buffer.erase(0, newline + 1);
            if (dropped) {
                continue;
            }
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return ReadStatus::Line;
        }
        // No newline was found, so all buffered bytes belong to one line and clearing them loses
        // nothing of the next. If 10000 bytes arrive in reads of 4096, the first 8192 are returned
        // and the other 1808 are dropped later. Clearing on each pass also keeps the buffer small
        // during a long tail.
        if (_buffer.size() >= MAX_LINE) {
            const bool dropped = _cutting;
            _cutting           = true;
            line               = _buffer.substr(0, MAX_LINE);
            _buffer.clear();
            if (!dropped) {
                return ReadStatus::Line;
            }
        }
        if (_fromChild < 0) {
            return ReadStatus::Closed;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return ReadStatus::Timeout;
        }
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
        pollfd watch{_fromChild, POLLIN, 0};
        // Sleeps at most a second at a time, which also keeps a distant deadline within the range
        // of int; the loop then checks the time again.
        const int ready = ::poll(&watch, 1, static_cast<int>(std::min<long long>(wait, 1000)));
        if (ready < 0 && errno != EINTR) {
            return ReadStatus::Closed;
        }
        if (ready <= 0) {
            continue;
        }
        char chunk[4096];
        const ssize_t n = ::read(_fromChild, chunk, sizeof chunk);
        if (n > 0) {
            _buffer.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        // End of output: a last line without its newline still counts.
        ::close(_fromChild);
        _fromChild = -1;
        // An unfinished tail of a cut line is not a line of its own and is dropped. After a last
        // line is returned here, the next call finds the descriptor at -1 and reports Closed.
        if (!_buffer.empty() && !_cutting) {
            line = _buffer;
            _buffer.clear();
            return ReadStatus::Line;
        }
        _buffer.clear();
        return ReadStatus::Closed;
    }
}

std::string PipeProcess::exitDescription() {
    // The text is kept because reaping sets _pid to -1, after which the status cannot be asked for
    // again.
    if (_ended) {
        return *_ended;
    }
    if (_pid <= 0) {
        return "not running";
    }
    // The child is looked at without reaping it, so that its process group is killed
    // (anything it started goes with it) while the group's number is still its own.
    for (int i = 0; i < 50; ++i) {
        siginfo_t info{};
        // With WNOHANG the call also returns 0 when the child is still running; info was zeroed,
        // so a matching si_pid is what proves the exit. The 50 tries, 10 ms apart, give the child
        // about half a second.
        if (::waitid(P_PID, static_cast<id_t>(_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0
            && info.si_pid == _pid) {
            ::kill(-_pid, SIGKILL);
            int status = 0;
            while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
            }
            _ended = describeStatus(status);
            _pid   = -1;
            closePipes();
            return *_ended;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill();
    _ended = "closed its output and was killed";
    return *_ended;
}

// The signal goes out before the child is reaped, because afterwards its number may be reused by
// another process. waitpid blocks until the child is gone and is retried when a signal interrupts
// it.
void PipeProcess::kill() {
    if (_pid > 0) {
        ::kill(-_pid, SIGKILL);
        int status = 0;
        while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
        }
        _pid = -1;
    }
    closePipes();
}

void PipeProcess::closePipes() {
    if (_toChild >= 0) {
        ::close(_toChild);
        // Marked closed at once, so a repeated call cannot close an unrelated file that has since
        // received the same number.
        _toChild = -1;
    }
    if (_fromChild >= 0) {
        ::close(_fromChild);
        _fromChild = -1;
    }
}

std::unique_ptr<platform::ProgramPipe> PosixProgramStarter::start(const std::string& command,
                                                                  std::string& error) {
    auto process = std::make_unique<PipeProcess>();
    if (!process->start(command)) {
        // Copied out before returning, since the failed process is destroyed with this scope. On
        // success error is left untouched.
        error = process->error();
        return nullptr;
    }
    return process;
}

bool PosixProgramStarter::isExecutableFile(const std::string& path) {
    struct stat info {};
    // Directories usually carry the execute bit too, so access alone would accept them. stat
    // follows symbolic links, so a link to a regular file counts.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
           && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string>
PosixProgramStarter::programsOnPath(bool (*accept)(const std::string& name)) {
    std::vector<std::string> found;
    const char* path = std::getenv("PATH");
    if (path == nullptr || accept == nullptr) {
        return found;
    }
    std::set<std::string> seen;
    std::string folders = path;
    std::size_t begin   = 0;
    // For "/a:/b" begin goes 0, 3, 6 and the loop stops past the length of 5, so the last folder
    // is included.
    while (begin <= folders.size()) {
        std::size_t end = folders.find(':', begin);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const std::string folder = folders.substr(begin, end - begin);
        begin                    = end + 1;
        // An empty entry or a relative one would search the current folder: skipped, so a
        // program lying in whatever folder the game was started from is never run.
        if (folder.empty() || folder.front() != '/') {
            continue;
        }
        std::error_code failed;
        // With the error code overloads a missing or unreadable folder ends the listing instead of
        // throwing.
        std::filesystem::directory_iterator it(folder, failed), last;
        std::vector<std::string> names;
        for (; !failed && it != last; it.increment(failed)) {
            names.push_back(it->path().filename().string());
        }
        // Directory order is unspecified; sorting makes the result repeatable.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (seen.count(name) != 0 || !accept(name)) {
                continue;
            }
            const std::string full = folder + "/" + name;
            if (isExecutableFile(full)) {
                // The first folder holding a name wins, as in a PATH lookup. The name is noted
                // only once an executable is found, so a plain file /a/x does not hide a runnable
                // /b/x.
                seen.insert(name);
                found.push_back(full);
            }
        }
    }
    return found;
}

}  // namespace korvane::os
