/*
 * Pairs a set of constant colours with a Builder that is bound to one scene. Two palette entries
 * also serve as defaults, for the colour of text and of buttons, so changing them alters every
 * call that names no colour. Handlers are taken by value and moved into the widgets, so whatever a
 * lambda captures by reference must live as long as the widget can call it.
 */
#pragma once
// Small helpers that build the menu's screen-space widgets: each makes one named object
// under a parent at a local pixel position, adds its UiRect and widget, and returns the
// object. Colours of the menu's look live here too, so every screen shares one palette.

#include "platform/math.h"
#include "platform/ui.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {
// Forward declarations are enough because the Builder handles both types by pointer and reference
// only; code that calls methods on a returned object needs the full header.
class GameObject;
class Scene;
}  // namespace platform

namespace korvane::menus::ui {

namespace palette {
// Components run from 0 to 1 in the order red, green, blue, alpha.
inline constexpr platform::Color background{0.08f, 0.10f, 0.15f, 1.0f};
inline constexpr platform::Color panel{0.15f, 0.18f, 0.25f, 0.96f};
inline constexpr platform::Color button{0.22f, 0.27f, 0.37f, 1.0f};
inline constexpr platform::Color accent{0.26f, 0.62f, 0.42f, 1.0f};
inline constexpr platform::Color warning{0.70f, 0.27f, 0.25f, 1.0f};
inline constexpr platform::Color text{0.96f, 0.96f, 0.98f, 1.0f};
inline constexpr platform::Color muted{0.66f, 0.70f, 0.78f, 1.0f};
// Black at 0.6 alpha: with ordinary blending, 40 percent of what lies beneath still shows through.
inline constexpr platform::Color dim{0.0f, 0.0f, 0.0f, 0.6f};
}  // namespace palette

// Holds nothing but the scene reference, so a Builder can be a short-lived local: the objects it
// made stay in the scene after it is gone.
class Builder {
public:
    explicit Builder(platform::Scene& scene) : _scene(scene) {}

    // A plain object (no widget) used to group others; it does not move them.
    platform::GameObject& group(std::string name, platform::GameObject* parent);
    // catchesPointer defaults to false, so a decorative picture does not take clicks meant for
    // widgets beneath it; pass true for a layer that has to block them.
    platform::GameObject& image(std::string name,
                                platform::GameObject* parent,
                                platform::Vec2 at,
                                platform::Vec2 size,
                                std::string_view picture,
                                platform::Color color,
                                bool catchesPointer = false);
    platform::GameObject& text(std::string name,
                               platform::GameObject* parent,
                               platform::Vec2 at,
                               platform::Vec2 size,
                               std::string_view content,
                               int fontSize,
                               platform::Color color     = palette::text,
                               platform::TextAlign align = platform::TextAlign::MiddleCenter);
    // The colour and font size come last so that an ordinary button can leave them out; giving a
    // font size means giving a colour too.
    platform::GameObject& button(std::string name,
                                 platform::GameObject* parent,
                                 platform::Vec2 at,
                                 platform::Vec2 size,
                                 std::string_view label,
                                 std::function<void()> onClick,
                                 platform::Color color = palette::button,
                                 int fontSize          = 26);
    platform::GameObject& toggle(std::string name,
                                 platform::GameObject* parent,
                                 platform::Vec2 at,
                                 platform::Vec2 size,
                                 std::string_view label,
                                 std::function<void(bool)> onChange);
    platform::GameObject& slider(std::string name,
                                 platform::GameObject* parent,
                                 platform::Vec2 at,
                                 platform::Vec2 size,
                                 float minValue,
                                 float maxValue,
                                 std::function<void(float)> onChange);
    platform::GameObject& inputField(std::string name,
                                     platform::GameObject* parent,
                                     platform::Vec2 at,
                                     platform::Vec2 size,
                                     std::string_view placeholder,
                                     int characterLimit,
                                     std::function<void(const std::string&)> onEndEdit);

private:
    // Private because an object with only a position and a UiRect is a half-built widget; the
    // public methods add the visible part.
    platform::GameObject&
    place(std::string name, platform::GameObject* parent, platform::Vec2 at, platform::Vec2 size);
    // A reference, not an owner: the scene must outlive the Builder.
    platform::Scene& _scene;
};

}  // namespace korvane::menus::ui
