/*
 * Links a console to the relay through scene messages. Operations registered in awake() bring in
 * the relay's reports, while update() drains the typed lines and command() turns them into
 * operations sent to the relay object. Server text passes through a password mask that may hold
 * some of it back, so printing it is split between its arrival, a timeout in update() and
 * onDestroy(). The console's own notes bypass the mask.
 */
#include "apps/online/console_front_end.h"

#include "platform/app.h"
#include "platform/frame_time.h"
#include "platform/scene.h"

namespace korvane::online {

// Compares the status as text and returns a string literal, so the caller has nothing to free. A
// status outside the table, including the empty one held before the first report, gives "unknown".
const char* describeStatus(const std::string& status) {
    static const struct {
        const char* number;
        const char* meaning;
    } MEANINGS[] = {
        {"-1", "online play not available"},
        {"0", "idle"},
        {"1", "bridge started, waiting for it"},
        {"2", "waiting for the login prompt"},
        {"3", "login prompt seen"},
        {"4", "waiting for the password prompt"},
        {"5", "waiting for the server to name the guest"},
        {"6", "password due"},
        {"7", "logged in"},
        {"9", "ready, watching seeks"},
        {"10", "answering a seek"},
        {"11", "waiting for the game to be created"},
        {"20", "game being created"},
        {"21", "playing"},
    };
    for (const auto& m : MEANINGS) {
        if (status == m.number) {
            return m.meaning;
        }
    }
    return "unknown";
}

void ConsoleFrontEnd::printHelp(std::FILE* to) {
    std::fputs("Commands: /move MOVE, /next, /auto on|off, /now, /status, /quit, /help.\n"
               "Other lines go to the server: \"CMD: text\" sends a raw command (in status 2 it\n"
               "names the login), \"resign\" and \"draw\" go out during a game.\n",
               to);
    std::fflush(to);
}

void ConsoleFrontEnd::awake() {
    addTextOperation("TcpAccess", [this](const std::string& access) {
        if (access == "YES") {
            // Nothing clears this flag, so a repeated "YES" does not send ConnectServer a second
            // time.
            if (!_connecting) {
                _connecting = true;
                print("[online play available: starting the bridge program]\n");
                toRelay("ConnectServer");
            }
        } else {
            print("[online play is not available here: no bridge program]\n");
            app().quit();
        }
    });
    addTextOperation("TcpStatus", [this](const std::string& status) {
        // Repeats of the same status stay silent; /status prints the stored one on request.
        if (status != _status) {
            _status = status;
            print("[status " + status + ": " + describeStatus(status) + "]\n");
        }
    });
    addTextOperation("TcpAddMessage", [this](const std::string& text) { printServerText(text); });
    addTextOperation("TcpOurColor", [this](const std::string& colour) {
        print("[game started: you play " + colour + "]\n");
    });
}

void ConsoleFrontEnd::update() {
    // With holdSeconds at 1.0 and the last server text at 10.0, held text comes out in the first
    // update at 11.0 or later.
    if (_mask.holding() && time().time() - _lastPrint >= holdSeconds) {
        flushHeld();
    }
    while (!inbox.empty()) {
        const std::string line = std::move(inbox.front());
        inbox.pop_front();
        command(line);
    }
}

void ConsoleFrontEnd::command(const std::string& line) {
    // rfind from position 0 matches only at the start of the line. "/move e2e4" sends "e2e4"; a
    // bare "/move" lacks the space and ends up at the help.
    if (line.rfind("/move ", 0) == 0) {
        toRelay("Movement", line.substr(6));
    } else if (line == "/next") {
        toRelay("StartNextGame");
    } else if (line == "/auto on" || line == "/auto off") {
        toRelay("AutoMode", line == "/auto on" ? "ON" : "OFF");
    } else if (line == "/now") {
        toRelay("ConnectServer2");
    } else if (line == "/status") {
        print("[status " + _status + ": " + describeStatus(_status) + "]\n");
    } else if (line == "/quit") {
        app().quit();
    } else if (line == "/help" || (!line.empty() && line[0] == '/')) {
        // A mistyped slash command stops here instead of reaching the server; an empty line does
        // go to the relay.
        printHelp(out);
    } else {
        toRelay("SendLinesOUT", line);
    }
}

void ConsoleFrontEnd::toRelay(const char* operation, const std::string& argument) {
    scene().sendMessage(relayObject, operation, argument);
}

void ConsoleFrontEnd::onDestroy() {
    // Without this, text still held at shutdown would never be printed.
    flushHeld();
}

void ConsoleFrontEnd::print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

void ConsoleFrontEnd::printServerText(const std::string& text) {
    // The password can be set after construction, so the mask is rebuilt when it differs. Flushing
    // comes first because replacing the mask would drop what it holds.
    if (_maskedSecret != password) {
        flushHeld();
        _mask         = relay::SecretMask(password);
        _maskedSecret = password;
    }
    const std::string shown = _mask.feed(text);
    std::fwrite(shown.data(), 1, shown.size(), out);
    std::fflush(out);
    // Restarts the hold period even when the mask let nothing through.
    _lastPrint = time().time();
}

void ConsoleFrontEnd::flushHeld() {
    const std::string shown = _mask.flush();
    std::fwrite(shown.data(), 1, shown.size(), out);
    std::fflush(out);
}

}  // namespace korvane::online
