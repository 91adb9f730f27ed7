#include "game/game_pgn.h"

#include <array>
#include <string_view>

namespace korvane::game {

PgnTags gamePgnTags(const Game& game) {
    PgnTags t;
    auto take = [&game](std::string_view name, std::string& into) {
        if (std::string value = game.tag(name); !value.empty()) {
            into = std::move(value);
        }
    };
    take("Event", t.event);
    take("Site", t.site);
    take("Date", t.date);
    take("Round", t.round);
    take("White", t.white);
    take("Black", t.black);
    if (game.end()) {
        t.result      = std::string(pgnResult(game.end()->outcome));
        t.termination = std::string(pgnTermination(game.end()->reason));
    }
    if (game.clock().enabled()) {
        t.timeControl = game.clock().control().text();
    }
    return t;
}

std::string writeGamePgn(const Game& game) {
    return writePgn(game.board(), gamePgnTags(game), game.startHalfMoveClock(),
                    game.startFullMove());
}

Game gameFromPgn(PgnGame pgn) {
    Game game =
        Game::fromBoard(std::move(pgn.board), pgn.start.halfMoveClock, pgn.start.fullMoveNumber);
    // A recorded result ends the game as recorded, unless the final position has ended it
    // already (a mate or a stalemate stands whatever the record says).
    static constexpr std::pair<std::string_view, GameOutcome> recorded[] = {
        {"1-0", GameOutcome::WhiteWins},
        {"0-1", GameOutcome::BlackWins},
        {"1/2-1/2", GameOutcome::Draw},
    };
    for (const auto& [token, outcome] : recorded) {
        if (pgn.result == token && !game.over()) {
            game.finish({GameEndReason::Recorded, outcome});
        }
    }
    constexpr std::array<std::string_view, 3> derived{"Result", "SetUp", "FEN"};
    for (auto& [name, value] : pgn.tags) {
        bool fromGame = false;
        for (std::string_view d : derived) {
            fromGame = fromGame || name == d;
        }
        if (!fromGame) {
            game.setTag(name, std::move(value));
        }
    }
    return game;
}

}  // namespace korvane::game
