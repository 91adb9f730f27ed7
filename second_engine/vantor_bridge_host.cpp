/*
 * Runs a small headless scene and drives its script component from text lines. The constructor
 * registers and loads the scene and runs one frame; each later line calls one operation and then
 * steps one frame, in which the script does its pending work. Label changes, answers and log lines
 * are written to the same stream in the order they are noticed, and _lastLabel and _logLinesSeen
 * keep track of what has already been written.
 */
#include "second_engine/vantor_bridge_host.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/headless.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "second_engine/vantor_script_object.h"

#include <functional>
#include <ostream>
#include <utility>

namespace Vantor::Chess::Engine {

namespace {

constexpr const char* SCENE_NAME  = "VantorBridge";
constexpr const char* SCRIPT_NAME = "VantorEngine";
constexpr float FRAME_SECONDS     = 1.0f / 60.0f;

// The host's side of the answer: the scene object "Script2" receives "EngineAnswer".
class AnswerReceiver : public platform::Component {
public:
    explicit AnswerReceiver(std::function<void(const std::string&)> onAnswer)
        : _onAnswer(std::move(onAnswer)) {}
    void awake() override { addTextOperation("EngineAnswer", _onAnswer); }

private:
    std::function<void(const std::string&)> _onAnswer;
};

}  // namespace

// The engine is built on a reference to the backend, so the backend is created first and, being
// declared first, is destroyed last.
VantorBridgeHost::VantorBridgeHost(std::ostream& out)
    : _out(out), _backend(std::make_unique<platform::HeadlessBackend>()),
      _engine(std::make_unique<platform::Engine>(
          *_backend, std::make_unique<platform::MemoryPreferenceStore>())) {
    _engine->registerScene(SCENE_NAME, [this](platform::Scene& scene) {
        auto& script = scene.createObject(SCRIPT_NAME);
        script.addComponent<platform::Text>();
        script.addComponent<VantorScriptObject>();
        // The label is set before the answer is sent, so it is reported first.
        scene.createObject("Script2").addComponent<AnswerReceiver>([this](const std::string& text) {
            reportLabel();
            _out << "EngineAnswer " << text << '\n';
            _out.flush();
        });
    });
    _engine->loadScene(SCENE_NAME);
    _engine->step(FRAME_SECONDS);
    reportLabel();
}

// Defined here because the header only forward-declares the platform types, and unique_ptr needs
// the full type to delete them.
VantorBridgeHost::~VantorBridgeHost() = default;

void VantorBridgeHost::handleLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    // Only the first space splits the line, so the spaces inside a FEN stay in the argument. A
    // line without a space is all operation, with an empty argument.
    const auto space     = line.find(' ');
    const auto operation = std::string(line.substr(0, space));
    const auto argument =
        space == std::string_view::npos ? std::string() : std::string(line.substr(space + 1));
    if (operation.empty()) {
        return;
    }
    auto* object = _engine->scene()->find(SCRIPT_NAME);
    auto* script = object ? object->getComponent<VantorScriptObject>() : nullptr;
    if (script == nullptr || !script->hasOperation(operation)) {
        _out << "error unknown operation " << operation << '\n';
        _out.flush();
        return;
    }
    script->callOperation(operation, argument);
    // Reported before the frame runs, because the script replaces "Calculating request..." with
    // the result during that frame.
    reportLabel();
    reportLog();
    _engine->step(FRAME_SECONDS);
    reportLabel();
    reportLog();
    // Records are only read for the developer log; keep them from growing without end.
    _engine->records().messages.clear();
    _engine->records().sounds.clear();
}

void VantorBridgeHost::reportLabel() {
    auto* object = _engine->scene()->find(SCRIPT_NAME);
    auto* label  = object ? object->getComponent<platform::Text>() : nullptr;
    // The label is written only when it differs from the last one, so sending the same depth twice
    // gives one "label" line.
    if (label != nullptr && label->text != _lastLabel) {
        _lastLabel = label->text;
        _out << "label " << _lastLabel << '\n';
        _out.flush();
    }
}

void VantorBridgeHost::reportLog() {
    auto& lines = _engine->records().logLines;
    for (; _logLinesSeen < lines.size(); ++_logLinesSeen) {
        _out << "error " << lines[_logLinesSeen] << '\n';
    }
    _out.flush();
    // The counter indexes this list, so both are reset together; otherwise new lines would be
    // skipped.
    lines.clear();
    _logLinesSeen = 0;
}

}  // namespace Vantor::Chess::Engine
