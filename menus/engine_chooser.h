#pragma once
// The computer opponent's engine: the game's own levels, or an outside UCI engine found on
// the search path or added by the player by its path. Engines are looked for on a worker
// (each program asked `uci` and given a second to answer), never on the frame loop; the
// choice and the engine's strength are stored for the board (scene_kit/outside_engine_keys.h).

#include "platform/component.h"
#include "platform/worker.h"
#include "uci_client/uci_client.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Text;
class InputField;
}  // namespace platform

namespace korvane::kit {
class WidgetBuilder;
}

namespace korvane::menus {

class EngineChooser : public platform::Component {
public:
    static constexpr int ROWS = 5;

    platform::Button* opponentButton   = nullptr;  // on the difficulty panel: opens the panel
    platform::GameObject* panel        = nullptr;
    platform::Button* rows[ROWS]       = {};
    platform::Text* notice             = nullptr;
    platform::Text* strengthLabel      = nullptr;
    platform::InputField* pathInput    = nullptr;
    platform::Button* moreButton       = nullptr;  // shown when the list is longer than the rows
    platform::Button* strengthSteps[2] = {};       // weaker, stronger: shown when they do something

    struct Entry {
        std::string command;  // empty: the game's own levels
        std::string name;
        uci::StrengthRange strength;
    };

    void start() override;
    void update() override;
    void onDestroy() override;

    void open();
    void close();
    // Entry `index` of the list chosen.
    void choose(int index);
    // The entry shown on row `row` of the page chosen.
    void chooseRow(int row) { choose(_offset + row); }
    // The next page of the list (after the last, the first).
    void nextPage();
    // Steps the chosen engine's strength: -1 weaker, +1 stronger.
    void stepStrength(int step);
    // Adds the program at the path typed (checked at once; asked `uci` on a worker).
    void addTyped();

    const std::vector<Entry>& entries() const { return _entries; }
    // Looking for engines or trying an added one is under way.
    bool busy() const { return _waiting > 0; }

private:
    struct Inbox {
        platform::LockedQueue<uci::Probe> probes;
        platform::LockedQueue<int> finished;  // one per job that has ended
        std::atomic<bool> cancel{false};
    };
    void _run(std::vector<std::string> commands, bool added);
    void _take(const uci::Probe& probe);
    void _show();
    void _say(const std::string& text);
    void _noteOnStrength();
    platform::Text* _levelNote = nullptr;  // the level's band line on the strength control
    int _chosenIndex() const;

    std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
    std::vector<std::unique_ptr<platform::BackgroundWorker>> _jobs;
    std::vector<Entry> _entries;
    std::vector<std::string> _addedCommands;  // probes that came from the player's path
    int _waiting = 0;
    int _offset  = 0;  // the entry on the first row
    int _found   = 0;
};

// Builds the "Opponent" button ("OpponentButton") under `difficultyPanel` and the panel
// ("EnginePanel" with "EngineRow0".."EngineRow5", "EngineStrengthDown", "EngineStrengthUp",
// "EngineStrength", "EnginePath", "EngineAdd", "EngineNotice", "EngineDone"), with the
// component on `owner`.
EngineChooser& buildEngineChooser(kit::WidgetBuilder& b,
                                  platform::GameObject& difficultyPanel,
                                  platform::GameObject& owner);

}  // namespace korvane::menus
