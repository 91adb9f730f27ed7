#pragma once

#include "platform/component.h"

#include <cstdio>
#include <deque>
#include <string>

namespace korvane::online {

// The console stand-in for the relay's front-end: placed on the object "Script2", it
// prints what the relay reports and turns typed lines into the relay's operations.
//   /move MOVE   queue a move for the next poll        /next        look for the next game
//   /auto on|off automatic login and seek answers      /now         skip the start-up wait
//   /status      show the connection state             /quit        leave (the bridge is told)
//   /help        this list
// Any other line goes to the server as the relay sends the front-end's lines: "CMD: text"
// sends text as a raw command, "resign" and "draw" go out during a game.
class ConsoleFrontEnd : public platform::Component {
public:
    // Complete lines typed by the user, filled by the program's input loop.
    std::deque<std::string> inbox;
    // The object that carries the relay.
    std::string relayObject = "Relay";
    std::FILE* out          = stdout;
    // The account password: wherever it would be printed (a server that echoes it back),
    // it is shown masked.
    std::string password;

    void awake() override;
    void update() override;

    // Prints the command list and flushes it, so that it shows on a pipe at once.
    static void printHelp(std::FILE* to);

private:
    void command(const std::string& line);
    void toRelay(const char* operation, const std::string& argument = {});
    void print(const std::string& text);

    bool _connecting = false;
    std::string _status;
};

// `text` with every occurrence of `secret` (when not empty) replaced by asterisks.
std::string masked(std::string text, const std::string& secret);

// What a relay status number means, for the console.
const char* describeStatus(const std::string& status);

}  // namespace korvane::online
