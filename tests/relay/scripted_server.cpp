/*
 * Plays the server side of a chess session as a small state machine fed one line at a time. Each
 * line is recorded and then read according to the stage: the login leads through a guest
 * confirmation or a password to the session, where the rules supply the replies. Replies collect
 * in one buffer until takeOutput() empties it. There is no locking here, so a caller with several
 * threads must provide it.
 */
#include "tests/relay/scripted_server.h"

namespace korvane::relaytest {

ScriptedServer::ScriptedServer(std::string greeting) : _output(std::move(greeting)) {}

void ScriptedServer::on(std::string input, std::string reply) {
    _rules.push_back({std::move(input), std::move(reply)});
}

void ScriptedServer::receive(const std::string& line) {
    // Recorded before the stage is looked at, so login names, passwords, empty lines and lines
    // without a rule all show up in received().
    _received.push_back(line);
    switch (_stage) {
    case Stage::Login:
        // A lower-case "guest" anywhere in the line counts: "guest7" is a guest, "Guest" a
        // registered name. An empty line leaves the stage at Login.
        if (line.find("guest") != std::string::npos) {
            _player = _guestName;
            _stage  = Stage::GuestConfirm;
            _output += "\nLogging you in as \"" + _player
                       + "\"; you may use this name to play "
                         "unrated games.\nPress return to enter the server as \""
                       + _player + "\":\n";
        } else if (!line.empty()) {
            _player = line;
            _stage  = Stage::Password;
            _output += "\n\"" + _player + "\" is a registered name.\npassword: ";
        }
        return;
    case Stage::GuestConfirm:
    // Any line will do, even an empty one; the password is not compared with anything.
    case Stage::Password:
        _stage = Stage::Session;
        _output += "\n**** Starting session as " + _player + " ****\n\nfics% ";
        return;
    case Stage::Session:
        // The first matching rule wins, so a second rule for the same input has no effect. Without
        // a match nothing is sent.
        for (const Rule& rule : _rules) {
            if (rule.input == line) {
                _output += expand(rule.reply);
                return;
            }
        }
        return;
    }
}

std::string ScriptedServer::takeOutput() {
    std::string out;
    out.swap(_output);
    return out;
}

std::string ScriptedServer::expand(const std::string& reply) const {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = reply.find("{me}"); at != std::string::npos;
         at             = reply.find("{me}", start)) {
        out += reply.substr(start, at - start) + _player;
        // Skips the four characters of "{me}". For GuestABCD, "{me} resigns" becomes "GuestABCD
        // resigns".
        start = at + 4;
    }
    return out + reply.substr(start);
}

ScriptedServer demonstrationServer() {
    ScriptedServer server;
    server.on("set silence 1", "silence set.\nfics% ");
    server.on("set shout 0", "You will not hear shouts.\nfics% ");
    server.on("set kibitz 0", "You will not hear kibitzes.\nfics% ");
    server.on("set tell 0", "You will not hear direct tells from unregistered users.\nfics% ");
    server.on("set chanoff 1", "You will not hear channel tells.\nfics% ");
    // The seeks hang on the last set-up command, so a client sees them after its set-up is
    // through.
    server.on("set echo 1",
              "You will hear your own communications.\nfics% \n"
              "Quickstep (1710) seeking 5 0 unrated blitz (\"play 7\" to respond)\n"
              "Slowmover (1520) seeking 15 0 unrated blitz (\"play 12\" to respond)\nfics% ");
    server.on("play 12", "Creating: {me} (++++) Slowmover (1520) unrated blitz 15 0\n"
                         "{Game 42 ({me} vs. Slowmover) Creating unrated blitz match.}\n");
    // Moves are matched as plain text with no board behind them, so each gets its fixed reply at
    // any point of the session.
    server.on("e2e4", "Game 42: Slowmover moves: e7e5\n");
    server.on("g1f3", "Game 42: Slowmover moves: b8c6\n");
    server.on("f1c4", "Game 42: Slowmover moves: g8f6\n");
    server.on("draw", "Slowmover declines the draw request.\n");
    server.on("resign", "{Game 42 ({me} vs. Slowmover) {me} resigns} 0-1\nfics% ");
    return server;
}

}  // namespace korvane::relaytest
