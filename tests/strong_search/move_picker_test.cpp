#include "strong_search/move_picker.h"
#include "tests/strong_search/perft_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace korvane::strong_search;

namespace {

std::vector<std::uint16_t> sorted(std::vector<std::uint16_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::uint16_t> generated(const Position& p, GenerateKind kind) {
    MoveList list;
    p.generate(kind, list);
    std::vector<std::uint16_t> out;
    for (Move m : list) {
        out.push_back(m.raw());
    }
    return out;
}

std::vector<std::uint16_t> picked(MovePicker& picker) {
    std::vector<std::uint16_t> out;
    while (const Move m = picker.next()) {
        out.push_back(m.raw());
    }
    return out;
}

// Positions with checks, pins, promotions (under-promotions too), castling and en passant:
// the published perft positions and the positions one move from each of them.
std::vector<Position> positions() {
    std::vector<Position> out;
    for (const PerftCase& c : PERFT_CASES) {
        Position p = *Position::fromFen(c.fen);
        out.push_back(p);
        MoveList list;
        p.legalMoves(list);
        for (Move m : list) {
            p.makeMove(m);
            out.push_back(p);
            p.unmakeMove();
        }
    }
    return out;
}

}  // namespace

// Whatever the table's move, killers and counter move (the right one, one of another
// position, a capture, none), every pseudo-legal move comes out exactly once, the table's
// move first when it can be played.
TEST(StrongMovePicker, HandsOutEveryMoveOnce) {
    static int history[64][64];
    for (int from = 0; from < 64; ++from) {
        for (int to = 0; to < 64; ++to) {
            history[from][to] = (from * 37 + to * 11) % 2001 - 1000;
        }
    }
    const Move foreign(squareAt(0, 0), squareAt(0, 7));  // a1a8: rarely playable
    for (const Position& p : positions()) {
        const std::vector<std::uint16_t> all = sorted(generated(p, GenerateKind::All));
        MoveList list;
        p.generate(GenerateKind::All, list);
        const Move first = list.size > 0 ? list.moves[0] : Move();
        const Move last  = list.size > 0 ? list.moves[list.size - 1] : Move();
        for (const Move tt : {Move(), first, last, foreign}) {
            MovePicker picker(p, tt, last, foreign, first, history);
            const std::vector<std::uint16_t> out = picked(picker);
            EXPECT_EQ(sorted(out), all) << p.fen() << " table move " << moveText(tt);
            if (p.pseudoLegal(tt)) {
                ASSERT_FALSE(out.empty());
                EXPECT_EQ(out.front(), tt.raw()) << p.fen();
            }
        }
    }
}

// The quiescence picker: captures and queen promotions alone outside check, every move in
// check; a quiet table move does not sneak in outside check.
TEST(StrongMovePicker, QuiescenceTakesNoisyMovesOrEveryEvasion) {
    static int history[64][64];
    std::memset(history, 0, sizeof(history));
    for (const Position& p : positions()) {
        const std::vector<std::uint16_t> quiet = generated(p, GenerateKind::Quiet);
        const Move quietMove = quiet.empty() ? Move() : Move::fromRaw(quiet.front());
        MovePicker picker(p, quietMove, history, p.inCheck());
        const std::vector<std::uint16_t> expected =
            sorted(generated(p, p.inCheck() ? GenerateKind::All : GenerateKind::Noisy));
        EXPECT_EQ(sorted(picked(picker)), expected) << p.fen();
    }
}
