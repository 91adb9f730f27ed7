#pragma once

#include "board_scene/online_link.h"
#include "online/online_game.h"
#include "online/server_lines.h"
#include "platform/component.h"
#include "relay/secret_mask.h"

#include <array>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace platform

namespace korvane::os {
class OsServices;
}
namespace korvane::relay {
class Ch_socket;
}
namespace korvane::board {
class cgChessBoardScript;
class cgGameActions;
}  // namespace korvane::board

namespace korvane::online {

// The scene "Online": the board scene in its online mode, the relay (on the object "Relay")
// and its front-end OnlineSession ("Script2") with the lobby, the panel over the board
// between games. The front-end connects at start, logs in as a guest (or as the name stored
// under ONLINE_LOGIN_KEY, with the typed password or the relay's setting), lists the seeks
// it sees and answers the one the player picks (the relay itself answers 10, 15 and 20
// minute seeks when asked to find a game) and posts the player's own. The server's game is
// played on the board: its board lines become the board's moves (the opponent's with their
// animation), the player's moves go out through the relay, both clocks are the server's, the
// players' names and ratings stand on the panels, draw offers and resignation go to the
// server and its game-end line ends the board's game. A finished game (or one whose
// connection was lost) is written as PGN with the server's tags to the games folder.
inline constexpr const char* ONLINE_SCENE_NAME = "Online";
inline constexpr const char* ONLINE_LOGIN_KEY  = "OnlineLogin";

// How the scene reaches its bridge; tests hand in their own.
struct OnlineSceneOptions {
    os::OsServices* services = nullptr;  // this machine's when null; not owned
    int bridgePort           = 5050;
    bool inlineRequests      = false;  // the relay's requests on the frame (fake clocks)
};

// Builds the online scene into an empty one: the board scene, the relay, this front-end and
// the lobby's widgets.
void buildOnlineScene(platform::Scene& scene, const OnlineSceneOptions& options = {});

// Adds a "Play online" button to the menu scene built into `scene` (beside its "Paste
// game" button when there is one), which opens the online scene.
void addOnlineEntry(platform::Scene& scene);

class OnlineSession : public platform::Component, public board::OnlineLink {
public:
    // What the seek buttons post: minutes and increment.
    struct SeekChoice {
        int minutes;
        int increment;
    };
    static constexpr std::array<SeekChoice, 3> SEEK_CHOICES = {{{5, 0}, {10, 0}, {15, 10}}};
    static constexpr std::size_t SHOWN_SEEKS                = 4;

    // The widgets it works with, made by buildOnlineScene.
    platform::GameObject* lobby = nullptr;  // shown while no game is on
    std::array<platform::Button*, SHOWN_SEEKS> seekButtons{};
    std::array<platform::Button*, SEEK_CHOICES.size()> seekChoiceButtons{};
    platform::Text* status        = nullptr;  // the lobby's line of news
    platform::Text* serverLine    = nullptr;  // the last server line worth reading
    platform::Text* notice        = nullptr;  // over the board during a game
    platform::Button* findButton  = nullptr;
    platform::Button* boardButton = nullptr;  // back to the last game's board

    void awake() override;
    void start() override;
    void update() override;

    // The lobby's actions, as its buttons call them.
    void answerSeek(std::size_t shown);
    void postSeek(std::size_t choice);
    void findGame();
    // Hides the lobby to look at the last game on the board, or shows it again.
    void showLobby(bool shown);
    // Stores the account name the next connection logs in with ("" for a guest).
    void chooseLogin(const std::string& name);
    // The password the relay logs in with, now and at later connections of this run of the
    // program: held in memory only, never stored or shown; "" falls back to the relay's
    // setting (KORVANE_FICS_PASSWORD).
    void choosePassword(const std::string& password);

    // What the board asks of the server's game.
    void sendMove(const cgSimpleMove& move) override;
    void offerDraw() override;
    void resign() override;
    std::string pgn() const override { return _game.pgn(); }
    void leave() override;
    void nextGame() override;

    // The server's name for the games' PGN (the bridge's server).
    void setServerName(const std::string& host) { _game = OnlineGame(host); }
    const OnlineGame& game() const { return _game; }
    const std::vector<SeekLine>& seeks() const { return _seeks; }
    bool connectionLost() const { return _lost; }
    // The file the last game was written to, once written.
    const std::string& savedFile() const { return _savedFile; }

private:
    void _line(const std::string& line);
    void _toRelay(const char* operation, const std::string& argument = {});
    void _command(const std::string& text);
    void _syncBoard();
    void _startOnBoard();
    void _endOnBoard();
    void _refreshPanel();
    void _say(const std::string& text);
    void _saveGame();
    void _lose(const std::string& why);

    board::cgChessBoardScript* _board = nullptr;
    board::cgGameActions* _actions    = nullptr;
    OnlineGame _game;
    std::vector<SeekLine> _seeks;
    bool _connecting   = false;
    bool _sessionSetUp = false;
    bool _leaving      = false;
    bool _lost         = false;
    bool _saved        = false;
    // What the board still has to follow of the server's game once no piece moves.
    bool _restartDue      = false;
    bool _syncDue         = false;
    bool _endDue          = false;
    bool _freshGame       = false;  // the next start on the board is a new game, with its own file
    int _relayStatus      = 0;
    double _noticeShownAt = 0;  // scene time
    std::string _savedFile;
    std::string _news;
    relay::Ch_socket* _relay = nullptr;
    relay::SecretMask _mask;
    std::string _shownLine;
};

}  // namespace korvane::online
