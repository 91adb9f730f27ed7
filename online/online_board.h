#pragma once

#include "online/online_game.h"
#include "online/server_lines.h"
#include "platform/component.h"
#include "relay/secret_mask.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Button;
class Image;
class Scene;
class Text;
}  // namespace platform

namespace korvane::os {
class OsServices;
}
namespace korvane::relay {
class Ch_socket;
}

namespace korvane::online {

class PromotionPicker;

// The scene "Online": a flat board and a panel for a game on a chess server of the FICS
// kind, played through the relay (on the object "Relay"). It is the relay's front-end
// ("Script2"): it connects at start, logs in as a guest (or as the name stored under
// ONLINE_LOGIN_KEY, with the password from the relay's setting), lists the seeks it sees
// and answers the one the player picks (the relay itself answers 10, 15 and 20 minute
// seeks when asked to find a game), posts the player's own seeks, shows the server's
// board lines as the position with both clocks and the players' names and ratings, sends
// the player's moves, draw offers and resignation, and shows the server's result. A
// finished game (or one whose connection was lost) is written as PGN with the server's
// tags to the games folder.
inline constexpr const char* ONLINE_SCENE_NAME = "Online";
inline constexpr const char* ONLINE_LOGIN_KEY  = "OnlineLogin";

// How the scene reaches its bridge; tests hand in their own.
struct OnlineSceneOptions {
    os::OsServices* services = nullptr;  // this machine's when null; not owned
    int bridgePort           = 5050;
    bool inlineRequests      = false;  // the relay's requests on the frame (fake clocks)
};

// Builds the online scene into an empty one: the relay, this front-end and their widgets.
void buildOnlineScene(platform::Scene& scene, const OnlineSceneOptions& options = {});

// Adds a "Play online" button to the menu scene built into `scene` (beside its "Paste
// game" button when there is one), which opens the online scene.
void addOnlineEntry(platform::Scene& scene);

class OnlineBoard : public platform::Component {
public:
    // What the seek buttons post: minutes and increment.
    struct SeekChoice {
        int minutes;
        int increment;
    };
    static constexpr std::array<SeekChoice, 3> SEEK_CHOICES = {{{5, 0}, {10, 0}, {15, 10}}};
    static constexpr std::size_t SHOWN_SEEKS                = 4;

    // The widgets it works with, made by buildOnlineScene.
    std::array<platform::Button*, 64> squares{};
    std::array<platform::Image*, 64> squareColours{};
    std::array<platform::Button*, SHOWN_SEEKS> seekButtons{};
    std::array<platform::Button*, SEEK_CHOICES.size()> seekChoiceButtons{};
    platform::Text* status         = nullptr;
    platform::Text* opponent       = nullptr;
    platform::Text* opponentTime   = nullptr;
    platform::Text* player         = nullptr;
    platform::Text* playerTime     = nullptr;
    platform::Text* banner         = nullptr;
    platform::Text* serverLine     = nullptr;
    platform::Button* drawButton   = nullptr;
    platform::Button* resignButton = nullptr;
    platform::Button* nextButton   = nullptr;
    PromotionPicker* picker        = nullptr;

    void awake() override;
    void start() override;
    void update() override;

    // The player's actions, as the buttons call them.
    void clickSquare(int index);
    void answerSeek(std::size_t shown);
    void postSeek(std::size_t choice);
    void offerDraw();
    void resign();
    void findGame();
    void leave();
    // Stores the account name the next connection logs in with ("" for a guest).
    void chooseLogin(const std::string& name);
    // The password the relay logs in with, now and at later connections of this run of the
    // program: held in memory only, never stored or shown; "" falls back to the relay's
    // setting (KORVANE_FICS_PASSWORD).
    void choosePassword(const std::string& password);

    // The server's name for the games' PGN (the bridge's server).
    void setServerName(const std::string& host) { _game = OnlineGame(host); }
    const OnlineGame& game() const { return _game; }
    const std::vector<SeekLine>& seeks() const { return _seeks; }
    bool connectionLost() const { return _lost; }
    // The file the last game was written to, once written.
    const std::string& savedFile() const { return _savedFile; }
    int relayStatus() const { return _relayStatus; }

private:
    void _line(const std::string& line);
    void _toRelay(const char* operation, const std::string& argument = {});
    void _command(const std::string& text);
    void _refreshBoard();
    void _refreshPanel();
    void _saveGame();
    void _lose(const std::string& why);
    bool _squareAtBottom(int index) const;
    void _sendMove(const cgSimpleMove& move);
    void _openPicker(int view, const cgSimpleMove& move);

    OnlineGame _game;
    std::vector<SeekLine> _seeks;
    std::optional<int> _selected;
    bool _connecting      = false;
    bool _sessionSetUp    = false;
    bool _leaving         = false;
    bool _lost            = false;
    bool _saved           = false;
    bool _resignArmed     = false;
    double _resignArmedAt = 0;
    int _relayStatus      = 0;
    double _boardTime     = 0;  // scene time of the last board line
    std::string _savedFile;
    std::string _notice;
    relay::Ch_socket* _relay = nullptr;
    relay::SecretMask _mask;
    std::string _shownLine;
};

}  // namespace korvane::online
