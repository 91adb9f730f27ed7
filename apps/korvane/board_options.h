#pragma once

#include "platform/engine.h"

namespace platform {
class Scene;
}

namespace korvane::app {

struct BoardOptions {
    bool frameTimeOverlay = false;  // the frame-time label across the top (--stats)
};

// Adds to a built board scene the option components it does not have itself: the camera
// lock (a small button in the lower right corner, shown while the orbit camera runs) and,
// when asked for, the frame-time overlay.
void addBoardOptions(platform::Scene& scene, const BoardOptions& options);

// The board scene's builder followed by addBoardOptions.
platform::SceneBuilder withBoardOptions(platform::SceneBuilder build, BoardOptions options);

// Names of the objects addBoardOptions makes.
inline constexpr const char* CAMERA_LOCK_OBJECT       = "CameraLock";
inline constexpr const char* CAMERA_LOCK_ICON_OBJECT  = "CameraLockIcon";
inline constexpr const char* CAMERA_LOCK_LABEL_OBJECT = "CameraLockLabel";
inline constexpr const char* FRAME_TIME_OBJECT        = "FrameTime";
// Pictures of the lock, drawn by the window backend.
inline constexpr const char* LOCK_CLOSED_IMAGE = "ui.lock.closed";
inline constexpr const char* LOCK_OPEN_IMAGE   = "ui.lock.open";

}  // namespace korvane::app
