#pragma once

#include <string>
#include <vector>

namespace korvane::relaytest {

// A chess server of the FICS kind, played from a script: it asks for a login, names a
// guest or asks a registered user for the password, and then answers lines of the session
// by the rules the test gives it. It sees one input line at a time and keeps the output
// that the bridge has not yet handed on. "{me}" in a reply stands for the logged-in name.
class ScriptedServer {
public:
    // `greeting` is the first output; the default ends with the login prompt, without a
    // final line feed, as the server sends it.
    explicit ScriptedServer(std::string greeting = "Welcome to the test chess server.\n\nlogin: ");

    // In the session, the line `input` (exactly) is answered with `reply`.
    void on(std::string input, std::string reply);
    // The name given to the next guest.
    void setGuestName(std::string name) { _guestName = std::move(name); }
    // Output that arrives now, as if the server had sent it on its own.
    void say(const std::string& text) { _output += text; }

    // One line from the client.
    void receive(const std::string& line);
    // The output since the last call.
    std::string takeOutput();
    // Every line received, in order.
    const std::vector<std::string>& received() const { return _received; }
    const std::string& player() const { return _player; }

private:
    enum class Stage {
        Login,
        GuestConfirm,
        Password,
        Session
    };
    struct Rule {
        std::string input;
        std::string reply;
    };
    std::string expand(const std::string& reply) const;

    Stage _stage           = Stage::Login;
    std::string _guestName = "GuestABCD";
    std::string _player;
    std::string _output;
    std::vector<Rule> _rules;
    std::vector<std::string> _received;
};

// The conversation the demonstration bridge plays: set-up acknowledgements, a 5 minute and
// a 15 minute seek after the last set-up command, a game created on "play 12", a reply to
// each move, and answers to "resign" and "draw".
ScriptedServer demonstrationServer();

}  // namespace korvane::relaytest
