#pragma once

#include "game/clock.h"
#include "game/game_end.h"
#include "game/judgement.h"
#include "game/move_notes.h"
#include "notation/fen.h"
#include "rules/board.h"
#include "rules/move.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane::game {

// Who makes a side's moves: a person at this device, the computer, or a player elsewhere
// whose moves arrive from a server.
enum class Player : std::uint8_t {
    Human,
    Computer,
    Remote,
};

// One move as the game played it.
struct PlayedMove {
    cgSimpleMove move;    // the board's record, with what it captured and whether it promoted
    std::string san;      // written before the move, as the game's PGN has it
    Judgement judgement;  // of the position the move left
};

// A game of chess as a value: where it started (the standard position or a FEN), its moves
// with their SAN, who plays each side, its clocks, the hint shown, its tags and how it ended.
// It holds no scene state; the board scene shows one, the saved-game codec and the game's
// PGN read and write one, and every rule decision of play is asked of it.
//
// Only legal moves enter a game, and none once it is over; the rules judge the position
// after every move (see judgePosition). Any earlier position can be looked at while the
// game stays as it is.
class Game {
public:
    // A game from the standard start position, both sides played at this device.
    Game();
    // A game from `start` (its board without history, and its FEN counters).
    explicit Game(GameStart start);
    // A game whose moves are already on `board`, from the first position of its history; the
    // last position is judged, so a game saved at its end ends again.
    static Game fromBoard(cgBoard board, int startHalfMoveClock = 0, int startFullMove = 1);

    // --- where it started -------------------------------------------------------------
    const cgBoard& startPosition() const { return _start.board; }
    int startHalfMoveClock() const { return _start.halfMoveClock; }
    int startFullMove() const { return _start.fullMoveNumber; }
    // The standard start, white to move with every castling right.
    bool startsFromStandardPosition() const { return _standardStart; }

    // --- the position and the moves -----------------------------------------------------
    // The current position with the whole history that led to it.
    const cgBoard& board() const { return _board; }
    const std::vector<cgSimpleMove>& moves() const { return _board.moves; }
    std::size_t plies() const { return _board.moves.size(); }
    // The SAN of every move, in order.
    const std::vector<std::string>& san() const { return _san; }
    bool whiteToMove() const { return _board.whiteTurnToMove(); }
    // The side to move is in check.
    bool inCheck() const { return _inCheck; }
    // The strictly legal moves of the side to move, a promotion once for each piece (the
    // queen first); none once the game is over.
    std::vector<cgSimpleMove> legalMoves() const;
    // The board's own legal record with the squares, kind and promotion piece of
    // `candidate` (a touch, an engine's list, a server's move), or nothing when there is
    // none. A candidate that names no promotion piece queens.
    std::optional<cgSimpleMove> legalMove(const cgSimpleMove& candidate) const;
    // Plays `move` when it is legal and the game is not over, and judges the position it
    // leaves; nothing otherwise.
    std::optional<PlayedMove> play(const cgSimpleMove& move);
    // Takes back the last `count` moves; false (and nothing changes) when the game has fewer
    // or is over.
    bool takeBack(std::size_t count);

    // --- looking back ----------------------------------------------------------------------
    // The board after the first `ply` moves (0: the start), with that part of the history;
    // the game itself does not change. A ply past the end gives the current position.
    cgBoard positionAt(std::size_t ply) const;
    // The move that led to ply `ply` (1 is the first move), if any.
    std::optional<cgSimpleMove> moveTo(std::size_t ply) const;
    // The side to move at ply `ply` is in check.
    bool inCheckAt(std::size_t ply) const;
    // The position at ply `ply` as the start of a new game ("continue from here"): the
    // board without history, with the FEN counters the game has reached there.
    GameStart startAt(std::size_t ply) const;

    // --- players ---------------------------------------------------------------------------
    Player player(bool white) const { return _players[white ? 0 : 1]; }
    void setPlayer(bool white, Player who) { _players[white ? 0 : 1] = who; }
    // The side to move is played at this device.
    bool humanToMove() const { return player(whiteToMove()) == Player::Human; }

    // --- outcome ---------------------------------------------------------------------------
    bool over() const { return _end.has_value(); }
    const std::optional<GameEnd>& end() const { return _end; }
    // The players or the clock ended it (see game/game_end.h).
    bool endedOffBoard() const { return _end && game::endedOffBoard(_end->reason); }
    // Ends the game off the board unless it is already over; returns whether it did. The
    // first end stands: a flag falling after the mate changes nothing.
    bool resign(bool white);
    bool agreeDraw();
    bool runOutOfTime(bool white);
    // Ends the game as `end` unless it is over already (a server, or a finished game read
    // back, says how it ended).
    bool finish(const GameEnd& end);

    // --- clocks ------------------------------------------------------------------------------
    GameClock& clock() { return _clock; }
    const GameClock& clock() const { return _clock; }

    // --- hint --------------------------------------------------------------------------------
    // The move suggested to the side to move, until the next move or take-back.
    const std::optional<cgSimpleMove>& hint() const { return _hint; }
    // Keeps `move` as the hint when it is legal now; false otherwise.
    bool setHint(const cgSimpleMove& move);
    void clearHint() { _hint.reset(); }

    // --- tags ----------------------------------------------------------------------------------
    // The PGN tags a game carries (those of a game read from PGN, in their order, and the
    // players' names and the date the board sets). Result, Termination, TimeControl, SetUp and
    // FEN are not kept here: the game's PGN writes them from its outcome, clock and start.
    const std::vector<std::pair<std::string, std::string>>& tags() const { return _tags; }
    // A tag's value, or empty.
    std::string tag(std::string_view name) const;
    void setTag(std::string_view name, std::string value);

    // --- annotations ---------------------------------------------------------------------------
    // The notes a game's record gave its moves, kept beside them: those of the move that led
    // to ply `ply` (1 is the first move), or nothing. A take-back drops the notes of the moves
    // it takes back, so a move played in their place starts bare.
    const MoveNotes* notes(std::size_t ply) const;
    // Sets the notes of the move that led to ply `ply`; a ply the game has not reached is
    // left alone.
    void setNotes(std::size_t ply, MoveNotes notes);
    // The comments before the first move.
    const std::vector<std::string>& leadingComments() const { return _leadingComments; }
    void setLeadingComments(std::vector<std::string> comments) {
        _leadingComments = std::move(comments);
    }

private:
    void _judge();
    void _afterChange();

    GameStart _start;
    bool _standardStart = true;
    cgBoard _board;
    std::vector<std::string> _san;
    bool _inCheck = false;
    Player _players[2]{Player::Human, Player::Human};
    std::optional<GameEnd> _end;
    GameClock _clock;
    std::optional<cgSimpleMove> _hint;
    std::vector<std::pair<std::string, std::string>> _tags;
    std::vector<MoveNotes> _notes;  // at most one per move, in order
    std::vector<std::string> _leadingComments;
};

}  // namespace korvane::game
