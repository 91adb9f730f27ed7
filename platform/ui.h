#pragma once
// Screen-space UI in canvas pixels (see canvas.h: origin bottom-left, y up). An object is a
// UI element when it has a UiRect: its world x, y are the pixel position of the pivot and
// its world scale multiplies the size. Widgets are drawn in hierarchy order (later on
// top); events go to the topmost enabled widget under the pointer whose raycastTarget is
// set. Hit-testing and events live in the engine, drawing in the backend.

#include "platform/component.h"
#include "platform/math.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UiRect : public Component {
public:
    Vec2 size{100, 40};
    Vec2 pivot{0.5f, 0.5f};  // 0,0 bottom-left .. 1,1 top-right
    Rect screenRect() const;
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Input;

// What a backend draws for a widget.
enum class UiKind {
    Text,
    Image,
    Button,
    Toggle,
    Slider,
    Dropdown,
    InputField,
    Scrollbar
};

// A widget answers the pointer and the keyboard itself: the engine finds the widget an
// event belongs to and hands it on, and each kind does what it does with it.
class UiWidget : public Component {
public:
    bool raycastTarget = true;
    // The UiRect of this object, or an empty rect at the object's position.
    Rect screenRect() const;
    // On an active object, enabled, and overlapping the canvas.
    bool visible() const;
    // What the backend draws for it; none for a widget of no drawn kind.
    virtual std::optional<UiKind> uiKind() const { return std::nullopt; }

    // The primary press began on this widget at canvas point `p`.
    virtual void onPointerDown(Vec2 p) { (void)p; }
    // The press that began on this widget goes on, the pointer now at `p`.
    virtual void onPointerDrag(Vec2 p) { (void)p; }
    // The press that began on this widget ended inside it.
    virtual void onPointerClick() {}
    // The scroll wheel turned `steps` over this widget; false when it does not scroll.
    virtual bool onScroll(float steps) {
        (void)steps;
        return false;
    }
    // A widget with an open list takes the next press wherever it lands (true); false
    // when it has nothing open.
    virtual bool takePressFirst(Vec2 p) {
        (void)p;
        return false;
    }
    // The frame's typing, for the widget that holds keyboard focus.
    virtual void onTyping(const Input& input) { (void)input; }
    // A press elsewhere took the keyboard focus away.
    virtual void onFocusLost() {}
};

class Text : public UiWidget {
public:
    std::optional<UiKind> uiKind() const override { return UiKind::Text; }
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 24;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::MiddleCenter;
    // The width `text` would take on one line at `size`, as the scene's backend draws it.
    float measuredWidth(std::string_view text, int size) const;
};

// An image by name ("ui.white" or a name the content provider knows) tinted by color.
class Image : public UiWidget {
public:
    std::optional<UiKind> uiKind() const override { return UiKind::Image; }
    std::string image = "ui.white";
    Color color{1, 1, 1, 1};
};

class Button : public UiWidget {
public:
    std::optional<UiKind> uiKind() const override { return UiKind::Button; }
    void onPointerClick() override { click(); }
    bool interactable = true;
    std::string label;
    int fontSize = 24;
    Color color{0.25f, 0.25f, 0.3f, 1};
    Color labelColor{1, 1, 1, 1};
    std::vector<std::function<void()>> onClick;
    void addOnClick(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    // Runs the click handlers when interactable (used by events and scripted clicks).
    void click();
};

class Toggle : public UiWidget {
public:
    // The switch of a toggle `height` high: its height (at most 28) and width, and the gap
    // before the label, which has the rest of the toggle's width.
    static float switchHeight(float height) { return height < 28.0f ? height : 28.0f; }
    static float switchWidth(float height) { return switchHeight(height) * 1.9f; }
    static constexpr float LABEL_GAP = 14.0f;
    static float labelRoom(float width, float height) {
        const float room = width - switchWidth(height) - LABEL_GAP;
        return room > 0 ? room : 0;
    }

    std::optional<UiKind> uiKind() const override { return UiKind::Toggle; }
    void onPointerClick() override;
    bool interactable = true;
    std::string label;
    int fontSize = 22;
    bool isOn() const { return _on; }
    // Sets the state; the handlers run when it changed and `notify` is set.
    void setIsOn(bool on, bool notify = true);
    std::vector<std::function<void(bool)>> onValueChanged;

private:
    bool _on = false;
};

class Slider : public UiWidget {
public:
    std::optional<UiKind> uiKind() const override { return UiKind::Slider; }
    void onPointerDown(Vec2 p) override { onPointerDrag(p); }
    void onPointerDrag(Vec2 p) override;
    bool interactable = true;
    float minValue    = 0;
    float maxValue    = 1;
    bool wholeNumbers = false;
    float value() const { return _value; }
    // Clamped to the range (and rounded for whole numbers); handlers run on a change.
    void setValue(float v, bool notify = true);
    // Value at a canvas x inside the slider's rect.
    float valueAt(float screenX) const;
    std::vector<std::function<void(float)>> onValueChanged;

private:
    float _value = 0;
};

// A closed drop-down shows the chosen option; a click opens the list below it, whose
// rows are optionRect(i); a click on a row chooses it, anywhere else closes the list.
class Dropdown : public UiWidget {
public:
    std::optional<UiKind> uiKind() const override { return UiKind::Dropdown; }
    void onPointerClick() override;
    bool takePressFirst(Vec2 p) override;
    bool interactable = true;
    std::vector<std::string> options;
    int fontSize = 22;
    int value() const { return _value; }
    // Out-of-range values are ignored; handlers run on a change.
    void setValue(int v, bool notify = true);
    bool expanded() const { return _expanded; }
    void setExpanded(bool on) { _expanded = on; }
    Rect optionRect(int index) const;
    std::vector<std::function<void(int)>> onValueChanged;

private:
    int _value     = 0;
    bool _expanded = false;
};

// A click focuses the field; typed text is appended while focused, Backspace removes the
// last character, Enter or a click elsewhere ends editing (onEndEdit with the text).
class InputField : public UiWidget {
public:
    std::optional<UiKind> uiKind() const override { return UiKind::InputField; }
    void onPointerClick() override { focus(); }
    void onTyping(const Input& input) override;
    void onFocusLost() override { endEdit(); }
    bool interactable = true;
    std::string placeholder;
    int fontSize       = 24;
    int characterLimit = 0;  // 0: no limit (in characters)
    // A secret (a password): the backend draws a dot for each character, never the text.
    bool masked = false;
    const std::string& text() const { return _text; }
    void setText(std::string text, bool notify = true);
    bool focused() const { return _focused; }
    void focus();
    void endEdit();
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

private:
    std::string _text;
    bool _focused = false;
};

// Value 0..1 (0 at the bottom for a vertical bar); `size` is the handle's share of the
// track. Dragging or the scroll wheel over it moves the value.
class Scrollbar : public UiWidget {
public:
    std::optional<UiKind> uiKind() const override { return UiKind::Scrollbar; }
    void onPointerDown(Vec2 p) override { onPointerDrag(p); }
    void onPointerDrag(Vec2 p) override;
    bool onScroll(float steps) override;
    bool interactable = true;
    bool vertical     = true;
    float size        = 0.2f;
    float value() const { return _value; }
    void setValue(float v, bool notify = true);
    Rect handleRect() const;
    std::vector<std::function<void(float)>> onValueChanged;

private:
    float _value = 0;
};

}  // namespace platform
