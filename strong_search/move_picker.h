#pragma once

#include "strong_search/position.h"

// Hands out the moves of one node of the search one at a time, best guesses first, and
// generates each kind only when the ones before it did not end the node: the table's move
// (no generation at all), then captures and queen promotions by the value taken (a capture
// that loses material in the exchange is kept back), the two killers and the counter move,
// the quiet moves by their history, the captures kept back, and last the under-promotions.
// Most nodes end on the table's move or an early capture, so most never generate their
// quiet moves. The moves are pseudo-legal: the caller checks each with Position::legal.
namespace korvane::strong_search {

class MovePicker {
public:
    using History = int[64][64];  // by origin and target, for the side to move

    // Every move of a node of the main search.
    MovePicker(const Position& position,
               Move ttMove,
               Move killer1,
               Move killer2,
               Move counter,
               const History& history);
    // A quiescence node: captures and queen promotions, every capture as taken, or every
    // move when `allMoves` (the side to move is in check).
    MovePicker(const Position& position, Move ttMove, const History& history, bool allMoves);
    // Moves given in order, handed out as they came (the root's moves, already ranked).
    explicit MovePicker(const Position& position, const History& history);
    void addOrdered(Move m);

    // The next move, or no move once every one was handed out.
    Move next();

private:
    enum class Stage {
        Table,
        GenerateNoisy,
        GoodNoisy,
        Killer1,
        Killer2,
        Counter,
        GenerateQuiet,
        Quiet,
        BadNoisy,
        UnderPromotions,
        Ordered,
        Done,
    };

    bool usable(Move m) const;
    void scoreNoisy();
    void scoreQuiet();
    int bestFrom(int begin, int end);

    const Position& _position;
    const History& _history;
    MoveList _list;
    Stage _stage;
    Move _ttMove;
    Move _refutations[3];
    int _refutationCount = 0;
    bool _quiescence     = false;
    bool _allMoves       = true;
    int _cur             = 0;
    int _badEnd          = 0;
    int _noisyEnd        = 0;
    int _quietEnd        = 0;
};

}  // namespace korvane::strong_search
