/*
 * Turns a text script into a list of commands and plays them into the game frame by frame.
 * parseScript keeps either the whole list or one error. beforeFrame has to run before each engine
 * step: it first lets go of what the previous frame pressed, then runs commands until one uses up
 * the frame's input or has to wait. Commands share one wait state, which runCommand resets when a
 * fresh command begins, and the snapshot that markInput takes just before input, from which
 * wait-engine tells whether the computer has replied. The first failure ends the script for good.
 */
#include "apps/korvane/script_runner.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace korvane::app {

namespace {

using platform::Key;

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // tolower is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the step through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Accepts the word only as a whole, so "12x" is refused, and leaves `out` untouched on failure.
// from_chars also reads "nan", which would pass both range comparisons, so isfinite has to catch
// it.
bool toFloat(const std::string& s, float low, float high, float& out) {
    float v        = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v) || v < low
        || v > high) {
        return false;
    }
    out = v;
    return true;
}

// Same contract as toFloat for whole numbers; a value too large for long comes back as an error
// code and is refused too.
bool toLong(const std::string& s, long low, long high, long& out) {
    long v         = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || v < low || v > high) {
        return false;
    }
    out = v;
    return true;
}

// Expects lower case, so callers pass the word through lowered first. An empty string fails the
// size test, which is how a wrong argument count ends in the same error as a bad square.
bool isSquareName(std::string_view s) {
    return s.size() == 2 && s[0] >= 'a' && s[0] <= 'h' && s[1] >= '1' && s[1] <= '8';
}

// Limits of the waits in game seconds. Game time never runs ahead of the wall clock (a
// slow frame counts at most 0.1 s), so on a slow machine they only get longer.
constexpr double engineAnswerLimit = 180;
// Counted from the frame in which wait-engine notices the reply, not from the reply itself.
constexpr double settleSeconds     = 1.0;

}  // namespace

// Letters, digits and function keys are found by offset, so Key has to keep A to Z, Num0 to Num9
// and F1 to F12 consecutive and in order. Case does not matter; an empty or unknown name gives
// nullopt.
std::optional<Key> keyFromName(std::string_view raw) {
    std::string n = lowered(raw);
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
        return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    }
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
    }
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        long f = 0;
        // "f12" leaves "12", which becomes F1 + 11. "f13" is out of range and falls through to the
        // table, where nothing matches. A lone "f" was already taken as the letter.
        if (toLong(n.substr(1), 1, 12, f)) {
            return static_cast<Key>(static_cast<int>(Key::F1) + static_cast<int>(f - 1));
        }
    }
    static const std::pair<const char*, Key> named[] = {
        {"space", Key::Space},
        {"enter", Key::Enter},
        {"return", Key::Enter},
        {"escape", Key::Escape},
        {"esc", Key::Escape},
        {"backspace", Key::Backspace},
        {"tab", Key::Tab},
        {"delete", Key::Delete},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
        {"home", Key::Home},
        {"end", Key::End},
        {"pageup", Key::PageUp},
        {"pagedown", Key::PageDown},
        {"ctrl", Key::LeftControl},
        {"control", Key::LeftControl},
        {"shift", Key::LeftShift},
        {"alt", Key::LeftAlt},
    };
    for (const auto& [name, key] : named) {
        if (n == name) {
            return key;
        }
    }
    return std::nullopt;
}

// Stops at the first bad line. Verbs and square names are matched without regard to case, while
// object names, paths, labels and typed text keep theirs.
ParsedScript parseScript(std::string_view text) {
    ParsedScript out;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are dropped, so the number in an error is the
        // line's place in the script.
        ++lineNo;
        // The cut is made before the line is split into words, so no argument, not even text for
        // `type`, can contain a '#'.
        if (auto hash = raw.find('#'); hash != std::string::npos) {
            raw.erase(hash);
        }
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) {
            w.push_back(s);
        }
        if (w.empty()) {
            continue;
        }
        ScriptCommand c;
        c.line                 = lineNo;
        const std::string verb = lowered(w[0]);
        // Drops the commands collected so far, so a script with an error never comes back half
        // usable; the caller tells the cases apart by whether `error` is empty.
        auto bad               = [&](const std::string& why) {
            out.commands.clear();
            out.error = "line " + std::to_string(lineNo) + ": " + why;
            return out;
        };
        // w[0] is the verb, so n arguments make n + 1 words.
        auto argCount = [&](std::size_t n) { return w.size() == n + 1; };
        if (verb == "click") {
            if (!argCount(2) || !toFloat(w[1], -1e5f, 1e5f, c.x)
                || !toFloat(w[2], -1e5f, 1e5f, c.y)) {
                return bad("click needs X and Y in canvas pixels");
            }
            c.kind = ScriptCommand::Kind::Click;
        } else if (verb == "press") {
            if (!argCount(1)) {
                return bad("press needs the name of a button's object");
            }
            c.kind = ScriptCommand::Kind::Press;
            c.name = w[1];
        } else if (verb == "wait-for") {
            // The time limit when none is given; toFloat overwrites it only when a third word
            // parses.
            c.seconds = 10;
            if ((w.size() != 2 && w.size() != 3)
                || (w.size() == 3 && !toFloat(w[2], 0, 3600, c.seconds))) {
                return bad("wait-for needs a button's object name and an optional time in seconds");
            }
            c.kind = ScriptCommand::Kind::WaitFor;
            c.name = w[1];
        } else if (verb == "click-square") {
            std::string sq = argCount(1) ? lowered(w[1]) : "";
            if (!isSquareName(sq)) {
                return bad("click-square needs a square such as e2");
            }
            c.kind = ScriptCommand::Kind::ClickSquare;
            c.name = sq;
        } else if (verb == "hold-square" || verb == "move-to-square") {
            std::string sq = argCount(1) ? lowered(w[1]) : "";
            if (!isSquareName(sq)) {
                return bad(verb + " needs a square such as e2");
            }
            c.kind = verb == "hold-square" ? ScriptCommand::Kind::HoldSquare
                                           : ScriptCommand::Kind::MoveToSquare;
            c.name = sq;
        } else if (verb == "release") {
            if (!argCount(0)) {
                return bad("release takes no argument");
            }
            c.kind = ScriptCommand::Kind::Release;
        } else if (verb == "locate-square") {
            std::string sq = argCount(1) ? lowered(w[1]) : "";
            if (!isSquareName(sq)) {
                return bad("locate-square needs a square such as e2");
            }
            c.kind = ScriptCommand::Kind::LocateSquare;
            c.name = sq;
        } else if (verb == "print-text") {
            if (!argCount(1)) {
                return bad("print-text needs the name of a text's object");
            }
            c.kind = ScriptCommand::Kind::PrintText;
            c.name = w[1];
        } else if (verb == "key") {
            if (!argCount(1)) {
                return bad("key needs a key such as ctrl+c");
            }
            std::string combo = w[1];
            std::size_t start = 0;
            // "ctrl+c" gives "ctrl" from 0 to 4, then "c" from 5 to the end. The bound is <= so
            // that "ctrl+" still looks at the empty part after the plus and is refused as an
            // unknown key, rather than passing as ctrl alone.
            while (start <= combo.size()) {
                std::size_t plus = combo.find('+', start);
                std::string part = combo.substr(start, plus == std::string::npos ? std::string::npos
                                                                                 : plus - start);
                auto k           = keyFromName(part);
                if (!k) {
                    return bad("unknown key '" + part + "'");
                }
                c.keys.push_back(*k);
                if (plus == std::string::npos) {
                    break;
                }
                start = plus + 1;
            }
            c.kind = ScriptCommand::Kind::Key;
        } else if (verb == "type") {
            if (w.size() < 2) {
                return bad("type needs the text to type");
            }
            // The words are joined again with single spaces, so runs of blanks or tabs in the
            // script line shrink to one space.
            for (std::size_t k = 1; k < w.size(); ++k) {
                c.name += (k > 1 ? " " : "") + w[k];
            }
            c.kind = ScriptCommand::Kind::Type;
        } else if (verb == "wait-frames") {
            if (!argCount(1) || !toLong(w[1], 0, 10'000'000, c.count)) {
                return bad("wait-frames needs a frame count");
            }
            c.kind = ScriptCommand::Kind::WaitFrames;
        } else if (verb == "wait-seconds") {
            if (!argCount(1) || !toFloat(w[1], 0, 3600, c.seconds)) {
                return bad("wait-seconds needs a time in seconds");
            }
            c.kind = ScriptCommand::Kind::WaitSeconds;
        } else if (verb == "wait-engine") {
            if (!argCount(0)) {
                return bad("wait-engine takes no argument");
            }
            c.kind = ScriptCommand::Kind::WaitEngine;
        } else if (verb == "screenshot") {
            if (!argCount(1)) {
                return bad("screenshot needs one file path (without spaces)");
            }
            c.kind = ScriptCommand::Kind::Screenshot;
            c.name = w[1];
        } else if (verb == "mark") {
            if (!argCount(1)) {
                return bad("mark needs a label");
            }
            c.kind = ScriptCommand::Kind::Mark;
            c.name = w[1];
        } else if (verb == "quit") {
            if (!argCount(0)) {
                return bad("quit takes no argument");
            }
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return bad("unknown command '" + w[0] + "'");
        }
        out.commands.push_back(std::move(c));
    }
    return out;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptInput& input)
    : commands_(std::move(commands)), input_(input) {}

// Always returns false, so runCommand can write `return fail(...)`. That false only means no input
// was used; what marks the failure is the text in failure_, which beforeFrame checks after each
// command.
bool ScriptRunner::fail(const ScriptCommand& c, const std::string& why) {
    failure_ = "script line " + std::to_string(c.line) + ": " + why;
    return false;
}

// Presses only. The button goes up in the next beforeFrame, so the game gets one step with it held
// down. The pointer moves first so that the press lands at p.
void ScriptRunner::click(platform::Vec2 p) {
    input_.movePointer(p);
    input_.setButton(true);
    releasePending_ = true;
}

// Has to run before the input is sent: wait-engine counts as a reply only what differs from this
// snapshot, and a move made by the last input must not already be part of it. Clearing
// engineSeenThinking_ makes the next wait look for a new log line.
void ScriptRunner::markInput(platform::Engine& engine) {
    savedGameAtInput_ =
        engine.prefs().getString(korvane::pref::SAVED_GAME_LIST, korvane::pref::SAVED_GAME_NONE);
    logLinesAtInput_    = engine.records().logLines.size();
    engineSeenThinking_ = false;
}

ScriptRunner::Status ScriptRunner::beforeFrame(platform::Engine& engine) {
    if (!failure_.empty()) {
        return Status::Failed;
    }
    // Letting go takes a frame of its own, so the next command starts one frame later and its
    // input never mixes with the release. A click as the last command therefore gives Running
    // twice, and Finished only on the third call.
    if (releasePending_ || !keysToRelease_.empty()) {
        if (releasePending_) {
            input_.setButton(false);
            releasePending_ = false;
        }
        // Released in the reverse of the order pressed: for ctrl+c the c goes up first, while ctrl
        // is still held.
        for (auto it = keysToRelease_.rbegin(); it != keysToRelease_.rend(); ++it) {
            input_.setKey(*it, false);
        }
        keysToRelease_.clear();
        return Status::Running;
    }
    // Commands that use no input, such as mark or print-text, run one after another within the
    // same frame.
    while (next_ < commands_.size()) {
        // The reference stays valid across ++next_ because the list itself does not change while
        // the script runs.
        const ScriptCommand& c = commands_[next_];
        bool consumed          = runCommand(engine, c);
        // Checked before waiting_ and next_, since a failed command returns the same false as one
        // that merely used no input.
        if (!failure_.empty()) {
            return Status::Failed;
        }
        // next_ stays put, so the next frame calls runCommand again with the same command.
        if (waiting_) {
            return Status::Running;
        }
        ++next_;
        // Ends the script at once; commands after a quit are not run.
        if (c.kind == ScriptCommand::Kind::Quit) {
            return Status::Finished;
        }
        if (consumed) {
            return Status::Running;
        }
    }
    return Status::Finished;
}

// Tells the frame loop how long it may sleep without holding up the script; 0 asks for the next
// frame right away.
double ScriptRunner::secondsItMayWait(platform::Engine& engine, double longest) const {
    if (!failure_.empty() || next_ >= commands_.size()) {
        return longest;
    }
    if (!waiting_ || releasePending_ || !keysToRelease_.empty()) {
        return 0;
    }
    const ScriptCommand& c = commands_[next_];
    const double now       = engine.time().time();
    switch (c.kind) {
    case ScriptCommand::Kind::WaitSeconds:
        // With 5 s asked for and 2 s gone, 3 s remain, cut down to `longest`. The lower bound
        // covers a wait that is already over.
        return std::clamp(c.seconds - (now - waitStart_), 0.0, longest);
    case ScriptCommand::Kind::WaitEngine:
        // Before a reply is noticed there is no known end, so the script looks again every 0.1 s;
        // afterwards it sleeps out the rest of the settling time.
        return std::clamp(settleUntil_ >= 0 ? settleUntil_ - now : 0.1, 0.0, longest);
    default:
        // wait-frames and wait-for count frames, so sleeping between them would stretch the wait.
        return 0;
    }
}

// Where the main camera shows a square: the square's own object when the scene names one
// after it, otherwise the standard layout (a1 at x -3.5, z +3.5), seen a little above
// the board. Fails the script when
// there is no camera or the square is off screen.
std::optional<platform::Vec2> ScriptRunner::squarePoint(platform::Engine& engine,
                                                        const ScriptCommand& c) {
    platform::Scene* scene   = engine.scene();
    platform::Camera* camera = scene ? scene->mainCamera() : nullptr;
    if (!camera) {
        fail(c, "no camera shows a board for square " + c.name);
        return std::nullopt;
    }
    // For e2 the file gives -3.5 + 4 = 0.5 and the rank 3.5 - 1 = 2.5. The arithmetic relies on
    // parseScript having let through only a1 to h8.
    platform::Vec3 at{-3.5f + static_cast<float>(c.name[0] - 'a'), 0,
                      3.5f - static_cast<float>(c.name[1] - '1')};
    if (platform::GameObject* square = scene->find(c.name)) {
        at = square->position();
    }
    // Aim a little above the square, where a player clicks on a piece standing there: a
    // tall piece on the square in front then does not catch the click.
    at.y += 0.35f;
    auto p                      = camera->worldToScreenPoint(at);
    const platform::Vec2 canvas = scene->engine().canvasSize();
    if (!p || p->x < 0 || p->y < 0 || p->x > canvas.x || p->y > canvas.y) {
        fail(c, "square " + c.name + " is not on screen");
        return std::nullopt;
    }
    return p;
}

// Runs or continues one command; true when it used up this frame's input.
bool ScriptRunner::runCommand(platform::Engine& engine, const ScriptCommand& c) {
    using Kind             = ScriptCommand::Kind;
    platform::Scene* scene = engine.scene();
    const double now       = engine.time().time();
    // waiting_ is still set when a command is being continued, so its start time and counters
    // survive from frame to frame and are reset only for a fresh command.
    if (!waiting_) {
        waitStart_    = now;
        settleUntil_  = -1;
        stableFrames_ = 0;
    }
    switch (c.kind) {
    case Kind::Click:
        markInput(engine);
        click({c.x, c.y});
        return true;
    case Kind::Press: {
        // Asks only that the button is visible; a locked or still sliding one is clicked all the
        // same, so a script puts wait-for in front when that matters.
        platform::Button* b = scene ? scene->findVisibleButton(c.name) : nullptr;
        if (!b) {
            return fail(c, "press: no visible button named '" + c.name + "'");
        }
        markInput(engine);
        click(b->screenRect().center());
        return true;
    }
    case Kind::WaitFor: {
        platform::Button* b = scene ? scene->findVisibleButton(c.name) : nullptr;
        // Pressable: on screen, unlocked, and no longer sliding.
        bool ready = false;
        if (b && b->interactable) {
            platform::Rect r = b->screenRect();
            // Counts looks in a row with an unchanged rectangle. A button first seen at a new
            // place needs four: 0, 1, 2, then 3. Any movement starts the count again.
            stableFrames_    = r == lastRect_ ? stableFrames_ + 1 : 0;
            lastRect_        = r;
            ready            = stableFrames_ >= 3;
        } else {
            stableFrames_ = 0;
        }
        waiting_ = !ready;
        // Tested only while not ready, so a button that becomes pressable in the very frame the
        // time runs out still passes.
        if (waiting_ && now - waitStart_ > c.seconds) {
            waiting_ = false;
            return fail(c, "wait-for: button '" + c.name + "' did not become pressable");
        }
        return false;
    }
    case Kind::ClickSquare: {
        auto p = squarePoint(engine, c);
        if (!p) {
            return false;
        }
        markInput(engine);
        click(*p);
        return true;
    }
    case Kind::HoldSquare:
    case Kind::MoveToSquare: {
        auto p = squarePoint(engine, c);
        if (!p) {
            return false;
        }
        markInput(engine);
        input_.movePointer(*p);
        // Unlike click, this leaves releasePending_ alone: the button stays down over later
        // frames, so hold-square, move-to-square and release together make a drag.
        if (c.kind == Kind::HoldSquare) {
            input_.setButton(true);
        }
        return true;
    }
    case Kind::Release:
        markInput(engine);
        input_.setButton(false);
        return true;
    case Kind::LocateSquare: {
        // An off-screen square or a missing camera has already failed the script inside
        // squarePoint, so nothing is printed then.
        if (auto p = squarePoint(engine, c)) {
            std::printf("square %s at %.1f %.1f\n", c.name.c_str(), static_cast<double>(p->x),
                        static_cast<double>(p->y));
            // Piped output is buffered; flushing lets a program reading it see the line while the
            // game is still running.
            std::fflush(stdout);
        }
        return false;
    }
    case Kind::PrintText: {
        // "text NAME at X Y W H: TEXT" for a text in view, "text NAME hidden" otherwise.
        platform::GameObject* object =
            engine.scene() ? engine.scene()->findIncludingInactive(c.name) : nullptr;
        // A missing object, one without a text and a text out of view all print as hidden; none of
        // them fails the script.
        const auto* text = object ? object->getComponent<platform::Text>() : nullptr;
        if (text && text->visible()) {
            const platform::Rect r = text->screenRect();
            std::printf("text %s at %.1f %.1f %.1f %.1f: %s\n", c.name.c_str(),
                        static_cast<double>(r.x), static_cast<double>(r.y),
                        static_cast<double>(r.w), static_cast<double>(r.h), text->text.c_str());
        } else {
            std::printf("text %s hidden\n", c.name.c_str());
        }
        std::fflush(stdout);
        return false;
    }
    case Kind::Key:
        markInput(engine);
        for (platform::Key k : c.keys) {
            input_.setKey(k, true);
        }
        keysToRelease_ = c.keys;
        return true;
    case Kind::Type:
        markInput(engine);
        input_.typeText(c.name);
        return true;
    case Kind::WaitFrames:
        if (!waiting_) {
            framesLeft_ = c.count;
        }
        // Tests the old value, then counts down: a count of 2 waits at 2 and at 1 and goes on at
        // 0, so two frames pass. A count of 0 does not wait at all.
        waiting_ = framesLeft_-- > 0;
        return false;
    case Kind::WaitSeconds:
        // Game time, not wall time. In the first call both times are equal, so a wait of 0 s is
        // over at once.
        waiting_ = now - waitStart_ < c.seconds;
        return false;
    case Kind::WaitEngine: {
        // Looks for the reply only until one is found; from then on settleUntil_ holds the end of
        // the wait and is not moved again.
        if (settleUntil_ < 0) {
            const auto& log = engine.records().logLines;
            for (std::size_t i = logLinesAtInput_; !engineSeenThinking_ && i < log.size(); ++i) {
                if (log[i].find("engine making move") != std::string::npos) {
                    engineSeenThinking_ = true;
                    // Taken when this scan finds the line, so only sounds recorded after that
                    // point count as the computer's move.
                    soundsAtThinking_   = engine.records().sounds.size();
                }
            }
            std::string saved = engine.prefs().getString(korvane::pref::SAVED_GAME_LIST,
                                                         korvane::pref::SAVED_GAME_NONE);
            // Either sign is enough: a saved game that differs from the snapshot and is not one of
            // the two blank values, or a sound after the computer began to think.
            bool savedChanged = saved != savedGameAtInput_
                                && saved != korvane::pref::SAVED_GAME_NONE && saved != " ";
            bool moveHeard =
                engineSeenThinking_ && engine.records().sounds.size() > soundsAtThinking_;
            if (savedChanged || moveHeard) {
                // Let the reply's animation finish before the next command.
                settleUntil_ = now + settleSeconds;
            }
        }
        waiting_ = settleUntil_ < 0 || now < settleUntil_;
        // Applies only while no reply has been noticed, so the settling time cannot run into the
        // limit.
        if (waiting_ && settleUntil_ < 0 && now - waitStart_ > engineAnswerLimit) {
            waiting_ = false;
            // Say which side of the wait stalled: a move that never took leaves the
            // computer unasked; a starved or stuck search leaves it thinking.
            return fail(c, std::string("wait-engine: the computer did not answer within ")
                               + std::to_string(static_cast<int>(engineAnswerLimit)) + " s"
                               + (engineSeenThinking_
                                      ? " (it was asked to move and is still thinking)"
                                      : " (it was not asked to move after the last input:"
                                        " did that move take?)"));
        }
        return false;
    }
    case Kind::Screenshot:
        if (input_.requestScreenshot(c.name)) {
            screenshots_.push_back(c.name);
            // The frame that takes the picture is drawn before the next command runs, so
            // a key or a press right after it never lands in the picture.
            return true;
        }
        // Without a window the picture is skipped with a note and the script goes on in the same
        // frame, so one script serves both kinds of run.
        std::fprintf(stderr, "korvane: screenshot %s skipped: nothing is drawn\n", c.name.c_str());
        return false;
    case Kind::Mark:
        // main sets the callback only with --stats; otherwise a mark does nothing.
        if (onMark) {
            onMark(c.name);
        }
        return false;
    case Kind::Quit:
        engine.app().quit();
        return false;
    }
    return false;
}

}  // namespace korvane::app
