#pragma once

#include "platform/math.h"

namespace platform {
class Scene;
}

namespace korvane::board {

// The "Keys" panel ("KeysPanel": "KeysBox", "KeysTitle", the rows "KeyName<i>" and
// "KeyAction<i>" of boardKeys(), the button "CloseKeys"), opened by "ShowKeys" at the foot of
// the pause panel's box, which it replaces until Back (or Escape) brings the pause panel again. Placed over
// the board, as the other dialogs, by the screen layout.
void buildKeysPanel(platform::Scene& scene);

// The panel's box on the dialogs' 1280x720 frame.
inline constexpr platform::Rect KEYS_BOX{330, 30, 620, 660};
// The pause panel's box on the same frame, its foot holding the Keys button.
inline constexpr platform::Vec2 PAUSE_BOX_AT{420, 56};
inline constexpr platform::Vec2 PAUSE_BOX_SIZE{440, 554};

// Closes the Keys panel and shows the pause panel again; false when it was not open.
bool closeKeysPanel(platform::Scene& scene);

}  // namespace korvane::board
