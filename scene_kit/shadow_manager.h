#pragma once
// Gives every 3D piece a flat shadow, or leaves that to the main light's real-time shadows
// when the stored "RTS" option is on. The board calls InitShadows after each move, after a
// board is set up and when the view turns 3D, and DestroyShadows when it turns 2D.

#include "platform/component.h"
#include "platform/scene.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace korvane::kit {

class ShadowManager : public platform::Component {
public:
    ShadowManager();

    // The shadow template; it must tag its root "shadow". Defaults to a blob shadow.
    platform::Prefab shadowPref;
    // The shadow objects made last (none before the first InitShadows).
    std::optional<std::vector<platform::GameObject*>> shadows;
    std::vector<platform::GameObject*> pieces;
    platform::GameObject* mainLight = nullptr;
    // The name of a piece's type ("WhitePawn", "BlackKnight", ...). The board scene sets it
    // from its piece views; by default the piece object's own name is used.
    std::function<std::string(const platform::GameObject&)> pieceTypeName;

    void start() override;
    void InitShadows();
    void DestroyShadows();
    // The flat shadows standing now.
    int shadowCount() const;

    // A flat blob shadow tagged "shadow", `unitsAcross` wide at the template's scale of
    // 0.06; a pawn's shadow, at 0.045, is three quarters of that. The default is 0.9, about
    // as wide as a square's piece.
    static platform::Prefab shadowTemplate(float unitsAcross);
};

}  // namespace korvane::kit
