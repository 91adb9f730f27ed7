#pragma once

namespace platform {
class Scene;
}

namespace korvane::app {

// A still board in its starting position under the orbit camera, with a title and a quit
// button: what the game shows in place of a scene that this build does not have, so the
// window, drawing and input are always there to try.
void buildDemoScene(platform::Scene& scene);

}  // namespace korvane::app
