#pragma once

#include <string>

namespace korvane::menus {

// Player avatars: pictures 0 to 6 belong to the players, picture 7 is the computer's and is
// never stored for a player. Both avatar buttons step through 0..6 and wrap to 0.
inline constexpr int PLAYER_AVATAR_COUNT   = 7;
inline constexpr int COMPUTER_AVATAR_INDEX = 7;

// The index after `current`; a stored index outside 0..6 (a hand-edited preference file)
// restarts the cycle at 0.
constexpr int nextAvatar(int current) {
    if (current < 0 || current >= PLAYER_AVATAR_COUNT - 1) {
        return 0;
    }
    return current + 1;
}

// A player's avatar index as read from the store: anything outside 0..6 (a hand-edited
// preference file) counts as 0, the picture shown for it, so the next tap moves on from it.
constexpr int storedAvatar(int stored) {
    return stored >= 0 && stored < PLAYER_AVATAR_COUNT ? stored : 0;
}

// The image name for a stored avatar index. The index comes from the preference file, so it
// is bounded here: anything outside the picture list shows picture 0.
inline std::string avatarImageName(int index) {
    if (index < 0 || index > COMPUTER_AVATAR_INDEX) {
        index = 0;
    }
    return "avatar." + std::to_string(index);
}

}  // namespace korvane::menus
