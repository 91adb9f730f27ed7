#include "game/game.h"

#include "notation/san.h"

#include <algorithm>

namespace korvane::game {

namespace {

// The first position of a board's history. A plain copy keeps the board's castled flags,
// which duplicate() would derive from the rooks now on the board, so taking every move back
// gives the start exactly.
cgBoard firstPosition(const cgBoard& board) {
    cgBoard start = board;
    start.revertToStart();
    return start;
}

}  // namespace

Game::Game() : Game(GameStart{cgBoard(), 0, 1}) {}

Game::Game(GameStart start) : _start(std::move(start)) {
    // A board with a history starts the game from its current position.
    _start.board.moves.clear();
    _standardStart = ::startsFromStandardPosition(_start.board);
    _board         = _start.board;
    cgBoard probe  = _board;  // the check test updates the board's en passant state
    _inCheck       = probe.isChecked(probe.whiteTurnToMove());
}

Game Game::fromBoard(cgBoard board, int startHalfMoveClock, int startFullMove) {
    Game g(GameStart{firstPosition(board), startHalfMoveClock, startFullMove});
    g._board = std::move(board);
    g._san   = sanHistory(g._board);
    if (g.plies() > 0) {
        g._judge();
    }
    return g;
}

std::vector<cgSimpleMove> Game::legalMoves() const {
    if (over()) {
        return {};
    }
    cgBoard b = _board;
    return b.findStrictLegalMoves(b.whiteTurnToMove(), cgPromotions::All);
}

std::optional<cgSimpleMove> Game::legalMove(const cgSimpleMove& candidate) const {
    for (const cgSimpleMove& m : legalMoves()) {
        // A promotion is told apart by its piece; any record that names none queens.
        if (m.from == candidate.from && m.to == candidate.to && m.kind == candidate.kind
            && m.promotionKind() == candidate.promotionKind()) {
            return m;
        }
    }
    return std::nullopt;
}

std::optional<PlayedMove> Game::play(const cgSimpleMove& candidate) {
    std::optional<cgSimpleMove> legal = legalMove(candidate);
    if (!legal) {
        return std::nullopt;
    }
    PlayedMove played;
    played.san = toSan(_board, *legal);
    _board.move(*legal);
    _san.push_back(played.san);
    played.move = _board.moves.back();
    _judge();
    played.judgement = Judgement{_inCheck, _end};
    _afterChange();
    return played;
}

bool Game::takeBack(std::size_t count) {
    if (over() || count > plies()) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        _board.revert();
        _san.pop_back();
    }
    if (_notes.size() > plies()) {
        _notes.resize(plies());
    }
    cgBoard probe = _board;
    _inCheck      = probe.isChecked(probe.whiteTurnToMove());
    _afterChange();
    return true;
}

void Game::_judge() {
    const Judgement j = judgePosition(_board);
    _inCheck          = j.inCheck;
    if (j.end && !_end) {
        _end = j.end;
    }
}

void Game::_afterChange() {
    _hint.reset();
}

cgBoard Game::positionAt(std::size_t ply) const {
    cgBoard b = _board;
    while (b.moves.size() > ply) {
        b.revert();
    }
    return b;
}

std::optional<cgSimpleMove> Game::moveTo(std::size_t ply) const {
    if (ply == 0 || ply > plies()) {
        return std::nullopt;
    }
    return _board.moves[ply - 1];
}

bool Game::inCheckAt(std::size_t ply) const {
    if (ply >= plies()) {
        return _inCheck;
    }
    cgBoard b = positionAt(ply);
    return b.isChecked(b.whiteTurnToMove());
}

GameStart Game::startAt(std::size_t ply) const {
    // The FEN of the position carries what the rules need of the history (castling rights,
    // the en passant chance) and the counters, so the new game starts as a FEN would.
    FenReading r = readFen(writeFen(positionAt(ply), startHalfMoveClock(), startFullMove()));
    if (r.start) {
        return std::move(*r.start);
    }
    GameStart start{positionAt(ply), startHalfMoveClock(), startFullMove()};
    start.board.moves.clear();
    return start;
}

bool Game::finish(const GameEnd& end) {
    if (_end) {
        return false;
    }
    _end = end;
    _hint.reset();
    return true;
}

bool Game::resign(bool white) {
    return finish(
        {GameEndReason::Resignation, white ? GameOutcome::BlackWins : GameOutcome::WhiteWins});
}

bool Game::agreeDraw() {
    return finish({GameEndReason::DrawAgreed, GameOutcome::Draw});
}

bool Game::runOutOfTime(bool white) {
    return finish(flagFall(_board, white));
}

bool Game::setHint(const cgSimpleMove& move) {
    if (!legalMove(move)) {
        return false;
    }
    _hint = move;
    return true;
}

std::string Game::tag(std::string_view name) const {
    for (const auto& [key, value] : _tags) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

void Game::setTag(std::string_view name, std::string value) {
    for (auto& [key, old] : _tags) {
        if (key == name) {
            old = std::move(value);
            return;
        }
    }
    _tags.emplace_back(std::string(name), std::move(value));
}

const MoveNotes* Game::notes(std::size_t ply) const {
    if (ply == 0 || ply > _notes.size() || _notes[ply - 1].empty()) {
        return nullptr;
    }
    return &_notes[ply - 1];
}

void Game::setNotes(std::size_t ply, MoveNotes notes) {
    if (ply == 0 || ply > plies()) {
        return;
    }
    if (_notes.size() < ply) {
        _notes.resize(ply);
    }
    _notes[ply - 1] = std::move(notes);
}

}  // namespace korvane::game
