// The board in online mode: a game of a chess server shown and played on the board, the
// other side's moves coming from the server.

#include "board_scene/chess_board_script.h"
#include "board_scene/ingame_player_info.h"
#include "platform/game_object.h"
#include "platform/orbit_camera.h"

namespace korvane::board {

void cgChessBoardScript::setOnline(OnlineLink* link) {
    _online        = link;
    _onlinePlaying = false;
}

void cgChessBoardScript::startOnlineGame(game::Game game, bool playerWhite) {
    endVariation();  // the server's game comes before any analysis
    TwoPlayers = 0;
    Mode       = playerWhite ? BoardMode::PlayerVsEngine : BoardMode::EngineVsPlayer;
    // The game's own clock stands for the server's: it carries over to the new game.
    game::GameClock clock = _game.clock();
    _restoreGame(std::move(game));
    _game.clock() = clock;
    _log.setLoggedMoves(movesMade());
    if (auto* orbit = scene().findComponent<platform::OrbitCamera>()) {
        playerWhite ? orbit->turnToFront() : orbit->turnToBack();
    }
    _refreshViews();
    // The panels name the server's players.
    if (auto* info =
            _views.ingameUI ? _views.ingameUI->getComponent<IngamePlayerInfo>() : nullptr) {
        info->refill();
    }
}

bool cgChessBoardScript::playServerMove(const cgSimpleMove& move) {
    endVariation();  // the server's move is the game's, never a variation's
    if (!_online || _game.player(_game.whiteToMove()) != game::Player::Remote) {
        return false;
    }
    const std::size_t before = _game.plies();
    _makeMove(move);
    return _game.plies() > before;
}

}  // namespace korvane::board
