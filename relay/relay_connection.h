#pragma once

#include "platform/os/os_services.h"
#include "relay/bridge_requests.h"
#include "relay/relay_host.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace korvane::relay {

// The bridge program on platforms other than Windows: beside the running program.
inline constexpr const char* BRIDGE_PROGRAM = "korvane-relay-bridge";

// The environment variable that holds the account password of a registered login. The
// password is a setting, never part of the program, never logged or shown.
inline constexpr const char* PASSWORD_VARIABLE = "KORVANE_FICS_PASSWORD";

// The relay between a front-end and an internet chess server of the FICS kind. A local
// bridge program holds the server connection and offers two text buffers over HTTP on the
// loopback interface; the relay polls them at most every time_difference seconds, logs in
// by a small state machine over the server's lines, answers seeks of 10, 15 or 20 minutes
// and relays the front-end's moves and commands. The state machine runs on the frame loop;
// its HTTP requests run on a worker of their own (BridgeRequests), so a frame only hands
// over lines and reads outcomes and never waits for the bridge. Lines to send queue in
// order and go out in one batch per round trip; a failed request puts its unsent lines
// back at the front of the queue and the bridge is tried again after a back-off
// (time_difference, doubling up to MAX_BACKOFF_SECONDS), so a dead bridge sees at most five
// requests a second. The server lines of a read are processed at most
// LINES_PER_FRAME a frame; the next poll waits until they are done.
class RelayConnection {
public:
    static constexpr int LINES_PER_FRAME        = 64;
    static constexpr double MAX_BACKOFF_SECONDS = 3.2;
    // How long the application's end waits for the bridge to take the exit line.
    static constexpr int EXIT_WAIT_MS = 2000;

    explicit RelayConnection(RelayHost& host);
    ~RelayConnection();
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
    // when empty, it is Drovadir\\Drovalink.exe on Windows and BRIDGE_PROGRAM beside the
    // running program elsewhere (not on the web).
    std::string bridgeProgram;
    // Runs each batch of requests at once on the calling thread instead of on the worker
    // (tests that move a fake clock); read when the first request is handed over.
    bool inlineRequests = false;

    // Scene start: finds the bridge program and reports access.
    void startUp();
    // Once per frame: ends the start-up wait, polls the bridge, keeps the seek time-out.
    void frame();
    // Application end: tells the bridge program to close the connection.
    void applicationExit();
    // Cancels a request in flight and ends the worker; for an owner whose OS services end
    // before the connection does.
    void endRequests();

    void ConnectServer(const std::string& parm);
    void ConnectServer2();
    void SendLinesOUT(const std::string& txt);
    void Movement(const std::string& move);
    void StartNextGame(const std::string& parm);
    void AutoMode(const std::string& sw);
    void Let3DknowAccess();

    // Acts on one line received from the server.
    void ProcessLineIN(const std::string& sLine);

    // Lines queued for the bridge and not yet sent (the batch in flight excluded).
    const std::deque<std::string>& unsentLines() const { return _outbox; }
    // Consecutive failed hand-overs; 0 while the bridge answers.
    int failedRequests() const { return _failures; }

private:
    // Queues one line for the bridge's write buffer, when polling (access and status 2 or
    // more), and hands it over when the worker is free.
    void SendToServer(const std::string& line);
    // Hands the queued lines, and the read when one is due, to the worker when it is free
    // and the back-off allows; takes a finished outcome first.
    void pump();
    void takeOutcome();
    // Acts on up to LINES_PER_FRAME waiting server lines; ends the poll once all are done.
    void processWaitingLines();
    void finishPoll(double now);
    void reportStatus();
    os::HttpRequest requestShape() const;

    RelayHost& _host;
    // Whether the start-up wait after ConnectServer is still running (DrovalinkTime may be 0
    // when the program was started at time 0).
    bool _startupWaitPending = false;
    std::unique_ptr<BridgeRequests> _requests;
    std::deque<std::string> _outbox;
    // The lines of the batch in flight, put back at the front of _outbox when it fails.
    std::vector<std::string> _inFlightLines;
    // A read is wanted (the poll is due) / handed over / its lines are being processed.
    bool _readWanted   = false;
    bool _readInFlight = false;
    bool _pollOpen     = false;
    std::deque<std::string> _waitingLines;
    int _failures   = 0;
    double _retryAt = 0;
    // The accept command of the seek being answered while it waits in the queue: status
    // 10 turns to 11 when it has gone out, and the seek time-out withdraws it.
    std::optional<std::string> _seekAnswer;
};

}  // namespace korvane::relay
