/*
 * Keeps the list of engines that can play for the computer, and stores the player's choice and its
 * strength. start puts the game's own levels at entry 0 and hands the other commands to _run,
 * whose worker job probes them one by one and pushes the answers into _inbox. update drains that
 * inbox on the frame loop, _take turns answers into entries, and _show rewrites the widgets. The
 * choice itself lives in the preferences, not in a member: _chosenIndex looks it up each time.
 * Jobs touch only the inbox and what they captured, so the other members need no lock.
 */
#include "menus/engine_chooser.h"

#include "menus/menu_palette.h"
#include "menus/strength_levels.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/program_pipe.h"
#include "platform/ui.h"
#include "scene_kit/outside_engine_keys.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/translation.h"
#include "scene_kit/widget_builder.h"

#include <algorithm>
#include <sstream>

namespace korvane::menus {

namespace {

// One tap moves a rating by this much; skill levels move by 1.
constexpr int ELO_STEP = 50;
// Paths a player may add, each line of the stored list; more are not kept.
constexpr std::size_t ADDED_LIMIT = 32;
// Counted in bytes, as addTyped compares it with the string's size.
constexpr std::size_t PATH_LIMIT  = 4096;

// Splits the stored list into commands, one per line. Blank lines are skipped and do not count
// towards ADDED_LIMIT, and an empty text gives an empty list.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line) && out.size() < ADDED_LIMIT) {
        if (!line.empty()) {
            out.push_back(line);
        }
    }
    return out;
}

// The program's file name in a command that runs it (commandForPath's quotes taken off).
std::string fileName(const std::string& command) {
    // For example, "/usr/games/engine" in quotes loses them and gives engine. A name without a
    // slash comes back whole.
    std::string path = command;
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        path = path.substr(1, path.size() - 2);
    }
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The game's own levels as UCI programs (an installed game puts them on the search path):
// they are the first entry already, so the search leaves them out.
bool isOwnEngine(const std::string& path) {
    const std::string name = fileName(path);
    return name == "korvane-uci" || name == "vantor-uci";
}

}  // namespace

void EngineChooser::start() {
    if (platform::GameObject* note = scene().findIncludingInactive("StrengthDetail")) {
        _levelNote = note->getComponent<platform::Text>();
    }
    // The own levels must stay at index 0 with an empty command: stepStrength and _show take index
    // 0 for them, and an empty stored choice means the same.
    _entries = {{"", tr("Korvane (the game's own levels)"), {}}};
    std::vector<std::string> commands;
    auto starter = platform::programStarter();
    for (const std::string& path : starter->programsOnPath(&uci::looksLikeUciEngine)) {
        if (!isOwnEngine(path)) {
            commands.push_back(uci::commandForPath(path));
        }
    }
    // The stored lines are commands already, as _take saves probe.command, so they do not go
    // through commandForPath again. One that the search path has also turned up is probed once.
    for (const std::string& command : lines(prefs().getString(pref::ADDED_ENGINES))) {
        if (std::find(commands.begin(), commands.end(), command) == commands.end()) {
            commands.push_back(command);
        }
    }
    if (!commands.empty()) {
        _say(tr("Looking for engines…"));
        // Passing false keeps these probes apart from a path the player has just typed: a failure
        // stays silent and a success does not change the chosen engine.
        _run(std::move(commands), false);
    }
    _show();
}

void EngineChooser::_run(std::vector<std::string> commands, bool added) {
    ++_waiting;
    if (added) {
        // Copied before the commands are moved into the job below; _take later matches each probe
        // against this list to see whether the player asked for it.
        _addedCommands.insert(_addedCommands.end(), commands.begin(), commands.end());
    }
    // The job holds its own share of the inbox and never captures this, so it can still read
    // cancel and push results after the component is gone.
    auto inbox   = _inbox;
    auto starter = platform::programStarter();
    _jobs.push_back(workers().start(
        [inbox, starter, commands = std::move(commands)](const platform::BackgroundWorker&) {
            for (const std::string& command : commands) {
                if (inbox->cancel.load()) {
                    break;
                }
                inbox->probes.push(
                    uci::probeEngine(*starter, command, uci::PROBE_LIMIT, &inbox->cancel));
            }
            // Pushed after a cancelled loop as well, so each job that runs to its end reports once
            // and _waiting can come back to 0.
            inbox->finished.push(1);
        }));
}

void EngineChooser::update() {
    bool changed = false;
    while (std::optional<uci::Probe> probe = _inbox->probes.tryPop()) {
        _take(*probe);
        changed = true;
    }
    while (_inbox->finished.tryPop()) {
        --_waiting;
        changed = true;
        // Only the search message is replaced by the total. A message about an added engine, such
        // as a refusal, stays on screen when the last job ends.
        if (_waiting == 0 && (!notice || notice->text == tr("Looking for engines…"))) {
            _say(_found == 0 ? std::string(tr("No other engine found"))
                             : fill(tr("Engines found: %1"), {std::to_string(_found)}));
        }
    }
    if (changed) {
        _show();
        engine().requestRedraw();
    }
    _noteOnStrength();
    // Finished jobs are let go of once their thread has returned.
    std::erase_if(_jobs, [](const auto& job) { return !job || !job->running(); });
}

void EngineChooser::onDestroy() {
    // Leaving the menu does not wait for programs still being asked: the jobs are cut short
    // and kept by the worker service until they return.
    _inbox->cancel.store(true);
    // retire takes each job over, so the vector is left with emptied pointers, which are then
    // cleared.
    for (auto& job : _jobs) {
        workers().retire(std::move(job));
    }
    _jobs.clear();
}

void EngineChooser::_take(const uci::Probe& probe) {
    const auto added    = std::find(_addedCommands.begin(), _addedCommands.end(), probe.command);
    const bool byPlayer = added != _addedCommands.end();
    if (byPlayer) {
        // Removes one occurrence only: a path added twice is probed twice, and the second answer
        // must still find its own mark.
        _addedCommands.erase(added);
    }
    // A program that gave no engine is dropped. The player hears of it only for a path they typed
    // themselves.
    if (!probe.engine) {
        if (byPlayer) {
            _say(fill(tr("%1 did not answer as a UCI engine"),
                      {uci::printable(fileName(probe.command), 48)}));
        }
        return;
    }
    // The command identifies an entry, not the name, so adding an engine that is already listed
    // makes no second row. It is still chosen below.
    const bool known = std::any_of(_entries.begin(), _entries.end(),
                                   [&](const Entry& e) { return e.command == probe.command; });
    if (!known) {
        std::string name =
            probe.identity.name.empty() ? fileName(probe.command) : probe.identity.name;
        _entries.push_back({probe.command, uci::printable(name, uci::NAME_LIMIT),
                            uci::strengthRange(probe.identity)});
        ++_found;
    }
    if (byPlayer) {
        // The added engine is kept for the next start and chosen at once.
        std::vector<std::string> kept = lines(prefs().getString(pref::ADDED_ENGINES));
        // Neither a duplicate nor a 33rd command is written. The engine is chosen either way, as
        // the loop below goes by _entries and not by the stored list.
        if (std::find(kept.begin(), kept.end(), probe.command) == kept.end()
            && kept.size() < ADDED_LIMIT) {
            kept.push_back(probe.command);
            std::string text;
            for (const std::string& k : kept) {
                text += k + "\n";
            }
            prefs().setString(pref::ADDED_ENGINES, text);
        }
        for (int i = 0; i < static_cast<int>(_entries.size()); ++i) {
            if (_entries[static_cast<std::size_t>(i)].command == probe.command) {
                choose(i);
            }
        }
        // choose has just stored this entry's command, so _chosenIndex finds it here; its -1 would
        // not be a valid index.
        _say(fill(tr("%1 added"), {_entries[static_cast<std::size_t>(_chosenIndex())].name}));
    }
}

// Returns 0 for the game's own levels, a positive index for a listed outside engine, and -1 when
// the stored command is not in the list, for example while its probe is still running. Callers
// must check for -1 before they index _entries.
int EngineChooser::_chosenIndex() const {
    const std::string chosen = prefs().getString(pref::OUTSIDE_ENGINE);
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].command == chosen) {
            return static_cast<int>(i);
        }
    }
    return chosen.empty() ? 0 : -1;
}

void EngineChooser::nextPage() {
    // With 12 entries the pages start at 0, 5 and 10; the next step gives 15, which is past the
    // end, and returns to 0.
    _offset += ROWS;
    if (_offset >= static_cast<int>(_entries.size())) {
        _offset = 0;
    }
    _show();
}

void EngineChooser::choose(int index) {
    if (index < 0 || index >= static_cast<int>(_entries.size())) {
        return;
    }
    const Entry& entry = _entries[static_cast<std::size_t>(index)];
    // Choosing the current engine again keeps its strength. A different engine starts at -1, full
    // strength, because a value set for one engine's range need not fit another's. The name is
    // stored too, so that it can be shown before a later search has found the engine.
    if (entry.command != prefs().getString(pref::OUTSIDE_ENGINE)) {
        prefs().setString(pref::OUTSIDE_ENGINE, entry.command);
        prefs().setString(pref::OUTSIDE_ENGINE_NAME, entry.command.empty() ? "" : entry.name);
        prefs().setInt(pref::OUTSIDE_ENGINE_STRENGTH, -1);
    }
    _show();
}

// Moves the stored strength one step inside the engine's range, with full strength as a further
// position above the maximum. With a rating range of 1400 to 2800, a step down from full gives
// 2800 and the next 2750; a step up from 2800 gives 2850, which is over the top and is stored as
// -1.
void EngineChooser::stepStrength(int step) {
    const int index = _chosenIndex();
    if (index <= 0) {
        return;
    }
    const uci::StrengthRange& range = _entries[static_cast<std::size_t>(index)].strength;
    if (range.kind == uci::StrengthRange::Kind::None) {
        return;
    }
    const int size  = range.kind == uci::StrengthRange::Kind::Elo ? ELO_STEP : 1;
    int value       = prefs().getInt(pref::OUTSIDE_ENGINE_STRENGTH, -1);
    // Any value outside the range counts as full strength, not just -1, so a leftover from a
    // different range is handled too.
    const bool full = value < range.min || value > range.max;
    if (full) {
        // A step up from full strength uses a value just past the top, so the check below stores
        // -1 again and nothing changes.
        value = step < 0 ? range.max : range.max + 1;
    } else {
        value += step * size;
    }
    if (value > range.max) {
        value = -1;  // past the top: full strength
    } else {
        // The last step down may be a short one: with a minimum of 1320, 1340 goes to 1320 and not
        // to 1290.
        value = std::max(value, range.min);
    }
    prefs().setInt(pref::OUTSIDE_ENGINE_STRENGTH, value);
    _show();
}

void EngineChooser::addTyped() {
    if (!pathInput) {
        return;
    }
    const std::string path   = pathInput->text();
    // Control characters are refused because the stored list has one command per line, and a line
    // break would split it. The cast matters where char is signed: the bytes of accented letters
    // would be negative there and count as below 0x20.
    const bool printableOnly = std::none_of(path.begin(), path.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (path.empty()) {
        _say(tr("Type the path of an engine program first"));
        return;
    }
    // The empty path has returned above, which front() relies on.
    if (!printableOnly || path.size() > PATH_LIMIT || path.front() != '/') {
        _say(tr("Give the engine's full path, starting with /"));
        return;
    }
    if (!platform::programStarter()->isExecutableFile(path)) {
        _say(fill(tr("%1 is not a program file"), {uci::printable(fileName(path), 48)}));
        return;
    }
    _say(fill(tr("Asking %1…"), {uci::printable(fileName(path), 48)}));
    // Passing true makes _take save and choose the engine if it answers, or tell the player if it
    // does not.
    _run({uci::commandForPath(path)}, true);
}

void EngineChooser::open() {
    if (panel) {
        panel->setActive(true);
    }
    _show();
}

void EngineChooser::close() {
    if (panel) {
        panel->setActive(false);
    }
    _show();
}

// While an outside engine plays, the line under the level says the level is not the one
// that plays (the strength control writes the level's band there when it is used).
void EngineChooser::_noteOnStrength() {
    if (!_levelNote) {
        return;
    }
    const int chosen = _chosenIndex();
    std::string text;
    if (chosen == 0) {
        text = strengthDetail(prefs().getInt(pref::CHESS_STR, defaultLevel));
    } else {
        // An engine that is not in the list, or not yet, goes by the name stored when it was
        // chosen.
        const std::string name = chosen > 0 ? _entries[static_cast<std::size_t>(chosen)].name
                                            : prefs().getString(pref::OUTSIDE_ENGINE_NAME);
        text = fill(tr("%1 plays: its strength is set under Opponent"), {uci::printable(name, 24)});
    }
    // update calls this every frame, so a redraw is asked for only when the text differs.
    if (_levelNote->text != text) {
        _levelNote->text = text;
        engine().requestRedraw();
    }
}

void EngineChooser::_say(const std::string& text) {
    if (notice) {
        notice->text = text;
    }
}

void EngineChooser::_show() {
    const int chosen = _chosenIndex();
    for (int i = 0; i < ROWS; ++i) {
        platform::Button* row = rows[i];
        if (!row) {
            continue;
        }
        // Rows past the end of the list are hidden: with 12 entries and an offset of 10, only the
        // first two rows show.
        const int index = _offset + i;
        const bool used = index < static_cast<int>(_entries.size());
        row->gameObject().setActive(used);
        if (used) {
            row->label = _entries[static_cast<std::size_t>(index)].name;
            row->color = index == chosen ? palette::ACCENT : palette::BUTTON;
        }
    }
    if (moreButton) {
        moreButton->gameObject().setActive(static_cast<int>(_entries.size()) > ROWS);
    }
    std::string name = tr("Korvane");
    std::string strength;
    if (chosen > 0) {
        const Entry& entry = _entries[static_cast<std::size_t>(chosen)];
        name               = entry.name;
        const int value    = prefs().getInt(pref::OUTSIDE_ENGINE_STRENGTH, -1);
        // The same test as in stepStrength, so the label and the buttons agree on what full
        // strength is.
        const bool full    = value < entry.strength.min || value > entry.strength.max;
        switch (entry.strength.kind) {
        case uci::StrengthRange::Kind::None:
            strength = tr("This engine has no strength setting");
            break;
        case uci::StrengthRange::Kind::Elo:
            strength = full ? std::string(tr("Full strength"))
                            : fill(tr("Rating %1"), {std::to_string(value)});
            break;
        case uci::StrengthRange::Kind::Skill:
            strength = full ? std::string(tr("Full strength"))
                            : fill(tr("Skill level %1"), {std::to_string(value)});
            break;
        }
    } else if (chosen < 0) {
        // The stored engine has not been found (yet): it keeps its stored name.
        name     = prefs().getString(pref::OUTSIDE_ENGINE_NAME);
        strength = tr("Looking for this engine…");
    } else {
        strength = tr("Strength is set on the menu");
    }
    if (strengthLabel) {
        strengthLabel->text = strength;
    }
    // Matches the cases in which stepStrength does something: an outside engine that is in the
    // list and has a strength setting.
    const bool steps = chosen > 0
                       && _entries[static_cast<std::size_t>(chosen)].strength.kind
                              != uci::StrengthRange::Kind::None;
    for (platform::Button* step : strengthSteps) {
        if (step) {
            step->gameObject().setActive(steps);
        }
    }
    if (opponentButton) {
        opponentButton->label = fill(tr("Opponent: %1"), {uci::printable(name, 24)});
    }
}

EngineChooser& buildEngineChooser(kit::WidgetBuilder& b,
                                  platform::GameObject& difficultyPanel,
                                  platform::GameObject& owner) {
    // The component sits on owner, not on the panel, so hiding the panel does not switch off the
    // object that takes in probe results. The button callbacks below hold a reference to it, so it
    // must outlive them.
    auto& chooser = owner.addComponent<EngineChooser>();
    chooser.opponentButton =
        b.button(
             "OpponentButton", &difficultyPanel, {300, 141}, {260, 56}, "Opponent: Korvane",
             [&chooser] { chooser.open(); }, palette::BUTTON, 16)
            .getComponent<platform::Button>();

    platform::GameObject& layer =
        b.image("EnginePanel", nullptr, {640, 360}, {1280, 720}, "ui.white", palette::DIM, true);
    b.image("EngineBox", &layer, {0, 0}, {640, 640}, "ui.white", palette::PANEL);
    b.text("EngineHeading", &layer, {0, 280}, {600, 40}, "Computer opponent", 28);
    for (int i = 0; i < EngineChooser::ROWS; ++i) {
        // Rows are 54 apart and 46 high, at 220, 166, 112, 58 and 4, which leaves 8 between them.
        // The callback copies i, and chooseRow adds the page offset at the tap, so turning the
        // page needs no new callbacks.
        chooser.rows[i] =
            b.button(
                 "EngineRow" + std::to_string(i), &layer, {0, 220 - 54.0f * static_cast<float>(i)},
                 {560, 46}, "", [&chooser, i] { chooser.chooseRow(i); }, palette::BUTTON, 18)
                .getComponent<platform::Button>();
    }
    chooser.moreButton = b.button(
                              "EngineMore", &layer, {0, -52}, {160, 36}, "More",
                              [&chooser] { chooser.nextPage(); }, palette::BUTTON, 16)
                             .getComponent<platform::Button>();
    chooser.strengthSteps[0] = b.button(
                                    "EngineStrengthDown", &layer, {-250, -105}, {56, 44}, "-",
                                    [&chooser] { chooser.stepStrength(-1); }, palette::BUTTON, 28)
                                   .getComponent<platform::Button>();
    platform::GameObject& strength = b.text("EngineStrength", &layer, {0, -105}, {420, 30}, "", 20);
    strength.addComponent<kit::FitTextToWidth>().maxFontSize = 20;
    chooser.strengthLabel    = strength.getComponent<platform::Text>();
    chooser.strengthSteps[1] = b.button(
                                    "EngineStrengthUp", &layer, {250, -105}, {56, 44}, "+",
                                    [&chooser] { chooser.stepStrength(1); }, palette::BUTTON, 28)
                                   .getComponent<platform::Button>();
    // The change callback is empty because addTyped reads the text when the player presses the add
    // button. The 4096 equals PATH_LIMIT, so change both together.
    chooser.pathInput = b.inputField("EnginePath", &layer, {-70, -165}, {420, 44},
                                     "/path/to/engine", 4096, [](const std::string&) {})
                            .getComponent<platform::InputField>();
    b.button(
        "EngineAdd", &layer, {220, -165}, {140, 44}, "Add engine",
        [&chooser] { chooser.addTyped(); }, palette::BUTTON, 18);
    platform::GameObject& notice =
        b.text("EngineNotice", &layer, {0, -215}, {600, 28}, "", 18, palette::MUTED);
    notice.addComponent<kit::FitTextToWidth>().maxFontSize = 18;
    chooser.notice                                         = notice.getComponent<platform::Text>();
    b.button(
        "EngineDone", &layer, {0, -270}, {200, 48}, "Done", [&chooser] { chooser.close(); },
        palette::ACCENT, 20);
    // The panel starts hidden, until the opponent button calls open.
    layer.setActive(false);
    chooser.panel = &layer;
    return chooser;
}

}  // namespace korvane::menus
