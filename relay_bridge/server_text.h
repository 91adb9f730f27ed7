#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace korvane::relaybridge {

// What the chess server sent, kept for the relay's next read. The server speaks text over
// telnet: its commands (IAC ...) are removed, carriage returns and other control
// characters dropped, so the relay gets plain lines ended by a line feed. Memory is
// bounded: a line longer than MAX_LINE is cut there (the rest of it is dropped), and when
// more than MAX_HELD bytes wait unread the oldest lines are dropped; either is told to the
// relay by a note line of the bridge's own ("[bridge] ...").
class ServerText {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t MAX_LINE = 16 * 1024;
    static constexpr std::size_t MAX_HELD = 1024 * 1024;
    // A line without its line feed (a prompt such as "login: ") is handed over once the
    // server has been quiet this long, so that lines are not handed over in pieces.
    static constexpr std::chrono::milliseconds PROMPT_WAIT{250};

    // Bytes as they came from the server.
    void feed(std::string_view bytes, Clock::time_point now);
    // A note of the bridge's own, as a line of its own after what the server sent so far.
    void note(std::string_view text);
    // What the relay may read now: the complete lines, and the line still waiting for its
    // line feed once the server has been quiet for PROMPT_WAIT.
    std::string take(Clock::time_point now);
    // Bytes held for the relay, the line being received included.
    std::size_t held() const { return _ready.size() + _line.size(); }

private:
    enum class Telnet {
        Data,
        Command,     // after IAC
        Option,      // after IAC WILL, WONT, DO or DONT
        Sub,         // inside IAC SB ... IAC SE
        SubCommand,  // after IAC inside a subnegotiation
    };
    void byte(unsigned char c);
    void endLine();
    void keepBound();

    Telnet _telnet = Telnet::Data;
    std::string _ready;            // complete lines, each with its line feed
    std::string _line;             // the line being received
    bool _cutting        = false;  // the rest of an over-long line is being dropped
    std::size_t _dropped = 0;
    Clock::time_point _lastByte{};
};

}  // namespace korvane::relaybridge
