/*
 * Writes scripted input straight into the headless backend's pending frame, so several calls made
 * before one step add up in that frame.
 */
#include "apps/korvane/headless_script_input.h"

#include "platform/headless.h"

namespace korvane::app {

void HeadlessScriptInput::movePointer(platform::Vec2 canvasPoint) {
    backend_.next.pointer = canvasPoint;
}

void HeadlessScriptInput::setButton(bool down) {
    // Held keeps the button's state, while pressed and released each note a change; this code sets
    // them and clears neither.
    backend_.next.pointerHeld                                             = down;
    (down ? backend_.next.pointerPressed : backend_.next.pointerReleased) = true;
}

void HeadlessScriptInput::setKey(platform::Key key, bool down) {
    auto i = static_cast<std::size_t>(key);
    backend_.next.keysHeld.set(i, down);
    (down ? backend_.next.keysPressed : backend_.next.keysReleased).set(i);
}

void HeadlessScriptInput::typeText(const std::string& utf8) {
    backend_.next.typedText += utf8;
}

bool HeadlessScriptInput::requestScreenshot(const std::string&) {
    return false;
}

}  // namespace korvane::app
