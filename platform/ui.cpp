/*
 * Gives widgets their canvas rectangles, their values and their reactions to input. Pointer, wheel
 * and typing events end in the same setters that other code can call. A value setter limits or
 * rejects its input, returns when nothing changed, and otherwise stores the value before running
 * the handlers, so a handler that reads the widget sees the new state. Slider values, drop-down
 * rows and scrollbar handles are derived from screenRect and so follow the object's position and
 * world scale.
 */
#include "platform/ui.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Because of the copy, a handler added during the calls first runs at the next change, and one
// removed still runs this time.
template <class T, class... A>
void notify(const std::vector<std::function<void(T)>>& handlers, A&&... args) {
    auto copy = handlers;  // a handler may change the list or destroy the widget
    for (auto& h : copy)
        if (h)
            h(args...);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Byte length of the first `chars` characters.
std::size_t utf8Prefix(const std::string& s, std::size_t chars) {
    // Stops at the lead byte after the last wanted character, never inside a sequence: two
    // characters of "aéb" give 3 bytes.
    std::size_t i = 0, n = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == chars)
                break;
            ++n;
        }
        ++i;
    }
    return i;
}
}  // namespace

// The position is the pivot's, so the corner lies pivot times size away: a 100 by 40 rect at (200,
// 100), scale 2 and pivot 0.5, gives (100, 60, 200, 80).
Rect UiRect::screenRect() const {
    Vec3 p  = gameObject().position();
    Vec3 s  = gameObject().lossyScale();
    float w = size.x * s.x;
    float h = size.y * s.y;
    return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

Rect UiWidget::screenRect() const {
    if (auto* r = gameObject().getComponent<UiRect>())
        return r->screenRect();
    Vec3 p = gameObject().position();
    return {p.x, p.y, 0, 0};
}

bool UiWidget::visible() const {
    if (!enabled() || destroyed() || !gameObject().activeInHierarchy())
        return false;
    Rect r            = screenRect();
    const Vec2 canvas = engine().canvasSize();
    // A widget without a UiRect has an empty rect and so is not visible.
    return r.w > 0 && r.h > 0 && r.overlaps({0, 0, canvas.x, canvas.y});
}

float Text::measuredWidth(std::string_view content, int size) const {
    return engine().backend().textWidth(content, size);
}

void Button::click() {
    if (!interactable || !enabled() || destroyed())
        return;
    auto copy = onClick;
    for (auto& h : copy)
        if (h)
            h();
}

void Toggle::setIsOn(bool on, bool doNotify) {
    if (_on == on)
        return;
    _on = on;
    if (doNotify)
        notify(onValueChanged, on);
}

void Slider::setValue(float v, bool doNotify) {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would slip through the clamp and, never being equal to itself, count as a change on each
    // call.
    if (!std::isfinite(v))
        v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::nearbyint(v);
    if (v == _value)
        return;
    _value = v;
    if (doNotify)
        notify(onValueChanged, v);
}

float Slider::valueAt(float screenX) const {
    Rect r  = screenRect();
    // With x = 100, w = 200 and a range of 0 to 10, screenX = 150 gives t = 0.25 and the value
    // 2.5.
    float t = r.w > 0 ? std::clamp((screenX - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
    return minValue + (maxValue - minValue) * t;
}

void Dropdown::setValue(int v, bool doNotify) {
    if (v < 0 || static_cast<std::size_t>(v) >= options.size() || v == _value)
        return;
    _value = v;
    if (doNotify)
        notify(onValueChanged, v);
}

Rect Dropdown::optionRect(int index) const {
    Rect r = screenRect();
    // Since y points up, rows go down by subtraction: for a box at y = 300 with height 40, row 0
    // is at 260 and row 2 at 180.
    return {r.x, r.y - static_cast<float>(index + 1) * r.h, r.w, r.h};
}

void InputField::setText(std::string text, bool doNotify) {
    // Cut before the comparison, so typing into a full field leaves the text equal and runs no
    // handler.
    if (characterLimit > 0 && utf8Length(text) > static_cast<std::size_t>(characterLimit))
        text.resize(utf8Prefix(text, static_cast<std::size_t>(characterLimit)));
    if (text == _text)
        return;
    _text = std::move(text);
    if (doNotify)
        notify(onValueChanged, _text);
}

void InputField::focus() {
    if (!interactable || !enabled() || destroyed())
        return;
    Engine& e = engine();
    // The other field's onEndEdit handlers run before this one takes the focus.
    if (auto* other = dynamic_cast<InputField*>(e.focusedWidget()); other && other != this)
        other->endEdit();
    _focused = true;
    e.setFocusedWidget(this);
}

void InputField::endEdit() {
    if (!_focused)
        return;
    // Cleared before the handlers run, so a nested endEdit returns at once and onEndEdit is not
    // run twice.
    _focused = false;
    if (engine().focusedWidget() == this)
        engine().setFocusedWidget(nullptr);
    notify(onEndEdit, _text);
}

void Scrollbar::setValue(float v, bool doNotify) {
    if (!std::isfinite(v))
        v = 0;
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == _value)
        return;
    _value = v;
    if (doNotify)
        notify(onValueChanged, v);
}

Rect Scrollbar::handleRect() const {
    Rect r      = screenRect();
    float share = std::clamp(size, 0.05f, 1.0f);
    if (vertical) {
        // A track of height 200 with size 0.2 has a handle of 40, which travels 160; value 0.5
        // puts it 80 above the bottom.
        float h = r.h * share;
        return {r.x, r.y + _value * (r.h - h), r.w, h};
    }
    float w = r.w * share;
    return {r.x + _value * (r.w - w), r.y, w, r.h};
}

// --- pointer and keyboard -------------------------------------------------------------------

void Toggle::onPointerClick() {
    if (interactable)
        setIsOn(!isOn());
}

void Slider::onPointerDrag(Vec2 p) {
    if (interactable)
        setValue(valueAt(p.x));
}

void Dropdown::onPointerClick() {
    if (interactable)
        setExpanded(true);
}

// An open list closes on any press; a press on a row also chooses it.
bool Dropdown::takePressFirst(Vec2 p) {
    if (!expanded())
        return false;
    // Closed before a row is chosen, so the handlers run by setValue find the list closed.
    setExpanded(false);
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (optionRect(i).contains(p))
            setValue(i);
    return true;
}

// Typed text is appended, Backspace removes the last character (a whole UTF-8 sequence),
// Enter ends editing.
void InputField::onTyping(const Input& input) {
    if (!focused())
        return;
    std::string edited = text();
    bool changed       = false;
    if (!input.typedText().empty()) {
        edited += input.typedText();
        changed = true;
    }
    // Applied after the frame's typed text, so typing "ab" with Backspace in one frame adds just
    // "a".
    if (input.keyPressed(Key::Backspace) && !edited.empty()) {
        std::size_t cut = edited.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(edited[cut]) & 0xC0) == 0x80)
            --cut;
        edited.resize(cut);
        changed = true;
    }
    if (changed)
        setText(edited);
    // Comes after setText so that onEndEdit receives this frame's typing too.
    if (input.keyPressed(Key::Enter))
        endEdit();
}

// The handle follows the pointer, centred on it.
void Scrollbar::onPointerDrag(Vec2 p) {
    if (!interactable)
        return;
    // Inverts handleRect: on a track of 200 with a handle of 40, a pointer 100 above the bottom
    // gives (100 - 20) / 160 = 0.5. A handle that fills the track has no travel to divide by, so
    // the value stays.
    Rect r = screenRect();
    Rect h = handleRect();
    if (vertical && r.h > h.h)
        setValue((p.y - r.y - h.h * 0.5f) / (r.h - h.h));
    else if (!vertical && r.w > h.w)
        setValue((p.x - r.x - h.w * 0.5f) / (r.w - h.w));
}

bool Scrollbar::onScroll(float steps) {
    if (!interactable)
        return false;
    // At either end the clamp leaves the value as it is, yet the scroll still counts as taken.
    setValue(value() + steps * 0.1f);
    return true;
}

}  // namespace platform
