/*
 * Keeps a running average of the frame time and prints it in a label created at start. update()
 * feeds the average and lateUpdate() writes the text, so the label shows a value that includes the
 * current frame.
 */
#include "scene_kit/fps_counter.h"

#include "platform/engine.h"
#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <cstdio>

namespace korvane::kit {

std::string FPSCounter::formatFrameTime(float dt) {
    const float fps = dt > 0.0f ? 1.0f / dt : 0.0f;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", static_cast<double>(dt * 1000.0f),
                  static_cast<double>(fps));
    return buffer;
}

void FPSCounter::start() {
    const int w = static_cast<int>(engine().canvasSize().x);
    const int h = static_cast<int>(engine().canvasSize().y);
    _label      = &scene().createObject("FPSLabel", &gameObject());
    _label->setPosition({static_cast<float>(w) * 0.5f, static_cast<float>(h), 0});
    auto& rect     = _label->addComponent<platform::UiRect>();
    // Integer arithmetic: a canvas 1080 high gives a strip of 21.
    rect.size      = {static_cast<float>(w), static_cast<float>(h * 2 / 100)};
    rect.pivot     = {0.5f, 1.0f};
    auto& text     = _label->addComponent<platform::Text>();
    text.fontSize  = h * 2 / 50;
    text.color     = {1, 1, 1, 1};
    text.alignment = platform::TextAlign::UpperCenter;
}

void FPSCounter::update() {
    // Closes a tenth of the gap each frame: from 0, steady 20 ms frames give 2 ms, then 3.8 ms.
    deltaTime += (time().deltaTime() - deltaTime) * 0.1f;
}

void FPSCounter::lateUpdate() {
    // The label is a separate object and may be destroyed before this component.
    if (_label != nullptr && !_label->destroyed()) {
        if (auto* text = _label->getComponent<platform::Text>()) {
            text->text = formatFrameTime(deltaTime);
        }
    }
}

}  // namespace korvane::kit
