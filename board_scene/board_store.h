#pragma once

#include "game/clock.h"
#include "game/game.h"
#include "scene_kit/board_mode.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class PreferenceStore;
class Random;
}  // namespace platform

namespace korvane::board {

// Everything the board scene keeps in the preference store, written from this one place:
// the side drawn at random, the saved game of each mode and its clocks (through the codec of
// game/saved_game.h), the half-moves of a take-back, the game handed over to start from and
// a player's name put back when it was empty. A value that is already stored is not written
// again. Readers of single settings read the store where they use them.
class BoardStore {
public:
    explicit BoardStore(platform::PreferenceStore& store) : _store(store) {}

    // The choices the menu left for this game. A stored level outside 0..7 plays the
    // default level; a stored side 2 is drawn now, and the drawn side is stored.
    struct Settings {
        int strength    = 0;
        bool twoPlayers = false;
        // Nothing when the stored side is none of 0, 1 and 2: the board keeps its mode.
        std::optional<BoardMode> mode;
    };
    Settings readSettings(platform::Random& random);

    // The saved game of the mode: a two-player game of its own, or the one-player game. A
    // game that ended off the board (resigned, agreed, lost on time) is never kept.
    void saveGame(const game::Game& game, bool twoPlayers);
    std::optional<game::Game> savedGame(bool twoPlayers) const;
    // The one-player game from its saved text alone (the restore shortcut).
    game::Game savedText() const;
    // Forgets the mode's saved game: the one-player text reads " " (a new game), and the
    // PGN kept beside it goes.
    void forgetGame(bool twoPlayers);
    // The half-moves of the game at a take-back.
    void setLoggedMoves(std::size_t plies);

    void saveClocks(const game::Game& game, bool twoPlayers);
    // The clocks kept with the resumed game, else a fresh clock of the time control chosen in
    // the menu, else none.
    game::GameClock clocksFor(const game::Game& game, bool twoPlayers) const;

    // The game handed over to start from (pasted, or from the command line), taken out of
    // the store; empty when there is none.
    std::string takePendingGame();

    // The name stored under `key`, or `fallback`, which is stored when the name was empty.
    std::string playerName(std::string_view key, const std::string& fallback);

private:
    void _setString(std::string_view key, const std::string& value);

    platform::PreferenceStore& _store;
};

}  // namespace korvane::board
