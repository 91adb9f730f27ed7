/*
 * Converts between a Game and a PGN record, in both directions. On the way out, gamePgnTags
 * settles the roster, result, termination and time control, gamePgnRecord adds the other tags, the
 * moves and their notes, and writePgn makes the text. On the way in, gameFromPgn builds the Game
 * from the record's board first, then lays the result, comments, notes and tags on it. Move lists
 * count from 0, while notes are keyed by half-move from 1.
 */
#include "game/game_pgn.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace korvane::game {

PgnTags gamePgnTags(const Game& game) {
    PgnTags t;
    // An empty value is not copied, so it cannot wipe out a default already in `t`.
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

PgnGame gamePgnRecord(const Game& game) {
    const PgnTags t = gamePgnTags(game);
    PgnGame pgn;
    pgn.start  = GameStart{game.startPosition(), game.startHalfMoveClock(), game.startFullMove()};
    pgn.board  = game.board();
    pgn.result = t.result;
    // The pairs refer to strings inside `t`, which outlives the loop. Setting the roster first
    // lets the next loop see these names as filled and pass over them.
    for (const auto& [name, value] :
         {std::pair<std::string_view, const std::string&>{"Event", t.event},
          {"Site", t.site},
          {"Date", t.date},
          {"Round", t.round},
          {"White", t.white},
          {"Black", t.black}}) {
        pgn.setTag(name, value);
    }
    for (const auto& [name, value] : game.tags()) {
        // A source's TimeControl or Termination also comes in here, and is replaced below only
        // when the game itself knows better.
        if (pgn.tag(name).empty()) {
            pgn.setTag(name, value);
        }
    }
    // The game's own clock and end say these; a loaded game that has neither, or ended as
    // its record says (which does not say how), keeps the record's.
    if (!t.timeControl.empty()) {
        pgn.setTag("TimeControl", t.timeControl);
    }
    // For a Recorded end, pgnTermination gives "normal", which would overwrite a "time forfeit"
    // carried over from the source.
    const bool recorded = game.end() && game.end()->reason == GameEndReason::Recorded;
    if (!t.termination.empty() && !recorded) {
        pgn.setTag("Termination", t.termination);
    }
    // A record's count of half-moves follows the moves the game now has.
    if (!pgn.tag("PlyCount").empty()) {
        pgn.setTag("PlyCount", std::to_string(game.plies()));
    }
    pgn.leadingComments = game.leadingComments();
    pgn.moves.resize(game.plies());
    for (std::size_t i = 0; i < game.plies(); ++i) {
        PgnMove& m = pgn.moves[i];
        m.move     = game.moves()[i];
        // Index 0 asks for the notes of half-move 1. A null result leaves the move's note lists
        // empty.
        if (const MoveNotes* n = game.notes(i + 1)) {
            m.nags       = n->nags;
            m.comments   = n->comments;
            m.variations = n->variations;
        }
    }
    return pgn;
}

std::string writeGamePgn(const Game& game) {
    return writePgn(gamePgnRecord(game));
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
        // A result such as "*" matches no token, so the game stays open.
        if (pgn.result == token && !game.over()) {
            game.finish({GameEndReason::Recorded, outcome});
        }
    }
    game.setLeadingComments(std::move(pgn.leadingComments));
    // The shorter length bounds the loop, so no note is set on a half-move the game does not have.
    const std::size_t annotated = std::min(pgn.moves.size(), game.plies());
    for (std::size_t i = 0; i < annotated; ++i) {
        PgnMove& m = pgn.moves[i];
        game.setNotes(i + 1,
                      MoveNotes{std::move(m.nags), std::move(m.comments), std::move(m.variations)});
    }
    // If these were kept as plain tags, gamePgnRecord could copy an outdated value into the next
    // record.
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
