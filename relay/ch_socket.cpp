/*
 * Joins the relay connection to a scene component. The scene's callbacks drive startUp(), frame()
 * and applicationExit(), and the operations registered in awake() forward to the connection's
 * methods. In the other direction, the connection reaches the clock, platform, OS services and
 * front-end through the small overrides at the end.
 */
#include "relay/ch_socket.h"

#include "platform/app.h"
#include "platform/frame_time.h"
#include "platform/scene.h"

namespace korvane::relay {

Ch_socket::Ch_socket(os::OsServices* services)
    : RelayConnection(static_cast<RelayHost&>(*this)), _services(services) {
    if (_services == nullptr) {
        _ownServices = std::make_unique<os::PosixOsServices>();
        _services    = _ownServices.get();
    }
}

Ch_socket::~Ch_socket() {
    // Members are destroyed before base classes, so _ownServices would be gone by the time the
    // connection's own destructor joined a worker that may still be using it.
    endRequests();
}

void Ch_socket::awake() {
    addTextOperation("ConnectServer", [this](const std::string& parm) { ConnectServer(parm); });
    addOperation("ConnectServer2", [this] { ConnectServer2(); });
    addTextOperation("SendLinesOUT", [this](const std::string& txt) { SendLinesOUT(txt); });
    addTextOperation("Movement", [this](const std::string& move) { Movement(move); });
    addTextOperation("StartNextGame", [this](const std::string& parm) { StartNextGame(parm); });
    addTextOperation("AutoMode", [this](const std::string& sw) { AutoMode(sw); });
    addOperation("Let3DknowAccess", [this] { Let3DknowAccess(); });
}

void Ch_socket::start() {
    startUp();
}

void Ch_socket::update() {
    frame();
}

void Ch_socket::onApplicationQuit() {
    applicationExit();
}

double Ch_socket::now() {
    return time().time();
}

std::string Ch_socket::platformName() {
    return app().platformName();
}

std::string Ch_socket::dataPath() {
    return app().dataPath();
}

os::OsServices& Ch_socket::os() {
    return *_services;
}

void Ch_socket::sendToFrontEnd(const std::string& message, const std::string& argument) {
    scene().sendMessage(FRONT_END, message, argument);
}

}  // namespace korvane::relay
