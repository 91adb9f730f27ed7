/*
 * Checks the rules a Game keeps while it is played, taken back, ended and restarted. Moves enter
 * by their squares through playMoves, and positions other than the standard start come from
 * fromFen. An end comes either from the position after a move or from a resignation, an agreed
 * draw or a fallen flag. Once there is one, the game refuses further moves and take-backs. Calls
 * that cannot be carried out return an empty or false value, which the tests check along with the
 * state left behind.
 */
#include "game/game.h"
#include "game/judgement.h"
#include "game_moves.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace game_test {
namespace {

using korvane::game::Game;
using korvane::game::GameEnd;
using korvane::game::GameEndReason;
using korvane::game::GameOutcome;
using korvane::game::Player;

// One line of play and the verdict expected after its last move; an empty end means that the game
// goes on.
struct EndCase {
    const char* what;
    const char* fen;  // empty: the standard start
    const char* moves;
    bool check;
    std::optional<GameEnd> end;
};

TEST(GameEnd, TheRulesJudgeThePositionAfterEveryMove) {
    const std::vector<EndCase> cases = {
        {"fool's mate", "", "f2f3 e7e5 g2g4 d8h4", true,
         GameEnd{GameEndReason::Checkmate, GameOutcome::BlackWins}},
        {"a check with a way out", "k7/8/8/8/8/8/8/K1Q5 w - - 0 1", "c1c8", true, std::nullopt},
        {"stalemate", "k7/8/8/1Q6/8/8/8/7K w - - 0 1", "b5b6", false,
         GameEnd{GameEndReason::Stalemate, GameOutcome::Draw}},
        {"bare kings", "k7/8/8/8/8/8/1r6/K7 w - - 0 1", "a1b2", false,
         GameEnd{GameEndReason::InsufficientMaterial, GameOutcome::Draw}},
        {"the same knight moves three times", "",
         "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6", false,
         GameEnd{GameEndReason::Repetition, GameOutcome::Draw}},
        {"nine half-moves never repeat", "", "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3", false,
         std::nullopt},
    };
    for (const EndCase& c : cases) {
        // An empty FEN has the terminator as its first character, which selects the standard
        // start.
        Game game = *c.fen ? fromFen(c.fen) : Game();
        playMoves(game, c.moves);
        EXPECT_EQ(game.inCheck(), c.check) << c.what;
        EXPECT_EQ(game.end(), c.end) << c.what;
        // Judging the board alone must give the same end as the game that played the moves.
        EXPECT_EQ(korvane::game::judgePosition(game.board()).end, c.end) << c.what;
    }
}

TEST(GameEnd, AFinishedGameTakesNoMoveAndTheFirstEndStands) {
    Game game;
    playMoves(game, "f2f3 e7e5 g2g4 d8h4");
    ASSERT_TRUE(game.over());
    EXPECT_TRUE(game.legalMoves().empty());
    EXPECT_FALSE(game.play(cgSimpleMove(square("e1"), square("f2"), 0)));
    EXPECT_FALSE(game.takeBack(2));
    // Black has just mated, so accepting Black's resignation here would turn the result round.
    EXPECT_FALSE(game.resign(false));
    EXPECT_FALSE(game.runOutOfTime(false));
    EXPECT_EQ(game.end()->reason, GameEndReason::Checkmate);
    EXPECT_FALSE(game.endedOffBoard());
}

TEST(GameEnd, PlayersAndTheClockEndItOffTheBoard) {
    Game resigned;
    // The flag names the side that resigns, true for White, so the win goes to Black.
    EXPECT_TRUE(resigned.resign(true));
    EXPECT_EQ(resigned.end(), (GameEnd{GameEndReason::Resignation, GameOutcome::BlackWins}));
    EXPECT_TRUE(resigned.endedOffBoard());

    Game agreed;
    EXPECT_TRUE(agreed.agreeDraw());
    EXPECT_EQ(agreed.end()->outcome, GameOutcome::Draw);

    // Out of time against a side that can still mate loses; against a lone king or a king
    // and one minor piece it draws.
    Game flagged;
    EXPECT_TRUE(flagged.runOutOfTime(false));
    EXPECT_EQ(flagged.end(), (GameEnd{GameEndReason::TimeForfeit, GameOutcome::WhiteWins}));
    // Black runs out of time with a queen on the board, but only White's material counts: a king
    // and a knight, hence a draw.
    Game bare = fromFen("k7/8/8/8/8/8/1N6/K6q w - - 0 1");
    EXPECT_TRUE(bare.runOutOfTime(false));
    EXPECT_EQ(bare.end(), (GameEnd{GameEndReason::TimeForfeit, GameOutcome::Draw}));
}

TEST(GamePlay, OnlyLegalMovesEnterAndSanIsKept) {
    Game game;
    EXPECT_FALSE(game.play(cgSimpleMove(square("e2"), square("e5"), 0)));
    EXPECT_FALSE(game.play(cgSimpleMove(70, 71, 0)));  // squares off the board
    playMoves(game, "e2e4 d7d5 e4d5 d8d5 b1c3");
    EXPECT_EQ(game.san(), (std::vector<std::string>{"e4", "d5", "exd5", "Qxd5", "Nc3"}));
    EXPECT_FALSE(game.whiteToMove());
    // Index 2 is exd5, which took a pawn; Black's pieces are negative numbers, so a black pawn is
    // -1.
    EXPECT_EQ(game.moves()[2].capturedType, -1);

    ASSERT_TRUE(game.takeBack(2));
    EXPECT_EQ(game.plies(), 3u);
    EXPECT_EQ(game.san().size(), 3u);
    EXPECT_TRUE(game.whiteToMove() == false);
    // Three plies are left, so taking back four is refused whole and none of them is undone.
    EXPECT_FALSE(game.takeBack(4));
    EXPECT_EQ(game.plies(), 3u);
}

TEST(GamePlay, APromotionIsPlayedAsThePieceItNames) {
    // Black's h7 pawn matters: without it the new knight would leave king and knight against a
    // lone king, a drawn ending, and a finished game could not be taken back below.
    Game game = fromFen("k7/4P2p/8/8/8/8/8/7K w - - 0 1");
    cgSimpleMove knight(square("e7"), square("e8"), 0);
    knight.promotion = 3;
    ASSERT_TRUE(game.play(knight));
    EXPECT_EQ(game.board().squares[square("e8")], 3);
    ASSERT_TRUE(game.takeBack(1));
    ASSERT_TRUE(game.play(cgSimpleMove(square("e7"), square("e8"), 0)));  // names none: queens
    EXPECT_EQ(game.board().squares[square("e8")], 5);
}

TEST(GamePlay, EarlierPositionsAreSeenWhileTheGameStays) {
    Game game;
    playMoves(game, "e2e4 f7f6 d2d4 g7g5 d1h5");
    // Kept to show at the end that looking at earlier positions did not disturb the current one.
    const std::vector<std::int8_t> now = game.board().squares;
    EXPECT_EQ(game.positionAt(0).squares, cgBoard().squares);
    const cgBoard afterTwo = game.positionAt(2);
    EXPECT_EQ(afterTwo.moves.size(), 2u);
    EXPECT_TRUE(afterTwo.whiteTurnToMove());
    // moveTo(n) gives the move that led to position n, so 0 has none and 6 lies past the five
    // plies played.
    EXPECT_EQ(game.moveTo(1)->to, square("e4"));
    EXPECT_FALSE(game.moveTo(0));
    EXPECT_FALSE(game.moveTo(6));
    EXPECT_FALSE(game.inCheckAt(4));
    EXPECT_TRUE(game.inCheckAt(5));  // Qh5 is mate
    EXPECT_TRUE(game.over());
    EXPECT_EQ(game.board().squares, now);
    EXPECT_EQ(game.plies(), 5u);
}

TEST(GamePlay, ANewGameStartsFromAnEarlierPosition) {
    Game game;
    playMoves(game, "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1");
    // Position 6 is the one before White castles, with the king and the h1 rook still unmoved.
    Game again(game.startAt(6));
    EXPECT_EQ(again.board().squares, game.positionAt(6).squares);
    EXPECT_TRUE(again.whiteToMove());
    // Six plies are three full moves, so the fourth is next; four plies have passed since the last
    // pawn move, e7e5, which gives the half-move clock 4.
    EXPECT_EQ(again.startFullMove(), 4);
    EXPECT_EQ(again.startHalfMoveClock(), 4);
    EXPECT_FALSE(again.startsFromStandardPosition());
    playMoves(again, "e1g1");  // castling is still white's
    EXPECT_EQ(again.san().back(), "O-O");
    EXPECT_EQ(game.plies(), 7u);
}

TEST(GamePlay, AHintLastsUntilTheNextMove) {
    Game game;
    EXPECT_FALSE(game.setHint(cgSimpleMove(square("e2"), square("e5"), 0)));
    ASSERT_TRUE(game.setHint(cgSimpleMove(square("e2"), square("e4"), 0)));
    EXPECT_EQ(game.hint()->to, square("e4"));
    // The move played is not the hinted one, and the hint goes all the same.
    playMoves(game, "d2d4");
    EXPECT_FALSE(game.hint());
}

TEST(GamePlay, AGameFromAPositionKeepsItsStartAndSides) {
    Game game = fromFen("4k3/8/8/8/8/8/4P3/4K3 b - - 3 40");
    game.setPlayer(true, Player::Computer);
    EXPECT_FALSE(game.startsFromStandardPosition());
    EXPECT_FALSE(game.whiteToMove());
    // Only White was given to the computer and Black is to move; after e8d7 the turn is the
    // computer's.
    EXPECT_TRUE(game.humanToMove());
    EXPECT_EQ(game.startFullMove(), 40);
    EXPECT_EQ(game.startHalfMoveClock(), 3);
    playMoves(game, "e8d7");
    EXPECT_FALSE(game.humanToMove());
    // The start position is unaffected by play: Black's king, -6, still stands on e8 there
    // although it has moved to d7.
    EXPECT_EQ(game.startPosition().squares[square("e8")], -6);
    EXPECT_TRUE(game.startPosition().moves.empty());
}

TEST(GamePlay, AGameReadBackFromItsMovesEndsAgainAtItsLastMove) {
    cgBoard played;
    Game original;
    playMoves(original, "f2f3 e7e5 g2g4 d8h4");
    // The board carries its list of moves, from which the SAN and the mate are found again; a
    // fresh board without moves gives an open game.
    Game again = Game::fromBoard(original.board());
    EXPECT_TRUE(again.startsFromStandardPosition());
    EXPECT_EQ(again.end(), original.end());
    EXPECT_EQ(again.san(), original.san());
    EXPECT_FALSE(Game::fromBoard(played).over());
}

}  // namespace
}  // namespace game_test
