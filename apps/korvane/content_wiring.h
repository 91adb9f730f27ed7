#pragma once

#include "platform/content_provider.h"

#include <memory>

namespace korvane::app {

// The game's content library offered to a backend: the meshes, pictures and clips the
// scenes name.
std::shared_ptr<platform::ContentProvider> makeGameContent();

}  // namespace korvane::app
