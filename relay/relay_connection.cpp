#include "relay/relay_connection.h"

#include "platform/os/url_encoding.h"
#include "relay/relay_lines.h"

#include <array>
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
    return value != nullptr ? value : "";
}

// The folder part of a path: up to and including its last separator, "" without one.
std::string folderOf(const std::string& path, const char* separators) {
    const std::size_t last = path.find_last_of(separators);
    return last == std::string::npos ? "" : path.substr(0, last + 1);
}

}  // namespace

RelayConnection::RelayConnection(RelayHost& host) : password(passwordSetting()), _host(host) {}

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
    }
    Let3DknowAccess();
}

void RelayConnection::Let3DknowAccess() {
    _host.sendToFrontEnd("TcpAccess", FicsAccessible ? "YES" : "NO");
    if (!FicsAccessible) {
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
    if (now - lastUpdate > time_difference) {
        // A failed request abandons the poll before lastUpdate moves, so the next frame
        // polls again.
        if (readFromServer() && sendLinesOut("")) {
            lastUpdate = now;
            reportStatus();
        }
    }
    if (status == 9) {
        wantPlayTime = now;
    }
    if (status == 10 && now - wantPlayTime > SEEK_TIMEOUT_SECONDS) {
        status = 9;
        _seekAnswer.clear();
    }
}

void RelayConnection::applicationExit() {
    SendToServer("EXIT_FICSCALL");
}

void RelayConnection::SendLinesOUT(const std::string& txt) {
    sendLinesOut(txt);
}

bool RelayConnection::sendLinesOut(const std::string& txt) {
    if (txt.size() > 5 && txt.compare(0, 5, "CMD: ") == 0) {
        const std::string command = txt.substr(5);
        if (!SendToServer(command)) {
            return false;
        }
        if (status == 2) {
            login  = withoutBlanks(command);
            status = 4;
        }
        return true;
    }
    switch (status) {
    case 3: {
        const bool guest = contains(login, "guest");
        if (!SendToServer(login)) {
            return false;
        }
        if (guest) {
            password.clear();
            status = 5;
        } else {
            status = 4;
        }
        return true;
    }
    case 6:
        if (!SendToServer(password)) {
            return false;
        }
        status = 7;
        return true;
    case 7:
        return SendToServer(txt);
    case 10: {
        // The poll's empty line resends an accept command whose first send failed.
        const std::string& line = txt.empty() ? _seekAnswer : txt;
        if (!SendToServer(line)) {
            return false;
        }
        _seekAnswer.clear();
        status = 11;
        return true;
    }
    case 21:
        if (txt == "resign" || txt == "draw") {
            return SendToServer(txt);
        }
        if (!MoveMade.empty()) {
            // The move stays queued until a send succeeds, so a failed poll does not lose it.
            if (!SendToServer(MoveMade)) {
                return false;
            }
            MoveMade.clear();
        }
        return true;
    default:
        return true;
    }
}

void RelayConnection::Movement(const std::string& move) {
    MoveMade = move;
}

void RelayConnection::StartNextGame(const std::string& /*parm*/) {
    status = 9;
}

void RelayConnection::AutoMode(const std::string& sw) {
    autoCmds = sw == "ON";
}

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
        bool allSent = true;
        for (const char* command : SETUP_COMMANDS) {
            allSent = sendLinesOut(command) && allSent;
        }
        // When the bridge failed a send, the whole set-up goes out again with the next line.
        if (allSent) {
            status = 9;
        }
    }

    if (isAnswerableSeek(sLine)) {
        if (status == 9 && autoCmds) {
            // The seek's quoted accept command is the answer; a seek without one is ignored.
            if (auto answer = firstQuoted(sLine)) {
                _seekAnswer = *answer;
                status      = 10;
                sendLinesOut(_seekAnswer);
            }
        } else if (status <= 8) {
            status = 9;
            return;
        }
    }

    if (status == 20 && contains(sLine, " vs. ") && contains(sLine, login)) {
        // In the server's game line Black's name is followed by a closing parenthesis.
        _host.sendToFrontEnd("TcpOurColor", contains(sLine, login + ")") ? "black" : "white");
        status = 21;
    }
}

bool RelayConnection::SendToServer(const std::string& line) {
    if (!FicsAccessible || status < 2) {
        return true;
    }
    return bridgeGet("/OUT_BUFFER.txt?OUT_BUFFER=" + os::percentEncode(line + "\n")).has_value();
}

bool RelayConnection::readFromServer() {
    if (!FicsAccessible || status < 2) {
        return true;
    }
    const std::optional<std::string> text = bridgeGet("/IN_BUFFER.txt");
    if (!text) {
        return false;
    }
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) {
            end = text->size();
        }
        const std::string piece = text->substr(start, end - start);
        start                   = end + 1;
        if (piece.empty() || contains(piece, IN_BUFFER_ACK)) {
            continue;
        }
        ProcessLineIN(piece);
        _host.sendToFrontEnd("TcpAddMessage", piece + "\n");
    }
    return true;
}

std::optional<std::string> RelayConnection::bridgeGet(const std::string& target) {
    os::HttpRequest request;
    request.host             = bridgeHost;
    request.port             = bridgePort;
    request.target           = target;
    request.connectTimeoutMs = connectTimeoutMs;
    request.readTimeoutMs    = readTimeoutMs;
    os::HttpResult result    = _host.os().httpGet(request);
    if (!result.ok) {
        return std::nullopt;
    }
    // A body that could not be read counts as an empty answer.
    return std::move(result.body);
}

void RelayConnection::reportStatus() {
    _host.sendToFrontEnd("TcpStatus", std::to_string(status));
}

}  // namespace korvane::relay
