/*
 * Turns one call into one finished widget object in the scene. The widget methods first go through
 * place, which creates the object and gives it a position and a UiRect, then add their own
 * component and copy the look and the handler into it. group skips place, so its object gets
 * neither. The Builder keeps no record of what it made, so a caller that wants to change a widget
 * later must hold on to the returned reference.
 */
#include "menus/ui_kit.h"

#include "platform/game_object.h"
#include "platform/scene.h"

namespace korvane::menus::ui {

// Neither a position nor a UiRect is set here, so the object stays where createObject puts it.
platform::GameObject& Builder::group(std::string name, platform::GameObject* parent) {
    return _scene.createObject(std::move(name), parent);
}

// The shared first step of the widget methods. The position is local to the parent, with z fixed
// at 0, so a caller that needs another depth must set it on the returned object.
platform::GameObject& Builder::place(std::string name,
                                     platform::GameObject* parent,
                                     platform::Vec2 at,
                                     platform::Vec2 size) {
    auto& object = _scene.createObject(std::move(name), parent);
    object.setLocalPosition({at.x, at.y, 0});
    object.addComponent<platform::UiRect>().size = size;
    return object;
}

// The name is moved into place and must not be read afterwards. The picture arrives as a view and
// is copied into the widget's own string, so the caller's buffer need not outlive the call.
platform::GameObject& Builder::image(std::string name,
                                     platform::GameObject* parent,
                                     platform::Vec2 at,
                                     platform::Vec2 size,
                                     std::string_view picture,
                                     platform::Color color,
                                     bool catchesPointer) {
    auto& object         = place(std::move(name), parent, at, size);
    auto& widget         = object.addComponent<platform::Image>();
    widget.image         = std::string(picture);
    widget.color         = color;
    widget.raycastTarget = catchesPointer;
    return object;
}

// The content is copied, so later changes to the caller's string do not reach the label; new
// wording has to be set on the Text component.
platform::GameObject& Builder::text(std::string name,
                                    platform::GameObject* parent,
                                    platform::Vec2 at,
                                    platform::Vec2 size,
                                    std::string_view content,
                                    int fontSize,
                                    platform::Color color,
                                    platform::TextAlign align) {
    auto& object     = place(std::move(name), parent, at, size);
    auto& widget     = object.addComponent<platform::Text>();
    widget.text      = std::string(content);
    widget.fontSize  = fontSize;
    widget.color     = color;
    widget.alignment = align;
    return object;
}

// Builds the button with its label held in the Button component itself, so no separate text object
// is made.
platform::GameObject& Builder::button(std::string name,
                                      platform::GameObject* parent,
                                      platform::Vec2 at,
                                      platform::Vec2 size,
                                      std::string_view label,
                                      std::function<void()> onClick,
                                      platform::Color color,
                                      int fontSize) {
    auto& object    = place(std::move(name), parent, at, size);
    auto& widget    = object.addComponent<platform::Button>();
    widget.label    = std::string(label);
    widget.color    = color;
    widget.fontSize = fontSize;
    // An empty handler is not registered, because calling an empty std::function throws
    // std::bad_function_call. A button made without one simply gets no click action here.
    if (onClick) {
        widget.addOnClick(std::move(onClick));
    }
    return object;
}

// The starting on or off state is not set here; the caller sets it on the Toggle component if the
// default will not do.
platform::GameObject& Builder::toggle(std::string name,
                                      platform::GameObject* parent,
                                      platform::Vec2 at,
                                      platform::Vec2 size,
                                      std::string_view label,
                                      std::function<void(bool)> onChange) {
    auto& object = place(std::move(name), parent, at, size);
    auto& widget = object.addComponent<platform::Toggle>();
    widget.label = std::string(label);
    if (onChange) {
        widget.onValueChanged.push_back(std::move(onChange));
    }
    return object;
}

// The range is stored as given, with no check that minValue is below maxValue, and the starting
// value is left to the caller.
platform::GameObject& Builder::slider(std::string name,
                                      platform::GameObject* parent,
                                      platform::Vec2 at,
                                      platform::Vec2 size,
                                      float minValue,
                                      float maxValue,
                                      std::function<void(float)> onChange) {
    auto& object        = place(std::move(name), parent, at, size);
    auto& widget        = object.addComponent<platform::Slider>();
    widget.minValue     = minValue;
    widget.maxValue     = maxValue;
    // Every slider made here moves in whole steps, so a range of 0 to 7 has eight stops; the
    // handler still receives a float.
    widget.wholeNumbers = true;
    if (onChange) {
        widget.onValueChanged.push_back(std::move(onChange));
    }
    return object;
}

// The handler is attached to the end of editing, not to each keystroke, so it sees the finished
// text. The character limit is passed on without a check.
platform::GameObject& Builder::inputField(std::string name,
                                          platform::GameObject* parent,
                                          platform::Vec2 at,
                                          platform::Vec2 size,
                                          std::string_view placeholder,
                                          int characterLimit,
                                          std::function<void(const std::string&)> onEndEdit) {
    auto& object          = place(std::move(name), parent, at, size);
    auto& widget          = object.addComponent<platform::InputField>();
    widget.placeholder    = std::string(placeholder);
    widget.characterLimit = characterLimit;
    if (onEndEdit) {
        widget.onEndEdit.push_back(std::move(onEndEdit));
    }
    return object;
}

}  // namespace korvane::menus::ui
