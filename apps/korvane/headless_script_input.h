#pragma once

#include "apps/korvane/script_runner.h"

namespace platform {
class HeadlessBackend;
}

namespace korvane::app {

// Script input for runs without a window: pointer and keys go into the headless
// backend's next frame; screenshots are not possible.
class HeadlessScriptInput : public ScriptInput {
public:
    explicit HeadlessScriptInput(platform::HeadlessBackend& backend) : backend_(backend) {}
    void movePointer(platform::Vec2 canvasPoint) override;
    void setButton(bool down) override;
    void setKey(platform::Key key, bool down) override;
    void typeText(const std::string& utf8) override;
    bool requestScreenshot(const std::string& path) override;

private:
    platform::HeadlessBackend& backend_;
};

}  // namespace korvane::app
