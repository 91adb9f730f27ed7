#pragma once
// Input of one frame: pointer (mouse or first touch) in canvas pixels (see canvas.h:
// origin bottom-left, y up), the primary and the secondary button, keyboard keys, pointer
// motion and the scroll wheel, and the text typed. Backends fill an InputFrame each frame; the Engine turns it
// into the Input that components read.

#include "platform/math.h"

#include <bitset>
#include <cstddef>
#include <string>

namespace platform {

enum class Key : int {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    LeftControl,
    RightControl,
    LeftShift,
    RightShift,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    PageUp,
    PageDown,
    Count
};
inline constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(Key::Count);

enum class Axis {
    PointerX,
    PointerY,
    Scroll
};

// What a backend reports for one frame. pressed/released are edges seen during the
// frame, so a press and release inside one frame are both kept.
struct InputFrame {
    Vec2 pointer;
    bool pointerHeld     = false;
    bool pointerPressed  = false;
    bool pointerReleased = false;
    // The secondary (right) mouse button went down during the frame; touch has none.
    bool secondaryPressed = false;
    std::bitset<KEY_COUNT> keysHeld;
    std::bitset<KEY_COUNT> keysPressed;
    std::bitset<KEY_COUNT> keysReleased;
    float scroll = 0;       // wheel steps, positive away from the user
    std::string typedText;  // UTF-8 text typed this frame
    bool closeRequested = false;
    // The window was shown, exposed or resized: what is on screen must be drawn again.
    bool windowChanged = false;
    // The window is hidden, minimised or has no area: nothing can be seen.
    bool windowHidden = false;
};

class Input {
public:
    Vec2 pointerPosition() const { return _frame.pointer; }
    // The primary button or touch went down during this frame.
    bool pointerDown() const { return _frame.pointerPressed; }
    bool pointerHeld() const { return _frame.pointerHeld; }
    bool pointerUp() const { return _frame.pointerReleased; }
    // The secondary button went down during this frame.
    bool secondaryDown() const { return _frame.secondaryPressed; }
    // Pointer motion since the previous frame, in canvas pixels.
    Vec2 pointerDelta() const { return _delta; }
    bool keyHeld(Key k) const { return _frame.keysHeld.test(index(k)); }
    bool keyPressed(Key k) const { return _frame.keysPressed.test(index(k)); }
    bool keyReleased(Key k) const { return _frame.keysReleased.test(index(k)); }
    bool anyKeyPressed() const { return _frame.keysPressed.any(); }
    float scroll() const { return _frame.scroll; }
    // PointerX/PointerY: motion in pixels this frame; Scroll: wheel steps.
    float axis(Axis a) const;
    const std::string& typedText() const { return _frame.typedText; }
    // The application is in the background this frame (its window hidden or minimised).
    bool inBackground() const { return _frame.windowHidden; }
    // The current press began over a UI widget (so it is not a touch on the 3D scene).
    bool pressStartedOnUi() const { return _pressOnUi; }

    // Called by the Engine at the start of a frame.
    void beginFrame(InputFrame frame);
    void setPressStartedOnUi(bool on) { _pressOnUi = on; }

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    InputFrame _frame;
    Vec2 _delta;
    Vec2 _last;
    bool _hasLast   = false;
    bool _pressOnUi = false;
};

}  // namespace platform
