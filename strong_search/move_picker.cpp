/*
 * Each call of next() resumes at the stored stage and falls through to later stages until it has a
 * move to return. One list holds all that is generated: noisy moves at the front, quiet moves
 * behind them and under-promotions at the tail, with _badEnd, _noisyEnd and _quietEnd as the
 * borders and _cur as the next entry to look at. The table's move and the refutations are handed
 * out before the stages that would list them, so those later stages must skip them.
 */
#include "strong_search/move_picker.h"

#include "strong_search/evaluation.h"

#include <utility>

namespace korvane::strong_search {

namespace {

bool isUnderPromotion(Move m) {
    return m.kind() == PromotionMove && m.promotion() != Queen;
}

}  // namespace

MovePicker::MovePicker(const Position& position,
                       Move ttMove,
                       Move killer1,
                       Move killer2,
                       Move counter,
                       const History& history)
    : _position(position), _history(history), _stage(Stage::Table) {
    // Set before the loop below, because usable() compares each refutation with it. A move that
    // does not fit this position is replaced by an empty one, which makes the first stage of
    // next() fall through.
    _ttMove = position.pseudoLegal(ttMove) ? ttMove : Move();
    for (Move m : {killer1, killer2, counter}) {
        if (usable(m)) {
            bool seen = false;
            for (int i = 0; i < _refutationCount; ++i) {
                seen = seen || _refutations[i] == m;
            }
            // The counter move can equal a killer. It is kept once, so that next() does not hand
            // it out twice.
            if (!seen) {
                _refutations[_refutationCount++] = m;
            }
        }
    }
}

// No killers or counter move are taken here, so with allMoves the refutation stages pass through
// empty and the quiet moves follow the captures directly.
MovePicker::MovePicker(const Position& position, Move ttMove, const History& history, bool allMoves)
    : _position(position), _history(history), _stage(Stage::Table), _quiescence(true),
      _allMoves(allMoves) {
    // Outside check only a move the quiescence search would try may come first.
    const bool fits = allMoves
                      || (position.isCapture(ttMove)
                              ? !isUnderPromotion(ttMove)
                              : ttMove.kind() == PromotionMove && !isUnderPromotion(ttMove));
    _ttMove = fits && position.pseudoLegal(ttMove) ? ttMove : Move();
}

MovePicker::MovePicker(const Position& position, const History& history)
    : _position(position), _history(history), _stage(Stage::Ordered) {}

// Meant for the constructor that starts at Stage::Ordered, where next() walks the list from the
// front without scoring or sorting it.
void MovePicker::addOrdered(Move m) {
    _list.add(m);
}

// Killers and counter moves are quiet moves from other positions: usable here when they
// are still quiet, pseudo-legal and not the table's move.
bool MovePicker::usable(Move m) const {
    return m && m != _ttMove && m.kind() != PromotionMove && !_position.isCapture(m)
           && _position.pseudoLegal(m);
}

// Most valuable victim first, the least valuable taker first among equal victims; a
// promotion counts the piece it becomes.
void MovePicker::scoreNoisy() {
    for (int i = _cur; i < _list.size; ++i) {
        const Move m   = _list.moves[i];
        const int from = _position.pieceOn(m.from());
        const int to   = _position.pieceOn(m.to());
        // The taker's type is only a tie-break of 0 to 5 points. A pawn taking a queen scores 950
        // * 8 - 0 = 7600 and a queen taking a queen 7596. A queen promotion by a push scores 950,
        // above a pawn taking a pawn (800) and below a pawn taking a knight (2560).
        int score      = -typeOf(from);
        if (m.kind() == EnPassantMove) {
            score += PIECE_VALUE[Pawn] * 8;
        } else if (to != NO_PIECE) {
            score += PIECE_VALUE[typeOf(to)] * 8;
        }
        if (m.kind() == PromotionMove) {
            score += PIECE_VALUE[m.promotion()];
        }
        _list.scores[i] = score;
    }
}

// Quiet moves by history; under-promotions are moved to the end, after everything else.
void MovePicker::scoreQuiet() {
    int end = _list.size;
    for (int i = _cur; i < end;) {
        const Move m = _list.moves[i];
        if (isUnderPromotion(m)) {
            --end;
            // The move swapped in from the end has not been looked at yet, so i stays where it is
            // and the loop tests it next.
            std::swap(_list.moves[i], _list.moves[end]);
            continue;
        }
        _list.scores[i] = _history[m.from()][m.to()];
        ++i;
    }
    _quietEnd = end;
}

// One step of a selection sort: the best of the range goes to its front, together with its score.
// A node that ends early thus pays for the moves it used and not for a full sort. With an empty or
// one-move range nothing changes.
int MovePicker::bestFrom(int begin, int end) {
    int best = begin;
    for (int i = begin + 1; i < end; ++i) {
        if (_list.scores[i] > _list.scores[best]) {
            best = i;
        }
    }
    std::swap(_list.moves[begin], _list.moves[best]);
    std::swap(_list.scores[begin], _list.scores[best]);
    return begin;
}

Move MovePicker::next() {
    switch (_stage) {
    case Stage::Table:
        _stage = Stage::GenerateNoisy;
        if (_ttMove) {
            return _ttMove;
        }
        [[fallthrough]];
    case Stage::GenerateNoisy:
        _position.generate(GenerateKind::Noisy, _list);
        scoreNoisy();
        _noisyEnd = _list.size;
        _stage    = Stage::GoodNoisy;
        [[fallthrough]];
    case Stage::GoodNoisy:
        while (_cur < _noisyEnd) {
            const Move m = _list.moves[bestFrom(_cur, _noisyEnd)];
            if (m == _ttMove) {
                ++_cur;
                continue;
            }
            // Only the main search sorts out losing captures here; a quiescence node gets each one
            // in order of value and leaves that judgement to its caller.
            if (!_quiescence) {
                const int victim =
                    m.kind() == EnPassantMove ? Pawn : typeOf(_position.pieceOn(m.to()));
                const int taker = typeOf(_position.pieceOn(m.from()));
                // Taking a piece worth as much as the taker needs no exchange count.
                const bool good = _position.pieceOn(m.to()) == NO_PIECE
                                      ? m.kind() != NormalMove
                                      : PIECE_VALUE[victim] >= PIECE_VALUE[taker];
                if (!good && !_position.seeAtLeast(m, 0)) {
                    // Losing captures gather at the front of the list. The slot at _badEnd is at
                    // or before _cur, so what is swapped out of it was already handed out or
                    // skipped and is not needed again.
                    std::swap(_list.moves[_cur], _list.moves[_badEnd]);
                    std::swap(_list.scores[_cur], _list.scores[_badEnd]);
                    ++_badEnd;
                    ++_cur;
                    continue;
                }
            }
            ++_cur;
            return m;
        }
        // Outside check a quiescence node ends here, before any quiet move is generated.
        if (_quiescence && !_allMoves) {
            _stage = Stage::Done;
            return Move();
        }
        _stage = Stage::Killer1;
        [[fallthrough]];
    case Stage::Killer1:
    case Stage::Killer2:
    case Stage::Counter:
        // The stage moves on before the return, so the next call continues with the following
        // refutation. With fewer than three stored, the loop runs on to GenerateQuiet.
        while (_stage != Stage::GenerateQuiet) {
            const int at = _stage == Stage::Killer1 ? 0 : _stage == Stage::Killer2 ? 1 : 2;
            _stage       = _stage == Stage::Killer1   ? Stage::Killer2
                           : _stage == Stage::Killer2 ? Stage::Counter
                                                      : Stage::GenerateQuiet;
            if (at < _refutationCount) {
                return _refutations[at];
            }
        }
        [[fallthrough]];
    case Stage::GenerateQuiet:
        // The quiet moves are appended behind the noisy ones, so _cur goes to the border between
        // them and the losing captures at the front stay untouched.
        _cur = _noisyEnd;
        _position.generate(GenerateKind::Quiet, _list);
        scoreQuiet();
        _stage = Stage::Quiet;
        [[fallthrough]];
    case Stage::Quiet:
        while (_cur < _quietEnd) {
            // The first few by history, one at a time; a node that goes on past them is
            // mostly pruned or reduced by move number, where the order matters little.
            constexpr int PICKED = 6;
            if (_cur - _noisyEnd < PICKED) {
                bestFrom(_cur, _quietEnd);
            }
            const Move m = _list.moves[_cur++];
            bool seen    = m == _ttMove;
            for (int i = 0; i < _refutationCount; ++i) {
                seen = seen || _refutations[i] == m;
            }
            if (!seen) {
                return m;
            }
        }
        // Back to the front of the list for the captures kept back, in slots 0 to _badEnd - 1;
        // they lie in the order in which they were put aside.
        _cur   = 0;
        _stage = Stage::BadNoisy;
        [[fallthrough]];
    case Stage::BadNoisy:
        if (_cur < _badEnd) {
            return _list.moves[_cur++];
        }
        _cur   = _quietEnd;
        _stage = Stage::UnderPromotions;
        [[fallthrough]];
    case Stage::UnderPromotions:
        while (_cur < _list.size) {
            const Move m = _list.moves[_cur++];
            if (m != _ttMove) {
                return m;
            }
        }
        _stage = Stage::Done;
        return Move();
    case Stage::Ordered:
        if (_cur < _list.size) {
            return _list.moves[_cur++];
        }
        _stage = Stage::Done;
        return Move();
    case Stage::Done:
        break;
    }
    return Move();
}

}  // namespace korvane::strong_search
