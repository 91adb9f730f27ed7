#pragma once
// Builds screen-space widgets for both scenes: each call makes one named object under a
// parent at a local pixel position, adds its UiRect and widget, and returns the object.
// A scene gives the builder its look once (the pivot its positions refer to, its text and
// button colours, its button font), so its calls name only what differs.

#include "platform/math.h"
#include "platform/ui.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace korvane::kit {

struct WidgetStyle {
    // The point of a widget's rect its position names (0,0 bottom-left .. 1,1 top-right).
    platform::Vec2 pivot{0.5f, 0.5f};
    platform::Color text{1, 1, 1, 1};
    platform::Color button{0.25f, 0.25f, 0.3f, 1};
    int buttonFontSize = 24;
};

// Texts, labels and placeholders given to the builder are English and shown in the player's
// language (tr()).
class WidgetBuilder {
public:
    explicit WidgetBuilder(platform::Scene& scene, WidgetStyle style = {})
        : _scene(scene), _style(style) {}

    const WidgetStyle& style() const { return _style; }
    // The same builder with positions naming another point of each rect.
    WidgetBuilder pivoted(platform::Vec2 pivot) const;

    // A plain object (no widget) used to group others; it does not move them.
    platform::GameObject& group(std::string name, platform::GameObject* parent);
    // An object with a rect only: a box for others to sit in.
    platform::GameObject&
    place(std::string name, platform::GameObject* parent, platform::Vec2 at, platform::Vec2 size);
    // A layer over the whole canvas (its size when the layer is made) that catches every
    // touch under a modal panel.
    platform::GameObject&
    modalLayer(std::string name, platform::GameObject* parent, platform::Color dim);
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
                               platform::TextAlign align = platform::TextAlign::MiddleCenter);
    platform::GameObject& text(std::string name,
                               platform::GameObject* parent,
                               platform::Vec2 at,
                               platform::Vec2 size,
                               std::string_view content,
                               int fontSize,
                               platform::Color color,
                               platform::TextAlign align = platform::TextAlign::MiddleCenter);
    platform::GameObject& button(std::string name,
                                 platform::GameObject* parent,
                                 platform::Vec2 at,
                                 platform::Vec2 size,
                                 std::string_view label,
                                 std::function<void()> onClick);
    platform::GameObject& button(std::string name,
                                 platform::GameObject* parent,
                                 platform::Vec2 at,
                                 platform::Vec2 size,
                                 std::string_view label,
                                 std::function<void()> onClick,
                                 platform::Color color,
                                 int fontSize = 0);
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
    platform::Scene& _scene;
    WidgetStyle _style;
};

}  // namespace korvane::kit
