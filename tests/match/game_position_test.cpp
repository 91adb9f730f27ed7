/*
 * Checks the match runner's view of a chess game: when it ends, how moves are written, which moves
 * are refused and what it counts. Most tests build a GamePosition from a FEN text or the start
 * position, play moves given as from and to squares, and compare what it then reports. Since
 * repetition and the fifty-move rule depend on the moves before, games are played out move by move
 * and not just set up.
 */
#include "match/game_position.h"

#include <gtest/gtest.h>

#include <sstream>

using korvane::match::GamePosition;
using korvane::match::PositionState;

namespace {

// Plays the moves, split at spaces, from the given position, or from the start when fen is empty.
// A refused move is reported with the position it failed in, and the rest are still tried.
GamePosition played(const std::string& fen, const std::string& moves) {
    GamePosition position = fen.empty() ? GamePosition() : GamePosition(fen);
    std::istringstream words(moves);
    std::string move;
    while (words >> move) {
        EXPECT_TRUE(position.play(move)) << move << " in " << position.fen();
    }
    return position;
}

}  // namespace

TEST(GamePosition, EndsGamesByEachRuleOfChess) {
    struct Case {
        const char* fen;  // empty: the start position
        const char* moves;
        PositionState state;
    };
    // Half-move counts add up from the FEN: 99 and a quiet rook move make 100, a draw, while 98
    // makes 99 and play goes on. For repetition the first position counts too: knights out and
    // back twice show the start after 0, 4 and 8 half-moves. In the castling case the start has
    // rights that the later two lack, so only two positions match.
    const Case cases[] = {
        {"", "f2f3 e7e5 g2g4 d8h4", PositionState::Checkmate},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "", PositionState::Stalemate},
        {"8/8/4k3/8/8/3BK3/8/8 w - - 0 1", "", PositionState::InsufficientMaterial},
        {"8/8/4k3/8/8/3NK3/8/8 w - - 0 1", "", PositionState::InsufficientMaterial},
        {"8/8/2b1k3/8/8/3BK3/8/8 w - - 0 1", "", PositionState::InsufficientMaterial},
        {"8/8/3bk3/8/8/3BK3/8/8 w - - 0 1", "", PositionState::Playing},
        {"8/8/3nk3/8/8/3NK3/8/8 w - - 0 1", "", PositionState::Playing},
        {"8/8/4k3/8/8/3PK3/8/8 w - - 0 1", "", PositionState::Playing},
        {"8/8/4k3/8/8/3RK3/8/8 w - - 99 70", "d3d4", PositionState::FiftyMoves},
        {"8/8/4k3/8/8/3RK3/8/8 w - - 98 70", "d3d4", PositionState::Playing},
        // Mate on the move that reaches the hundredth half-move is still mate.
        {"k7/8/1K6/8/8/8/8/7R w - - 99 70", "h1h8", PositionState::Checkmate},
        {"", "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1", PositionState::Playing},
        {"", "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", PositionState::ThreefoldRepetition},
        // After e2e4 the text names e3 for en passant, but no capture there is possible:
        // the position is the same one when the knights come back.
        {"", "e2e4 g8f6 g1f3 f6g8 f3g1 g8f6 g1f3 f6g8 f3g1", PositionState::ThreefoldRepetition},
        // A castling right lost makes the position a new one.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1 e8f8 f1e1 f8e8 e1f1 e8f8 f1e1 f8e8",
         PositionState::Playing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(played(c.fen, c.moves).state(), c.state) << c.fen << " / " << c.moves;
    }
}

TEST(GamePosition, WritesStandardAlgebraicText) {
    struct Case {
        const char* fen;
        const char* moves;  // played before the one that is written
        const char* move;
        const char* san;
    };
    // When several knights reach d2, the file is written if it tells them apart (b1 and f1: Nbd2),
    // else the rank (b1 and b3: N1d2), and both when neither is enough (b1, b3 and f1: Nb1d2).
    const Case cases[] = {
        {"", "", "g1f3", "Nf3"},
        {"", "e2e4 d7d5", "e4d5", "exd5"},
        {"", "e2e4 a7a6 e4e5 d7d5", "e5d6", "exd6"},
        {"", "f2f3 e7e5 g2g4", "d8h4", "Qh4#"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "", "e1g1", "O-O"},
        {"r3k2r/8/8/8/8/8/8/3K4 b kq - 0 1", "", "e8c8", "O-O-O+"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "", "b7b8q", "b8=Q+"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "", "b7b8n", "b8=N"},
        {"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "", "b1d2", "Nbd2"},
        {"4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1", "", "b1d2", "N1d2"},
        {"4k3/8/8/8/8/1N3N2/8/1N2K3 w - - 0 1", "", "b1d2", "N1d2"},
        {"4k3/8/8/8/8/1N6/8/1N2KN2 w - - 0 1", "", "b1d2", "Nb1d2"},
        {"4k3/8/8/8/8/8/4K3/R6R w - - 0 1", "", "a1d1", "Rad1"},
    };
    for (const auto& c : cases) {
        const auto position = played(c.fen, c.moves);
        EXPECT_EQ(position.san(c.move), c.san) << c.fen << " / " << c.move;
    }
}

TEST(GamePosition, RefusesAnythingButALegalMove) {
    GamePosition position;
    // Besides malformed text, the list has moves of the right form that this position forbids: a
    // black pawn's move on white's turn, and castling through pieces.
    for (const char* move :
         {"", "e2", "e2e5", "a1c4", "e7e5", "e2e4e", "e2e4 ", "zzzz", "e1g1", "\x01\x02\x03\x04"}) {
        EXPECT_FALSE(position.play(move)) << move;
        EXPECT_EQ(position.san(move), "") << move;
    }
    // One position takes all the refusals, so this shows that none left a trace; the 20 moves are
    // 16 by pawns and 4 by knights.
    EXPECT_EQ(position.moves().size(), 0u);
    EXPECT_EQ(position.legalMoves().size(), 20u);

    // A promotion letter in capitals is read as the same move.
    GamePosition promotion("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_TRUE(promotion.play("b7b8Q"));
    // The move is stored with a small letter, whatever the case it came in.
    EXPECT_EQ(promotion.moves().back(), "b7b8q");
}

TEST(GamePosition, CountsFullMovesAndTellsWhoCannotMate) {
    const auto position = played("", "e2e4 e7e5 g1f3");
    // The number rises only after black's move, so white's second move still belongs to move 2.
    EXPECT_EQ(position.fullMoveNumber(), 2);
    EXPECT_FALSE(position.whiteToMove());
    EXPECT_EQ(position.fen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");

    // A text the FEN reader refuses gives the start position, with the reason.
    const GamePosition unread("8/8/8/8/8/8/8/8 w - - 0 1");
    EXPECT_NE(unread.fenError(), "");
    EXPECT_EQ(unread.fen(), GamePosition::START_FEN);

    const GamePosition lone("8/8/4k3/8/8/3NK3/8/7q w - - 0 1");
    // The argument picks the side, true for white: its lone knight cannot mate, while black's
    // queen can.
    EXPECT_TRUE(lone.cannotMate(true));
    EXPECT_FALSE(lone.cannotMate(false));
}
