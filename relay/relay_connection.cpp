/*
 * Leads a chess server session from login to play by exchanging text lines with a local bridge
 * program, with `status` as the state of the dialogue. Outgoing lines pass through SendToServer
 * into _outbox, and pump hands them over in batches. takeOutcome puts unsent lines back and splits
 * the text read into _waitingLines, which ProcessLineIN turns into status changes and answers.
 * frame() drives all this and must run regularly, after startUp has found the bridge and
 * ConnectServer has started it or ConnectServer2 has skipped that step.
 */
#include "relay/relay_connection.h"

#include "relay/relay_lines.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>

namespace korvane::relay {

namespace {

constexpr double STARTUP_WAIT_SECONDS = 4.0;
constexpr double SEEK_TIMEOUT_SECONDS = 20.0;
constexpr const char* IN_BUFFER_ACK   = "[PUTTY-FICS-IN-BUFFER-OK]";
constexpr const char* START_TEXT =
    "Trying to connect and start a game\nPress Esc to turn on command mode (login keyboard, "
    "fics commands, help, etc.\n\n";
constexpr std::array<const char*, 6> SETUP_COMMANDS = {
    "set silence 1", "set shout 0", "set kibitz 0", "set tell 0", "set chanoff 1", "set echo 1"};

std::string passwordSetting() {
    const char* value = std::getenv(PASSWORD_VARIABLE);
    // An unset variable gives an empty password, since a std::string must not be built from a null
    // pointer.
    return value != nullptr ? value : "";
}

// The folder part of a path: up to and including its last separator, "" without one.
std::string folderOf(const std::string& path, const char* separators) {
    // For example, "a/b/prog" gives "a/b/": the separator is kept so that a file name can be
    // appended directly.
    const std::size_t last = path.find_last_of(separators);
    return last == std::string::npos ? "" : path.substr(0, last + 1);
}

}  // namespace

RelayConnection::RelayConnection(RelayHost& host) : password(passwordSetting()), _host(host) {}

RelayConnection::~RelayConnection() = default;

// A set bridgeProgram overrides the lookup by platform; without it, a platform whose name contains
// "Web" gets no access. DrovalinkPath changes only when the file was found.
void RelayConnection::startUp() {
    FicsAccessible             = false;
    const std::string platform = _host.platformName();
    if (!bridgeProgram.empty()) {
        DrovalinkFile  = bridgeProgram;
        FicsAccessible = _host.os().fileExists(DrovalinkFile);
        if (FicsAccessible) {
            DrovalinkPath = folderOf(DrovalinkFile, "\\/");
            pDrovalink.reset();
        }
    } else if (contains(platform, "Windows") && !contains(platform, "Web")) {
        std::string file = "Drovadir\\Drovalink.exe";
        if (contains(platform, "WindowsEditor")) {
            // In the editor the path starts at the project folder: data "P\Assets" gives
            // "P\standalone\Windows\Drovadir\Drovalink.exe".
            const std::string data    = _host.dataPath();
            const std::size_t assets  = data.rfind("Assets");
            const std::string project = assets == std::string::npos ? data : data.substr(0, assets);
            file                      = project + "standalone\\Windows\\" + file;
        }
        DrovalinkFile  = file;
        FicsAccessible = _host.os().fileExists(DrovalinkFile);
        if (FicsAccessible) {
            DrovalinkPath = folderOf(DrovalinkFile, "\\");
            pDrovalink.reset();
        }
    } else if (!contains(platform, "Web")) {
        const std::string folder = _host.os().programFolder();
        if (!folder.empty()) {
            DrovalinkFile  = folder + BRIDGE_PROGRAM;
            FicsAccessible = _host.os().fileExists(DrovalinkFile);
            if (FicsAccessible) {
                DrovalinkPath = folder;
                pDrovalink.reset();
            }
        }
    }
    Let3DknowAccess();
}

void RelayConnection::Let3DknowAccess() {
    _host.sendToFrontEnd("TcpAccess", FicsAccessible ? "YES" : "NO");
    if (!FicsAccessible) {
        // A status below 2 also makes SendToServer drop its lines.
        status = -1;
    }
}

void RelayConnection::ConnectServer(const std::string& /*parm*/) {
    if (!FicsAccessible) {
        return;
    }
    _host.sendToFrontEnd("TcpAddMessage", START_TEXT);
    pDrovalink = _host.os().startProgram(DrovalinkFile, DrovalinkPath);
    if (pDrovalink && pDrovalink->running()) {
        // Status 1 holds back all sending until frame() has seen the start-up wait pass, counted
        // from this time.
        DrovalinkTime       = _host.now();
        _startupWaitPending = true;
        status              = 1;
        reportStatus();
    } else {
        FicsAccessible = false;
        Let3DknowAccess();
    }
}

void RelayConnection::ConnectServer2() {
    if (FicsAccessible) {
        status = 2;
        // A start-up wait still running would later put the login back to status 2.
        _startupWaitPending = false;
        DrovalinkTime       = 0;
    }
}

void RelayConnection::frame() {
    const double now = _host.now();
    if (_startupWaitPending && now - DrovalinkTime > STARTUP_WAIT_SECONDS) {
        if (FicsAccessible) {
            status = 2;
        }
        DrovalinkTime       = 0;
        _startupWaitPending = false;
    }
    takeOutcome();
    processWaitingLines();
    // A new poll waits until the last one is neither wanted, in flight nor still being worked
    // through, so reads do not overlap. Without access, or below status 2, the poll ends without a
    // read but still reports the status.
    if (!_readWanted && !_readInFlight && !_pollOpen && now - lastUpdate > time_difference) {
        if (FicsAccessible && status >= 2) {
            _readWanted = true;
        } else {
            finishPoll(now);
        }
    }
    pump();
    // An inline batch is already done: its lines are acted on in this frame.
    processWaitingLines();
    if (status == 9) {
        // Follows the clock while status is 9, so at status 10 it keeps the time of the last frame
        // that ended at 9. If that was 50, the seek is given up once the clock passes 70.
        wantPlayTime = now;
    }
    if (status == 10 && now - wantPlayTime > SEEK_TIMEOUT_SECONDS) {
        status = 9;
        if (_seekAnswer) {
            // Too late for that seek: its answer must not go out later.
            const auto queued = std::find(_outbox.begin(), _outbox.end(), *_seekAnswer);
            if (queued != _outbox.end()) {
                _outbox.erase(queued);
            }
            _seekAnswer.reset();
        }
    }
}

void RelayConnection::applicationExit() {
    SendToServer("EXIT_FICSCALL");
    // The application is ending: the bridge gets a bounded wait to take what is queued,
    // back-off or not.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(EXIT_WAIT_MS);
    // A read still wanted is dropped, so the batches made from here on carry lines only.
    _readWanted = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        // A success resets _failures to 0 and a failure adds one, so a higher count afterwards
        // means that this round's batch failed.
        const int failuresBefore = _failures;
        if (_requests && _requests->busy()) {
            _requests->waitFor(left);
            takeOutcome();
        } else if (_outbox.empty()) {
            break;
        } else {
            // Clearing the back-off lets pump() submit at once; otherwise the loop would spin
            // until the deadline.
            _retryAt = 0;
            pump();
        }
        if (_failures > failuresBefore) {
            break;  // the bridge is failing: nothing more goes out
        }
    }
}

void RelayConnection::endRequests() {
    // Destroying the requests cancels the batch in flight and joins its worker. Lines of that
    // batch are forgotten, while those in _outbox stay.
    _requests.reset();
    _inFlightLines.clear();
    _readInFlight = false;
}

void RelayConnection::SendLinesOUT(const std::string& txt) {
    // Text after "CMD: " goes out as typed, whatever step the dialogue is at. At status 2 it is
    // also taken as the login name: "CMD: guest7" sends "guest7" and moves to 4, where the
    // password prompt is awaited. Other text is handled by status, and statuses 3 and 6 ignore it
    // and send the stored login or password.
    if (txt.size() > 5 && txt.compare(0, 5, "CMD: ") == 0) {
        const std::string command = txt.substr(5);
        SendToServer(command);
        if (status == 2) {
            login  = withoutBlanks(command);
            status = 4;
        }
        return;
    }
    switch (status) {
    case 3:
        SendToServer(login);
        if (contains(login, "guest")) {
            // A guest has no password: it is emptied, so the line sent at status 6 is the bare
            // return the server asks for.
            password.clear();
            status = 5;
        } else {
            status = 4;
        }
        break;
    case 6:
        SendToServer(password);
        status = 7;
        break;
    case 7:
        SendToServer(txt);
        break;
    case 10:
        // Status 11 once the bridge has taken the answer (at once when it answers).
        _seekAnswer = txt;
        SendToServer(txt);
        break;
    case 21:
        // These two go out at once and leave a stored move waiting; any other text, the empty one
        // from finishPoll included, releases the move.
        if (txt == "resign" || txt == "draw") {
            SendToServer(txt);
        } else if (!MoveMade.empty()) {
            // Queued lines are kept until the bridge takes them, so the move is not lost
            // while it fails.
            SendToServer(MoveMade);
            MoveMade.clear();
        }
        break;
    default:
        break;
    }
}

void RelayConnection::Movement(const std::string& move) {
    // Only stores the move, which goes out when SendLinesOUT is next called at status 21, at the
    // latest when a poll ends. A second move before then replaces the first.
    MoveMade = move;
}

void RelayConnection::StartNextGame(const std::string& /*parm*/) {
    status = 9;
}

void RelayConnection::AutoMode(const std::string& sw) {
    // Anything but exactly "ON" switches the automatic answers off.
    autoCmds = sw == "ON";
}

// Moves the dialogue on by one received line. Statuses 3 and 6 set here are acted on when
// finishPoll calls SendLinesOUT. The blocks run in sequence, so a seek line arriving at status 7
// can queue the setup commands and be answered as well.
void RelayConnection::ProcessLineIN(const std::string& sLine) {
    const std::string upper = upperCase(sLine);
    if (autoCmds) {
        if (status == 2 && contains(upper, "LOGIN")) {
            status = 3;
        }
        if (status == 4 && contains(upper, "PASSWORD")) {
            status = 6;
        }
    }
    if (status == 5 && contains(sLine, "Press return to enter the server")) {
        // The server names the guest in double quotes; without a name there the login
        // stays (an empty one would match every game line).
        if (auto name = firstQuoted(sLine); name && !name->empty()) {
            login = *name;
        }
        status = 6;
    } else if (status == 11) {
        if (contains(sLine, "seek is not available")) {
            status = 9;
        } else if (contains(upper, "CREATING")) {
            status = 20;
        }
    } else if (status == 7) {
        // Queued once, in order; a failing bridge delays them but never repeats them.
        for (const char* command : SETUP_COMMANDS) {
            SendLinesOUT(command);
        }
        // Must follow the loop: SendLinesOUT passes plain text on at status 7 but drops it at 9.
        status = 9;
    }

    if (isAnswerableSeek(sLine)) {
        if (status == 9 && autoCmds) {
            // The seek's quoted accept command is the answer; a seek without one is ignored.
            if (auto answer = firstQuoted(sLine)) {
                // Set before the call because SendLinesOUT chooses by status, and an inline batch
                // may already have moved it to 11 on return.
                status = 10;
                SendLinesOUT(*answer);
            }
        } else if (status <= 8) {
            // A seek shows that the server is past the login, so the remaining steps are skipped.
            // This seek is not answered; a later one can be.
            status = 9;
            return;
        }
    }

    // With login "guest7", a line ending "x vs. guest7)" reports black and "guest7 vs. x)" reports
    // white.
    if (status == 20 && contains(sLine, " vs. ") && contains(sLine, login)) {
        // In the server's game line Black's name is followed by a closing parenthesis.
        _host.sendToFrontEnd("TcpOurColor", contains(sLine, login + ")") ? "black" : "white");
        status = 21;
    }
}

void RelayConnection::SendToServer(const std::string& line) {
    if (!FicsAccessible || status < 2) {
        return;
    }
    _outbox.push_back(line);
    // Goes out now if no batch is in flight and no back-off runs; otherwise it stays queued for a
    // later pump().
    pump();
}

os::HttpRequest RelayConnection::requestShape() const {
    os::HttpRequest request;
    request.host             = bridgeHost;
    request.port             = bridgePort;
    request.connectTimeoutMs = connectTimeoutMs;
    request.readTimeoutMs    = readTimeoutMs;
    return request;
}

void RelayConnection::pump() {
    // Taken first, so that a finished batch frees the requests and its unsent lines are back in
    // _outbox before the next batch is filled.
    takeOutcome();
    if (!_requests) {
        _requests = std::make_unique<BridgeRequests>(inlineRequests);
    }
    if (_requests->busy() || (!_readWanted && _outbox.empty()) || _host.now() < _retryAt) {
        return;
    }
    BridgeBatch batch;
    batch.read = _readWanted;
    batch.lines.assign(_outbox.begin(), _outbox.end());
    _outbox.clear();
    // Copied before the batch is moved away; takeOutcome needs it to tell sent lines from unsent
    // ones.
    _inFlightLines = batch.lines;
    _readInFlight  = batch.read;
    _readWanted    = false;
    _requests->submit(_host.os(), requestShape(), std::move(batch));
    takeOutcome();
}

void RelayConnection::takeOutcome() {
    if (!_requests) {
        return;
    }
    std::optional<BridgeOutcome> outcome = _requests->take();
    if (!outcome) {
        return;
    }
    _readInFlight = false;
    // Unsent lines go back in front of what was queued meanwhile, keeping their order.
    const auto sent = static_cast<std::ptrdiff_t>(outcome->linesSent);
    // Only the sent part is searched: an answer that did not go out stays pending and is queued
    // again below.
    if (_seekAnswer
        && std::find(_inFlightLines.begin(), _inFlightLines.begin() + sent, *_seekAnswer)
               != _inFlightLines.begin() + sent) {
        _seekAnswer.reset();
        if (status == 10) {
            status = 11;
        }
    }
    // With a, b, c in flight and linesSent 2, only c returns, ahead of newer lines.
    _outbox.insert(_outbox.begin(), _inFlightLines.begin() + sent, _inFlightLines.end());
    _inFlightLines.clear();
    if (outcome->failed) {
        // A failed read abandons the poll before lastUpdate moves: it is due again once
        // the back-off has passed.
        ++_failures;
        // Doubles with each failure in a row: a time_difference of 1 waits 1, 2, then 4 seconds,
        // up to MAX_BACKOFF_SECONDS. The loop stops at that limit, however high the count.
        double backoff = time_difference;
        for (int i = 1; i < _failures && backoff < MAX_BACKOFF_SECONDS; ++i) {
            backoff *= 2;
        }
        _retryAt = _host.now() + std::min(backoff, MAX_BACKOFF_SECONDS);
    } else {
        _failures = 0;
        _retryAt  = 0;
    }
    if (!outcome->readOk) {
        return;
    }
    const std::string& text = outcome->readText;
    std::size_t start       = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // A last line without a line feed counts as a whole line.
            end = text.size();
        }
        std::string piece = text.substr(start, end - start);
        start             = end + 1;
        if (!piece.empty() && !contains(piece, IN_BUFFER_ACK)) {
            _waitingLines.push_back(std::move(piece));
        }
    }
    // Set even when the read brought no lines, so that processWaitingLines still finishes the poll
    // and the next interval begins.
    _pollOpen = true;
}

void RelayConnection::processWaitingLines() {
    for (int n = 0; n < LINES_PER_FRAME && !_waitingLines.empty(); ++n) {
        const std::string piece = std::move(_waitingLines.front());
        // Removed before it is processed, since an answer may run pump() and append new lines to
        // this queue.
        _waitingLines.pop_front();
        ProcessLineIN(piece);
        _host.sendToFrontEnd("TcpAddMessage", piece + "\n");
    }
    if (_pollOpen && _waitingLines.empty()) {
        _pollOpen = false;
        finishPoll(_host.now());
    }
}

void RelayConnection::finishPoll(double now) {
    // The empty text triggers whatever the status now calls for: the login at 3, the password at
    // 6, a stored move at 21. It runs after the read's last line, so it sees the final status.
    SendLinesOUT("");
    lastUpdate = now;
    reportStatus();
}

void RelayConnection::reportStatus() {
    _host.sendToFrontEnd("TcpStatus", std::to_string(status));
}

}  // namespace korvane::relay
