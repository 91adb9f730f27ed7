#pragma once

#include "platform/component.h"
#include "relay/secret_mask.h"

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
    // it is shown masked, also when the echo comes in pieces.
    std::string password;
    // Text that might be the start of the password is printed once this long has passed
    // without more text from the relay.
    double holdSeconds = 1.0;

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Prints the command list and flushes it, so that it shows on a pipe at once.
    static void printHelp(std::FILE* to);

private:
    void command(const std::string& line);
    void toRelay(const char* operation, const std::string& argument = {});
    // The console's own notes, printed as they are.
    void print(const std::string& text);
    // What the server sent, through the password mask. The console's notes never go into
    // the mask's stream, so they cannot split an echo of the password.
    void printServerText(const std::string& text);

    // Prints what the mask holds back.
    void flushHeld();

    bool _connecting = false;
    std::string _status;
    relay::SecretMask _mask;
    std::string _maskedSecret;
    double _lastPrint = 0;
};

// What a relay status number means, for the console.
const char* describeStatus(const std::string& status);

}  // namespace korvane::online
