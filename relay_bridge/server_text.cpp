/*
 * Turns the raw telnet stream into lines for the relay. feed() passes each byte through a small
 * state machine that removes commands; what remains grows _line, which moves to _ready at its line
 * feed, and take() empties _ready. The state outlives a call, so a command or line split between
 * two reads comes out whole. There is no locking here: ServerLink makes its calls under its own
 * mutex.
 */
#include "relay_bridge/server_text.h"

namespace korvane::relaybridge {

namespace {

constexpr unsigned char IAC  = 255;
constexpr unsigned char SB   = 250;
constexpr unsigned char SE   = 240;
constexpr unsigned char WILL = 251;
constexpr unsigned char DONT = 254;

}  // namespace

void ServerText::feed(std::string_view bytes, Clock::time_point now) {
    if (bytes.empty()) {
        return;
    }
    _lastByte = now;
    for (char c : bytes) {
        byte(static_cast<unsigned char>(c));
    }
    keepBound();
}

void ServerText::byte(unsigned char c) {
    switch (_telnet) {
    case Telnet::Data:
        if (c == IAC) {
            _telnet = Telnet::Command;
            return;
        }
        break;
    case Telnet::Command:
        if (c == IAC) {
            _telnet = Telnet::Data;  // an escaped 255 byte: kept as text
            break;
        }
        // WILL to DONT are four consecutive values, so the range covers WONT and DO. The bytes 255
        // 251 1 pass through Command and Option back to Data and leave no text; other commands end
        // here.
        _telnet = c == SB ? Telnet::Sub : (c >= WILL && c <= DONT ? Telnet::Option : Telnet::Data);
        return;
    case Telnet::Option:
        _telnet = Telnet::Data;
        return;
    case Telnet::Sub:
        if (c == IAC) {
            _telnet = Telnet::SubCommand;
        }
        return;
    case Telnet::SubCommand:
        // Only SE ends the block; a doubled 255 inside it goes back to Sub.
        _telnet = c == SE ? Telnet::Data : Telnet::Sub;
        return;
    }
    if (c == '\n') {
        // The cut line was already ended, so its real line feed only ends the dropping.
        if (_cutting) {
            _cutting = false;
        } else {
            endLine();
        }
        return;
    }
    if ((c < 0x20 && c != '\t') || c == 0x7F || _cutting) {
        return;
    }
    // Tested after control characters are filtered out: a line of exactly 16384 bytes followed by
    // a carriage return stays whole, and the next text byte causes the cut.
    if (_line.size() == MAX_LINE) {
        endLine();
        note("[bridge] A server line longer than " + std::to_string(MAX_LINE)
             + " bytes was cut there.");
        _cutting = true;
        return;
    }
    _line += static_cast<char>(c);
}

void ServerText::endLine() {
    _ready += _line;
    _ready += '\n';
    _line.clear();
}

void ServerText::note(std::string_view text) {
    _ready.append(text);
    _ready += '\n';
    keepBound();
}

void ServerText::keepBound() {
    if (_ready.size() <= MAX_HELD) {
        return;
    }
    // Drop whole lines from the front down to three quarters, so that a flood does not
    // make every byte that arrives move the whole buffer.
    std::size_t cut           = _ready.size() - MAX_HELD * 3 / 4;
    // Starting at cut - 1 keeps a line that begins exactly at the cut. With 1048577 bytes held,
    // cut is 262145 and the search starts at 262144.
    const std::size_t lineEnd = _ready.find('\n', cut - 1);
    cut                       = lineEnd == std::string::npos ? _ready.size() : lineEnd + 1;
    _ready.erase(0, cut);
    _dropped += cut;
}

std::string ServerText::take(Clock::time_point now) {
    std::string out;
    // Told first, because the lost bytes came before everything still held.
    if (_dropped > 0) {
        out = "[bridge] " + std::to_string(_dropped)
              + " bytes of server output were dropped: they were not read in time.\n";
        _dropped = 0;
    }
    out += _ready;
    _ready.clear();
    // A prompt last fed at 0 ms is held back at 100 ms and handed over at 250 ms, without a line
    // feed.
    if (!_line.empty() && now - _lastByte >= PROMPT_WAIT) {
        out += _line;
        _line.clear();
    }
    return out;
}

}  // namespace korvane::relaybridge
