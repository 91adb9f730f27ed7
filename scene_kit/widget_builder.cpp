/*
 * Makes scene objects and gives them their UI components. Outside group(), position and rect are
 * set in place(); the calls for pictures, texts and controls then add a component and fill it in.
 * Words for the player pass through tr() once, while the object is being made, so a language
 * chosen later would not reach them. The builder holds a reference to the scene, which must
 * outlive it, and its own copy of the style.
 */
#include "scene_kit/widget_builder.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/translation.h"

namespace korvane::kit {

// Works on a copy of the style, so this builder keeps its own pivot. The result can be used as a
// temporary, as modalLayer() does, because the objects come from the scene and not from the
// builder.
WidgetBuilder WidgetBuilder::pivoted(platform::Vec2 pivot) const {
    WidgetStyle style = _style;
    style.pivot       = pivot;
    return WidgetBuilder(_scene, style);
}

// Skips place(), so the object has no UiRect and its local position stays as createObject() left
// it.
platform::GameObject& WidgetBuilder::group(std::string name, platform::GameObject* parent) {
    return _scene.createObject(std::move(name), parent);
}

platform::GameObject& WidgetBuilder::place(std::string name,
                                           platform::GameObject* parent,
                                           platform::Vec2 at,
                                           platform::Vec2 size) {
    auto& object = _scene.createObject(std::move(name), parent);
    object.setLocalPosition({at.x, at.y, 0});
    auto& rect = object.addComponent<platform::UiRect>();
    rect.size  = size;
    // The pivot decides which way the rect extends from its position. With size 200 by 100 at
    // (300, 200), a pivot of (0.5, 0.5) covers x 200 to 400 and y 150 to 250, while (0, 0) covers
    // x 300 to 500 and y 200 to 300.
    rect.pivot = _style.pivot;
    return object;
}

platform::GameObject&
WidgetBuilder::modalLayer(std::string name, platform::GameObject* parent, platform::Color dim) {
    // Position (0, 0) is the layer's lower left corner only with the pivot (0, 0); a centred pivot
    // would put three quarters of it outside the canvas. The position is local, so a parent moved
    // off the canvas origin shifts the layer too.
    return pivoted({0, 0}).image(std::move(name), parent, {0, 0}, _scene.engine().canvasSize(),
                                 "ui.white", dim, true);
}

platform::GameObject& WidgetBuilder::image(std::string name,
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

platform::GameObject& WidgetBuilder::text(std::string name,
                                          platform::GameObject* parent,
                                          platform::Vec2 at,
                                          platform::Vec2 size,
                                          std::string_view content,
                                          int fontSize,
                                          platform::TextAlign align) {
    // Passing the colour picks the overload below; without it the call would match this one again
    // and never end.
    return text(std::move(name), parent, at, size, content, fontSize, _style.text, align);
}

platform::GameObject& WidgetBuilder::text(std::string name,
                                          platform::GameObject* parent,
                                          platform::Vec2 at,
                                          platform::Vec2 size,
                                          std::string_view content,
                                          int fontSize,
                                          platform::Color color,
                                          platform::TextAlign align) {
    auto& object     = place(std::move(name), parent, at, size);
    auto& widget     = object.addComponent<platform::Text>();
    // The copy is needed because tr() takes a string, and a view need not end in a null character.
    // Empty content stays empty: tr() returns it before gettext, which would answer with the
    // catalogue's header.
    widget.text      = tr(std::string(content));
    widget.fontSize  = fontSize;
    widget.color     = color;
    widget.alignment = align;
    return object;
}

platform::GameObject& WidgetBuilder::button(std::string name,
                                            platform::GameObject* parent,
                                            platform::Vec2 at,
                                            platform::Vec2 size,
                                            std::string_view label,
                                            std::function<void()> onClick) {
    return button(std::move(name), parent, at, size, label, std::move(onClick), _style.button);
}

platform::GameObject& WidgetBuilder::button(std::string name,
                                            platform::GameObject* parent,
                                            platform::Vec2 at,
                                            platform::Vec2 size,
                                            std::string_view label,
                                            std::function<void()> onClick,
                                            platform::Color color,
                                            int fontSize) {
    auto& object    = place(std::move(name), parent, at, size);
    auto& widget    = object.addComponent<platform::Button>();
    widget.label    = tr(std::string(label));
    widget.color    = color;
    // 0 or less stands for the style's size: with an unchanged style 0 gives 24, while 30 stays
    // 30.
    widget.fontSize = fontSize > 0 ? fontSize : _style.buttonFontSize;
    // A label that is longer in the player's language shrinks to stay on its button.
    auto& fit    = object.addComponent<FitButtonLabel>();
    // Read back from the widget, so the fit gets the size settled above and not a 0. Label, size
    // and rect are set before fit() runs; keep that order.
    fit.fontSize = widget.fontSize;
    fit.fit();
    // Calling an empty std::function throws, so a missing handler is not registered at all.
    if (onClick) {
        widget.addOnClick(std::move(onClick));
    }
    return object;
}

platform::GameObject& WidgetBuilder::toggle(std::string name,
                                            platform::GameObject* parent,
                                            platform::Vec2 at,
                                            platform::Vec2 size,
                                            std::string_view label,
                                            std::function<void(bool)> onChange) {
    auto& object = place(std::move(name), parent, at, size);
    auto& widget = object.addComponent<platform::Toggle>();
    widget.label = tr(std::string(label));
    // A label that is longer in the player's language shrinks to stay beside its switch.
    auto& fit    = object.addComponent<FitToggleLabel>();
    // The style's button size plays no part here: the toggle's own default size is taken, before
    // fit() runs.
    fit.fontSize = widget.fontSize;
    fit.fit();
    if (onChange) {
        widget.onValueChanged.push_back(std::move(onChange));
    }
    return object;
}

platform::GameObject& WidgetBuilder::slider(std::string name,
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
    // Holds for every slider made here, so a range of 0 to 1 leaves two positions; a finer setting
    // needs a wider range that the caller scales down.
    widget.wholeNumbers = true;
    if (onChange) {
        widget.onValueChanged.push_back(std::move(onChange));
    }
    return object;
}

platform::GameObject& WidgetBuilder::inputField(std::string name,
                                                platform::GameObject* parent,
                                                platform::Vec2 at,
                                                platform::Vec2 size,
                                                std::string_view placeholder,
                                                int characterLimit,
                                                std::function<void(const std::string&)> onEndEdit) {
    auto& object          = place(std::move(name), parent, at, size);
    auto& widget          = object.addComponent<platform::InputField>();
    // Only the hint is looked up in the catalogue; the text handed to onEndEdit is not translated
    // here.
    widget.placeholder    = tr(std::string(placeholder));
    widget.characterLimit = characterLimit;
    if (onEndEdit) {
        widget.onEndEdit.push_back(std::move(onEndEdit));
    }
    return object;
}

}  // namespace korvane::kit
