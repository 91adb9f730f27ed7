#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Engine;
class HeadlessBackend;
class Text;
}  // namespace platform

namespace Vantor::Chess::Engine {

// Hosts the bridge component in a headless scene and speaks lines: each input line
// "<Operation> <argument>" calls that operation of the component by name (JSRequest,
// JSSetDeep), then one frame runs. Every change of the component's label is written as
// "label <text>" and every answer the scene object "Script2" receives as
// "EngineAnswer <text>". An unknown operation is answered "error unknown operation <name>"
// and calls nothing; a rejected depth, a request without a FEN and a FEN no game can
// reach are answered "error <reason>" (the label shows "Error: <reason>" for the last two).
class VantorBridgeHost {
public:
    explicit VantorBridgeHost(std::ostream& out);
    ~VantorBridgeHost();

    void handleLine(std::string_view line);

private:
    void reportLabel();
    void reportLog();

    std::ostream& _out;
    std::unique_ptr<platform::HeadlessBackend> _backend;
    std::unique_ptr<platform::Engine> _engine;
    std::string _lastLabel;
    std::size_t _logLinesSeen = 0;
};

}  // namespace Vantor::Chess::Engine
