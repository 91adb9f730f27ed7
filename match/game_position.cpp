/*
 * Keeps a match game's board, legal moves and repetition history in step. Both constructors and
 * each successful play end in refresh, which rebuilds everything derived from the board; san, play
 * and state then read those results. The text list `_legal` and the record list `_legalRecords`
 * run in parallel, so an index found in one is used in the other.
 */
#include "match/game_position.h"

#include "game/material.h"
#include "notation/fen.h"
#include "notation/san.h"
#include "rules/coordinate_move.h"

#include <algorithm>

namespace korvane::match {

GamePosition::GamePosition() {
    refresh();
}

GamePosition::GamePosition(std::string_view fen) {
    FenReading reading = readFen(fen);
    if (reading.start) {
        _board          = std::move(reading.start->board);
        _startHalfMoves = reading.start->halfMoveClock;
        _startFullMove  = reading.start->fullMoveNumber;
    } else {
        _fenError = reading.error;
    }
    _halfMoves = _startHalfMoves;
    _fullMove  = _startFullMove;
    refresh();
}

void GamePosition::refresh() {
    const bool white = _board.whiteTurnToMove();
    _legalRecords    = _board.findStrictLegalMoves(white, cgPromotions::All);
    _legal.clear();
    for (const auto& move : _legalRecords) {
        _legal.push_back(coordinateText(_board, move));
    }
    _inCheck = _board.isChecked(white);
    // This comes after the legal moves are rebuilt, because the key reads the en-passant captures
    // from them. It adds one entry per call, so refreshing twice on one position would count it
    // twice towards threefold repetition.
    _keys.push_back(repetitionKey());
}

std::string GamePosition::repetitionKey() const {
    std::string key(_board.squares.begin(), _board.squares.end());
    key += _board.whiteTurnToMove() ? 'w' : 'b';
    for (const bool white : {true, false}) {
        key += _board.shortCastlingRights(white) ? 'K' : '-';
        key += _board.longCastlingRights(white) ? 'Q' : '-';
    }
    for (const auto& move : _legalRecords) {
        if (move.isEnPassant()) {
            key += static_cast<char>(move.to);
        }
    }
    return key;
}

int GamePosition::legalIndex(std::string_view coordinates) const {
    if (coordinates.size() < 4 || coordinates.size() > 5) {
        return -1;
    }
    std::string text(coordinates);
    // Only the promotion letter is folded: "e7e8Q" is looked up as "e7e8q", while capitals in the
    // squares stay as they are.
    if (text.size() == 5 && text[4] >= 'A' && text[4] <= 'Z') {
        text[4] = static_cast<char>(text[4] - 'A' + 'a');
    }
    const auto found = std::find(_legal.begin(), _legal.end(), text);
    return found == _legal.end() ? -1 : static_cast<int>(found - _legal.begin());
}

bool GamePosition::play(std::string_view coordinates) {
    const int index = legalIndex(coordinates);
    if (index < 0) {
        return false;
    }
    // A copy is taken because refresh replaces `_legalRecords`. The moving piece is also read now,
    // while it still stands on its from square.
    cgSimpleMove move   = _legalRecords[static_cast<std::size_t>(index)];
    const bool pawnMove = std::abs(_board.squares[move.from]) == 1;
    _moves.push_back(_legal[static_cast<std::size_t>(index)]);
    _board.move(move);
    _halfMoves = pawnMove || move.capturedType != 0 ? 0 : _halfMoves + 1;
    // The turn has already passed, so White to move means Black has just played: after 1. e4 the
    // number stays 1, after 1... e5 it becomes 2.
    _fullMove += _board.whiteTurnToMove() ? 1 : 0;
    refresh();
    return true;
}

std::string GamePosition::san(std::string_view coordinates) const {
    const int index = legalIndex(coordinates);
    return index < 0 ? std::string()
                     : toSan(_board, _legalRecords[static_cast<std::size_t>(index)]);
}

bool GamePosition::cannotMate(bool white) const {
    return !game::canMate(_board.squares, white);
}

std::string GamePosition::fen() const {
    return writeFen(_board, _startHalfMoves, _startFullMove);
}

// The order matters: a mate delivered on the hundredth quiet half-move is still a checkmate, since
// the lack of legal moves is tested first.
PositionState GamePosition::state() const {
    if (_legalRecords.empty()) {
        return _inCheck ? PositionState::Checkmate : PositionState::Stalemate;
    }
    if (game::isInsufficientMaterial(_board.squares)) {
        return PositionState::InsufficientMaterial;
    }
    if (_halfMoves >= 100) {
        return PositionState::FiftyMoves;
    }
    // The last key is the current position, so the count includes it and three means two earlier
    // occurrences.
    if (std::count(_keys.begin(), _keys.end(), _keys.back()) >= 3) {
        return PositionState::ThreefoldRepetition;
    }
    return PositionState::Playing;
}

}  // namespace korvane::match
