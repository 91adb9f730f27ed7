#pragma once

#include "platform/component.h"
#include "platform/os/os_services.h"
#include "relay/relay_connection.h"
#include "relay/relay_host.h"

#include <memory>
#include <string>

namespace korvane::relay {

// The relay as a scene component: it runs the connection on the frame loop, reads the
// frame clock, asks the application for the platform's name and data folder, and sends
// its four reports ("TcpAccess", "TcpStatus", "TcpAddMessage", "TcpOurColor") to the
// scene object "Script2". The front-end reaches it through the named operations
// ConnectServer, ConnectServer2, SendLinesOUT, Movement, StartNextGame, AutoMode and
// Let3DknowAccess. When the application ends it tells the bridge program to end the
// connection; leaving the scene alone does not.
class Ch_socket : private RelayHost, public platform::Component, public RelayConnection {
public:
    // The object that receives the reports.
    static constexpr const char* FRONT_END = "Script2";

    // `services` replaces this machine's OS services (tests hand in fakes); the component
    // does not own it.
    explicit Ch_socket(os::OsServices* services = nullptr);
    // Ends the relay's requests while the OS services they use still exist.
    ~Ch_socket() override;

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationQuit() override;

private:
    double now() override;
    std::string platformName() override;
    std::string dataPath() override;
    os::OsServices& os() override;
    void sendToFrontEnd(const std::string& message, const std::string& argument) override;

    std::unique_ptr<os::OsServices> _ownServices;
    os::OsServices* _services;
};

}  // namespace korvane::relay
