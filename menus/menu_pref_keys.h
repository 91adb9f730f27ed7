#pragma once
// The preference keys only the menu scene uses; the shared ones are in
// scene_kit/pref_keys.h.

#include <string_view>

namespace korvane::pref {

// int. 1: the privacy-policy consent has not been confirmed yet; 0: confirmed. Reads:
// consent panel at start and every frame (1).
inline constexpr std::string_view POLICY_NOT_SHOWED = "PolicyNotShowed";

}  // namespace korvane::pref
