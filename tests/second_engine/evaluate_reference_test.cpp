/*
 * Plays random legal games from fixed positions and, before every move, compares the engine's
 * evaluation with one recomputed from the bare board. The reference works in two passes: the first
 * gathers material and each file's rearmost pawns, the second scores every piece from those
 * totals, so it cannot be merged into the first. Piece values and square tables are read from
 * ChessEngine, while the pawn value, penalties and bonuses are written out here and must change
 * together with the engine's.
 */
#include "second_engine/chess_engine.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Vantor::Chess::Engine;

namespace {

// The evaluation written out square by square, as plainly as the rules read: the oracle
// the engine's faster evaluation must match exactly.
struct ReferenceEvaluation {
    const MailboxBoard& b;
    // Per side and file, the row of the rearmost pawn, with row 0 at the top of the board. Files
    // run from 1 to 8; columns 0 and 9 stay empty so that f - 1 and f + 1 need no edge check. A
    // file without pawns holds 0 for LIGHT and 7 for DARK.
    int rank[2][10]{};
    int pieceMat[2]{};
    int pawnMat[2]{};

    int kingPawnLight(int f) const {
        int r = 0;
        // An unmoved pawn on row 6 costs nothing, one step forward costs 10, a missing pawn 25.
        // The enemy's pawn on the file is charged on top, so a file with no pawns costs 25 + 15 =
        // 40.
        switch (rank[LIGHT][f]) {
        case 6:
            break;
        case 5:
            r -= 10;
            break;
        case 0:
            r -= 25;
            break;
        default:
            r -= 20;
            break;
        }
        if (rank[DARK][f] == 7)
            r -= 15;
        else if (rank[DARK][f] == 5)
            r -= 10;
        else if (rank[DARK][f] == 4)
            r -= 5;
        return r;
    }
    int kingPawnDark(int f) const {
        int r = 0;
        // The light version with row r turned into 7 - r: 6 becomes 1, 5 becomes 2, and the empty
        // mark 0 becomes 7.
        switch (rank[DARK][f]) {
        case 1:
            break;
        case 2:
            r -= 10;
            break;
        case 7:
            r -= 25;
            break;
        default:
            r -= 20;
            break;
        }
        if (rank[LIGHT][f] == 0)
            r -= 15;
        else if (rank[LIGHT][f] == 2)
            r -= 10;
        else if (rank[LIGHT][f] == 3)
            r -= 5;
        return r;
    }

    // Resets rank but adds onto the material totals, so an object is good for one call.
    int operator()() {
        for (int f = 0; f < 10; ++f) {
            rank[LIGHT][f] = 0;
            rank[DARK][f]  = 7;
        }
        for (int sq = 0; sq < 64; ++sq) {
            if (b.color[sq] == EMPTY)
                continue;
            const int c = b.color[sq], f = sq % 8 + 1, row = sq / 8;
            if (b.piece[sq] == PAWN) {
                pawnMat[c] += 100;
                // White pawns move towards row 0, so the largest row is the rearmost: pawns on
                // rows 6 and 4 leave 6.
                if (c == LIGHT && rank[LIGHT][f] < row)
                    rank[LIGHT][f] = row;
                if (c == DARK && rank[DARK][f] > row)
                    rank[DARK][f] = row;
            } else {
                pieceMat[c] += ChessEngine::pieceValue[b.piece[sq]];
            }
        }
        int score[2] = {pieceMat[LIGHT] + pawnMat[LIGHT], pieceMat[DARK] + pawnMat[DARK]};
        for (int sq = 0; sq < 64; ++sq) {
            if (b.color[sq] == EMPTY)
                continue;
            const int c = b.color[sq], f = sq % 8 + 1, row = sq / 8, col = sq % 8;
            // Flips the row and keeps the column, so one table serves both sides: square 12 (row
            // 1, column 4) becomes 52 (row 6, column 4).
            const int mirrored = c == LIGHT ? sq : sq ^ 56;
            const int own = c, enemy = c ^ 1;
            switch (b.piece[sq]) {
            case PAWN: {
                int r = ChessEngine::pawnPcSq[mirrored];
                if (c == LIGHT) {
                    // Charged to the pawn in front: with pawns on rows 6 and 4, only the one on 4
                    // loses 10.
                    if (rank[own][f] > row)
                        r -= 10;
                    // Empty neighbour files hold 0 and would pass the test below as well; the else
                    // keeps an isolated pawn at -20 instead of -28.
                    if (rank[own][f - 1] == 0 && rank[own][f + 1] == 0)
                        r -= 20;
                    else if (rank[own][f - 1] < row && rank[own][f + 1] < row)
                        r -= 8;
                    // Passed when no enemy pawn on the three files is further up the board; empty
                    // files hold 7 and always qualify. On row 3 the bonus is (7 - 3) * 20 = 80.
                    if (rank[enemy][f - 1] >= row && rank[enemy][f] >= row
                        && rank[enemy][f + 1] >= row)
                        r += (7 - row) * 20;
                } else {
                    if (rank[own][f] < row)
                        r -= 10;
                    if (rank[own][f - 1] == 7 && rank[own][f + 1] == 7)
                        r -= 20;
                    else if (rank[own][f - 1] > row && rank[own][f + 1] > row)
                        r -= 8;
                    if (rank[enemy][f - 1] <= row && rank[enemy][f] <= row
                        && rank[enemy][f + 1] <= row)
                        r += row * 20;
                }
                score[c] += r;
                break;
            }
            case KNIGHT:
                score[c] += ChessEngine::knightPcSq[mirrored];
                break;
            case BISHOP:
                score[c] += ChessEngine::bishopPcSq[mirrored];
                break;
            case ROOK:
                if (c == LIGHT) {
                    if (rank[LIGHT][f] == 0)
                        score[c] += rank[DARK][f] == 7 ? 15 : 10;
                    if (row == 1)
                        score[c] += 20;
                } else {
                    if (rank[DARK][f] == 7)
                        score[c] += rank[LIGHT][f] == 0 ? 15 : 10;
                    if (row == 6)
                        score[c] += 20;
                }
                break;
            case KING: {
                if (pieceMat[enemy] <= 1200) {
                    score[c] += ChessEngine::kingEndgamePcSq[mirrored];
                    break;
                }
                int r              = ChessEngine::kingPcSq[mirrored];
                const auto shelter = [&](int file) {
                    return c == LIGHT ? kingPawnLight(file) : kingPawnDark(file);
                };
                if (col < 3) {
                    // The third file counts half, and integer division drops the fraction towards
                    // zero: -25 / 2 is -12. The engine has to round alike.
                    r += shelter(1) + shelter(2) + shelter(3) / 2;
                } else if (col > 4) {
                    r += shelter(8) + shelter(7) + shelter(6) / 2;
                } else {
                    // col counts from 0 and files from 1, so col to col + 2 are the king's own
                    // file and its two neighbours.
                    for (int i = col; i <= col + 2; ++i)
                        if (rank[LIGHT][i] == 0 && rank[DARK][i] == 7)
                            r -= 10;
                }
                // Multiplying first keeps the precision: -40 * 1600 / 3100 is -20, whereas 1600 /
                // 3100 alone would be 0.
                score[c] += r * pieceMat[enemy] / 3100;
                break;
            }
            default:
                break;
            }
        }
        // Seen from the side to move: white 120 ahead gives -120 when black is to move.
        return score[b.side] - score[b.xside];
    }
};

TEST(EngineEvaluate, MatchesThePlainSquareBySquareEvaluation) {
    // A fixed seed gives the same games on every run, so a mismatch can be reproduced.
    std::mt19937 rng(7);
    // The last position has pawns on rows whose numbers equal the empty-file marks; both
    // evaluations must treat them alike.
    const char* seeds[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "PPPP4/8/8/8/8/8/8/pppp4 w - - 0 1",
    };
    int compared = 0;
    for (const char* fen : seeds) {
        for (int game = 0; game < 30; ++game) {
            ChessEngine engine(false);
            engine.Initialize(fen);
            for (int step = 0; step < 60; ++step) {
                ASSERT_EQ(engine.Evaluate(), ReferenceEvaluation{engine}()) << engine.ToFEN();
                ++compared;
                engine.GeneratePlyMoves();
                std::vector<Move> legal;
                for (int i = engine.plyBegin(); i < engine.plyEnd(); ++i) {
                    // Make returns false for an illegal move, and only a move that was really made
                    // is taken back.
                    if (engine.Make(engine.moveList[i].move)) {
                        legal.push_back(engine.moveList[i].move);
                        engine.TakeBack();
                    }
                }
                if (legal.empty()) {
                    break;
                }
                engine.Make(legal[rng() % legal.size()]);
                // Each played move becomes the new root, so a 60-move game does not pile up search
                // depth.
                engine.ply = 0;
            }
        }
    }
    // At most 6 * 30 * 60 = 10800 comparisons are possible; this catches games that all end almost
    // at once.
    EXPECT_GT(compared, 1000);
}

}  // namespace
