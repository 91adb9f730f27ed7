#pragma once

#include "platform/input.h"
#include "platform/math.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
}

namespace korvane::app {

// One line of a session script.
struct ScriptCommand {
    enum class Kind {
        Click,         // x, y
        Press,         // name
        WaitFor,       // name, seconds
        ClickSquare,   // name (square)
        HoldSquare,    // name (square): the pointer goes there and its button stays down
        MoveToSquare,  // name (square): the pointer goes there, the button as it is
        Release,       // the button comes up where the pointer is
        LocateSquare,  // name (square): prints where it is on the canvas
        PrintText,     // name (object): prints its text and where it is, if it is shown
        Key,           // keys (modifiers first, then the key)
        Type,          // name (the text typed)
        WaitFrames,    // count
        WaitSeconds,   // seconds
        WaitEngine,
        Screenshot,  // name (path)
        Mark,        // name: frame figures since the previous mark
        Quit,
    };
    Kind kind = Kind::Quit;
    int line  = 0;
    float x = 0, y = 0;
    float seconds = 0;
    long count    = 0;
    std::string name;
    std::vector<platform::Key> keys;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." when the script could not be read
};
ParsedScript parseScript(std::string_view text);

// A key name as scripts write it ("c", "5", "escape", "f5", "left") or nothing.
std::optional<platform::Key> keyFromName(std::string_view name);

// How a script reaches the game: pointer and keys through the backend's input path, and
// the backend's screenshot.
class ScriptInput {
public:
    virtual ~ScriptInput()                               = default;
    virtual void movePointer(platform::Vec2 canvasPoint) = 0;
    virtual void setButton(bool down)                    = 0;
    virtual void setKey(platform::Key key, bool down)    = 0;
    virtual void typeText(const std::string& utf8)       = 0;
    // Asks for the next drawn frame to be saved; false when this backend cannot draw.
    virtual bool requestScreenshot(const std::string& path) = 0;
};

// Plays a script one frame at a time: call beforeFrame() before each Engine::step. A
// command that cannot be carried out (a button not on screen, a square not found, a
// wait that runs out) fails the script with a message naming what was missing.
class ScriptRunner {
public:
    enum class Status {
        Running,
        Finished,
        Failed
    };

    ScriptRunner(std::vector<ScriptCommand> commands, ScriptInput& input);

    Status beforeFrame(platform::Engine& engine);
    // How long the frame loop may wait for input before the script's next step: the rest
    // of a timed wait, a short poll while waiting for the computer, else no time at all.
    double secondsItMayWait(platform::Engine& engine, double longest) const;
    // Called for each mark command with its label.
    std::function<void(const std::string&)> onMark;
    const std::string& failure() const { return failure_; }
    // Screenshots the script asked for, to be checked once they are written.
    const std::vector<std::string>& screenshots() const { return screenshots_; }

private:
    bool runCommand(platform::Engine& engine, const ScriptCommand& c);
    bool fail(const ScriptCommand& c, const std::string& why);
    void click(platform::Vec2 p);
    void markInput(platform::Engine& engine);
    std::optional<platform::Vec2> squarePoint(platform::Engine& engine, const ScriptCommand& c);

    std::vector<ScriptCommand> commands_;
    ScriptInput& input_;
    std::size_t next_ = 0;
    std::string failure_;
    std::vector<std::string> screenshots_;

    // Input that spans frames: a click releases in the frame after its press, a key
    // combination likewise.
    bool releasePending_ = false;
    std::vector<platform::Key> keysToRelease_;

    // Waiting state of the current command.
    bool waiting_       = false;
    long framesLeft_    = 0;
    double waitStart_   = 0;
    double settleUntil_ = -1;
    platform::Rect lastRect_{};
    int stableFrames_ = 0;

    // What the game looked like at the last input, for wait-engine.
    std::string savedGameAtInput_;
    std::size_t logLinesAtInput_  = 0;
    std::size_t soundsAtThinking_ = 0;
    bool engineSeenThinking_      = false;
};

}  // namespace korvane::app
