#pragma once

#include "platform/os/os_services.h"
#include "relay/relay_host.h"

#include <memory>
#include <optional>
#include <string>

namespace korvane::relay {

// The environment variable that holds the account password of a registered login. The
// password is a setting, never part of the program, never logged or shown.
inline constexpr const char* PASSWORD_VARIABLE = "KORVANE_FICS_PASSWORD";

// The relay between a front-end and an internet chess server of the FICS kind. A local
// bridge program holds the server connection and offers two text buffers over HTTP on the
// loopback interface; the relay polls them at most every time_difference seconds, logs in
// by a small state machine over the server's lines, answers seeks of 10, 15 or 20 minutes
// and relays the front-end's moves and commands. Everything runs on the frame loop: the
// HTTP requests are synchronous, with short timeouts, and a failed poll is retried on the
// next frame.
class RelayConnection {
public:
    explicit RelayConnection(RelayHost& host);
    RelayConnection(const RelayConnection&)            = delete;
    RelayConnection& operator=(const RelayConnection&) = delete;

    // The account name sent at the login prompt; a name containing "guest" logs in as a guest.
    std::string login = "guest";
    // Sent only at the server's password prompt; initialised from PASSWORD_VARIABLE.
    std::string password;
    int status          = 0;
    bool FicsAccessible = false;
    std::string DrovalinkFile;
    std::string DrovalinkPath;
    std::unique_ptr<os::ProcessHandle> pDrovalink;
    double DrovalinkTime   = 0;
    double time_difference = 0.2;
    double lastUpdate      = 0;
    double wantPlayTime    = 0;
    std::string MoveMade;
    bool autoCmds = true;

    // Where the bridge program listens: the loopback interface, port 5050.
    std::string bridgeHost = "127.0.0.1";
    int bridgePort         = 5050;
    int connectTimeoutMs   = 250;
    int readTimeoutMs      = 500;
    // When set, this program is the bridge on any platform (a front-end's explicit choice);
    // when empty, the bridge exists only on Windows platforms.
    std::string bridgeProgram;

    // Scene start: finds the bridge program and reports access.
    void startUp();
    // Once per frame: ends the start-up wait, polls the bridge, keeps the seek time-out.
    void frame();
    // Application end: tells the bridge program to close the connection.
    void applicationExit();

    void ConnectServer(const std::string& parm);
    void ConnectServer2();
    void SendLinesOUT(const std::string& txt);
    void Movement(const std::string& move);
    void StartNextGame(const std::string& parm);
    void AutoMode(const std::string& sw);
    void Let3DknowAccess();

    // Acts on one line received from the server.
    void ProcessLineIN(const std::string& sLine);

private:
    // Sends one line through the bridge's write buffer. True when it went out or was not
    // due (no access, or not yet polling); false when the request failed.
    bool SendToServer(const std::string& line);
    // Reads the bridge's read buffer and acts on every server line; false when the
    // request failed and the poll must be abandoned.
    bool readFromServer();
    // The answer body of a GET on the bridge, or nothing when the request failed.
    std::optional<std::string> bridgeGet(const std::string& target);
    // SendLinesOUT with the outcome of its send, so that a poll can tell a failure.
    bool sendLinesOut(const std::string& txt);
    void reportStatus();

    RelayHost& _host;
    // Whether the start-up wait after ConnectServer is still running (DrovalinkTime may be 0
    // when the program was started at time 0).
    bool _startupWaitPending = false;
    // The accept command of the seek being answered, resent by the next poll when its
    // first send failed.
    std::string _seekAnswer;
};

}  // namespace korvane::relay
