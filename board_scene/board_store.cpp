/*
 * Turns the board's state into preference entries and back, holding nothing itself but a reference
 * to the store. One-player and two-player games live under separate keys, so a flag picks the
 * entry for games and clocks alike. A one-player game is spread over a text, a PGN and a move
 * count, which are written together and read back through the codec. Reading is not always
 * passive: settings, a pending game and an empty name can each write to the store.
 */
#include "board_scene/board_store.h"

#include "board_scene/board_pref_keys.h"
#include "game/saved_game.h"
#include "opponent/strength.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "scene_kit/pref_keys.h"

namespace korvane::board {

namespace {

std::string_view clocksKey(bool twoPlayers) {
    return twoPlayers ? pref::SAVED_TWO_PLAYER_CLOCKS : pref::SAVED_CLOCKS;
}

}  // namespace

void BoardStore::_setString(std::string_view key, const std::string& value) {
    // An absent key also reads as "", so without the hasKey test an empty value would never create
    // its key.
    if (!_store.hasKey(key) || _store.getString(key, "") != value) {
        _store.setString(key, value);
    }
}

BoardStore::Settings BoardStore::readSettings(platform::Random& random) {
    Settings s;
    s.strength     = levelFromStored(_store.getInt(pref::CHESS_STR, defaultLevel));
    s.twoPlayers   = _store.getInt(pref::TWO_PLAYERS, 0) == 1;
    const int side = _store.getInt(pref::SIDE_PREF, 0);
    // Two players take precedence over the side, so a stored 2 stays undrawn during such a game.
    if (s.twoPlayers) {
        s.mode = BoardMode::PlayerVsPlayer;
    } else if (side == 0) {
        s.mode = BoardMode::PlayerVsEngine;
    } else if (side == 1) {
        s.mode = BoardMode::EngineVsPlayer;
    } else if (side == 2) {
        const int drawn = random.range(0, 2);
        s.mode          = drawn == 0 ? BoardMode::PlayerVsEngine : BoardMode::EngineVsPlayer;
        // The drawn number replaces the stored 2: after a drawn 0, later reads give PlayerVsEngine
        // without drawing.
        _store.setInt(pref::SIDE_PREF, drawn);
    }
    return s;
}

void BoardStore::saveGame(const game::Game& game, bool twoPlayers) {
    if (game.endedOffBoard()) {
        return;
    }
    if (twoPlayers) {
        _store.setString(pref::SAVED_TWO_PLAYER_GAME, game::encodeTwoPlayerGame(game));
        return;
    }
    const game::OnePlayerSave save = game::encodeOnePlayerGame(game);
    // An empty PGN is written only over an existing entry, so that an earlier game's PGN does not
    // stay beside the new text.
    if (!save.pgn.empty() || _store.hasKey(pref::SAVED_GAME_PGN)) {
        _setString(pref::SAVED_GAME_PGN, save.pgn);
    }
    // Without a text the stored one stays, yet the move count below is still updated.
    if (save.text) {
        _store.setString(pref::SAVED_GAME_LIST, *save.text);
    }
    _store.setInt(pref::LOGGED_MOVES, save.loggedMoves);
}

std::optional<game::Game> BoardStore::savedGame(bool twoPlayers) const {
    if (twoPlayers) {
        return game::decodeTwoPlayerGame(_store.getString(pref::SAVED_TWO_PLAYER_GAME, ""));
    }
    return game::decodeOnePlayerGame(_store.getString(pref::SAVED_GAME_LIST, pref::SAVED_GAME_NONE),
                                     _store.getString(pref::SAVED_GAME_PGN, ""));
}

game::Game BoardStore::savedText() const {
    std::optional<game::Game> saved = game::decodeOnePlayerGame(
        _store.getString(pref::SAVED_GAME_LIST, pref::SAVED_GAME_NONE), "");
    return saved ? std::move(*saved) : game::Game();
}

void BoardStore::forgetGame(bool twoPlayers) {
    if (twoPlayers) {
        _store.setString(pref::SAVED_TWO_PLAYER_GAME, "");
        return;
    }
    _store.setString(pref::SAVED_GAME_LIST, std::string(game::NEW_SAVED_GAME));
    _store.setString(pref::SAVED_GAME_PGN, "");
}

void BoardStore::setLoggedMoves(std::size_t plies) {
    _store.setInt(pref::LOGGED_MOVES, static_cast<int>(plies));
}

void BoardStore::saveClocks(const game::Game& game, bool twoPlayers) {
    if (!game.clock().enabled()) {
        return;
    }
    _store.setString(clocksKey(twoPlayers),
                     game::encodeClocks(game.clock(), game.plies(), game.over()));
}

game::GameClock BoardStore::clocksFor(const game::Game& game, bool twoPlayers) const {
    // The ply count saved with the clocks is matched by passing the resumed game's own count to
    // the decoder.
    if (std::optional<game::GameClock> kept =
            game::decodeClocks(_store.getString(clocksKey(twoPlayers), ""), game.plies())) {
        return *kept;
    }
    if (auto chosen = game::TimeControl::parse(_store.getString(pref::TIME_CONTROL, ""))) {
        return game::GameClock(*chosen);
    }
    return {};
}

std::string BoardStore::takePendingGame() {
    std::string text = _store.getString(pref::PENDING_GAME, "");
    if (!text.empty()) {
        // Emptied once read, so the same game is not handed over twice.
        _store.setString(pref::PENDING_GAME, "");
    }
    return text;
}

std::string BoardStore::playerName(std::string_view key, const std::string& fallback) {
    std::string name = _store.getString(key, fallback);
    // An absent key already yielded the fallback and stays absent; only an empty result leads to a
    // write.
    if (name.empty()) {
        name = fallback;
        _store.setString(key, name);
    }
    return name;
}

}  // namespace korvane::board
