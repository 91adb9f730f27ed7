// A game on the server followed from its board lines, and its PGN with the server's tags.

#include "online/online_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::online {
namespace {

// The board lines of a game as the loopback server sends them: White mates on move 4.
const std::vector<std::string> SCHOLARS_MATE = {
    "<12> rnbqkbnr pppppppp -------- -------- -------- -------- PPPPPPPP RNBQKBNR W -1 1 1 1 1 0 "
    "42 GuestABCD Slowmover 1 15 0 39 39 900 900 1 none (0:01) none 0 1 0",
    "<12> rnbqkbnr pppppppp -------- -------- ----P--- -------- PPPP-PPP RNBQKBNR B 4 1 1 1 1 0 42 "
    "GuestABCD Slowmover -1 15 0 39 39 896 900 1 P/e2-e4 (0:01) e4 0 1 0",
    "<12> rnbqkbnr pppp-ppp -------- ----p--- ----P--- -------- PPPP-PPP RNBQKBNR W 4 1 1 1 1 0 42 "
    "GuestABCD Slowmover 1 15 0 39 39 896 899 2 P/e7-e5 (0:01) e5 0 1 0",
    "<12> rnbqkbnr pppp-ppp -------- ----p--- --B-P--- -------- PPPP-PPP RNBQK-NR B -1 1 1 1 1 1 "
    "42 GuestABCD Slowmover -1 15 0 39 39 895 899 2 B/f1-c4 (0:01) Bc4 0 1 0",
    "<12> r-bqkbnr pppp-ppp --n----- ----p--- --B-P--- -------- PPPP-PPP RNBQK-NR W -1 1 1 1 1 2 "
    "42 GuestABCD Slowmover 1 15 0 39 39 895 899 3 N/b8-c6 (0:01) Nc6 0 1 0",
    "<12> r-bqkbnr pppp-ppp --n----- ----p--Q --B-P--- -------- PPPP-PPP RNB-K-NR B -1 1 1 1 1 3 "
    "42 GuestABCD Slowmover -1 15 0 39 39 893 899 3 Q/d1-h5 (0:01) Qh5 0 1 0",
    "<12> r-bqkb-r pppp-ppp --n--n-- ----p--Q --B-P--- -------- PPPP-PPP RNB-K-NR W -1 1 1 1 1 4 "
    "42 GuestABCD Slowmover 1 15 0 39 39 893 899 4 N/g8-f6 (0:01) Nf6 0 1 0",
    "<12> r-bqkb-r pppp-Qpp --n--n-- ----p--- --B-P--- -------- PPPP-PPP RNB-K-NR B -1 1 1 1 1 0 "
    "42 GuestABCD Slowmover -1 15 0 39 39 892 899 4 Q/h5-f7 (0:01) Qxf7# 0 1 0",
};

// Parses one server line and hands it to the game. An unreadable line fails the test and comes
// back as Ignored, so the empty optional is never dereferenced.
OnlineGame::Update applyLine(OnlineGame& game, const std::string& line) {
    const auto board = readBoardLine(line);
    EXPECT_TRUE(board) << line;
    return board ? game.apply(*board) : OnlineGame::Update::Ignored;
}

TEST(OnlineGame, FollowsAWholeGameAndWritesItsPgnWithTheServersTags) {
    OnlineGame game;
    // The announcement comes before the first board because it carries what board lines lack: the
    // opponent's rating and the kind of game, which the PGN tags need.
    game.announce(*readGameStart("Creating: GuestABCD (++++) Slowmover (1520) unrated blitz 15 0"));
    EXPECT_EQ(applyLine(game, SCHOLARS_MATE[0]), OnlineGame::Update::Started);
    EXPECT_TRUE(game.playerWhite());
    EXPECT_TRUE(game.playerToMove());
    for (std::size_t i = 1; i < SCHOLARS_MATE.size(); ++i) {
        EXPECT_EQ(applyLine(game, SCHOLARS_MATE[i]), OnlineGame::Update::Moved) << i;
        // The same line a second time must add no move, so a repeated board cannot lengthen the
        // history.
        EXPECT_EQ(applyLine(game, SCHOLARS_MATE[i]), OnlineGame::Update::Unchanged) << i;
    }
    EXPECT_EQ(game.game().san(),
              (std::vector<std::string>{"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "Qxf7#"}));
    // The clocks come from the last board line, which gives 892 and 899 seconds.
    EXPECT_EQ(game.seconds(true), 892);
    EXPECT_EQ(game.seconds(false), 899);
    EXPECT_TRUE(
        game.finish(*readGameEnd("{Game 42 (GuestABCD vs. Slowmover) Slowmover checkmated} 1-0")));
    EXPECT_FALSE(game.active());
    const std::string pgn = game.pgn();
    // Black's name and rating are searched as one piece of text, so the rating tag has to follow
    // directly. The time control turns 15 minutes into 900 seconds.
    for (const char* part :
         {"[Event \"FICS unrated blitz game\"]", "[Site \"freechess.org\"]",
          "[White \"GuestABCD\"]", "[Black \"Slowmover\"]\n[BlackElo \"1520\"]", "[Result \"1-0\"]",
          "[TimeControl \"900+0\"]", "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0"}) {
        EXPECT_NE(pgn.find(part), std::string::npos) << part << "\n" << pgn;
    }
    EXPECT_EQ(pgn.find("WhiteElo"), std::string::npos) << "a guest has no rating";
}

// When a board cannot be reached by one move from the known position, the game adopts the server's
// position and begins a new history there.
TEST(OnlineGame, AMissedLineStartsAgainFromTheServersPosition) {
    OnlineGame game;
    applyLine(game, SCHOLARS_MATE[0]);
    applyLine(game, SCHOLARS_MATE[1]);
    // Two lines lost: no single move leads there.
    EXPECT_EQ(applyLine(game, SCHOLARS_MATE[4]), OnlineGame::Update::Resynced);
    EXPECT_EQ(game.game().plies(), 0u);
    EXPECT_EQ(applyLine(game, SCHOLARS_MATE[5]), OnlineGame::Update::Moved);
    // Following goes on from the adopted position, so the list holds Qh5 and none of the earlier
    // moves.
    EXPECT_EQ(game.game().san(), (std::vector<std::string>{"Qh5"}));
}

// Three things must leave the game as it is: a board of a watched game, a move asked for while the
// opponent is to move, and the end of a game with another number.
TEST(OnlineGame, LinesOfOtherGamesAndMovesOutOfTurnChangeNothing) {
    OnlineGame game;
    applyLine(game, SCHOLARS_MATE[0]);
    std::string watched = SCHOLARS_MATE[1];
    // The field before the initial time tells the player's relation to the game: 1 for the
    // player's turn, -1 for the opponent's, 0 for a watched game. The seven characters replaced
    // include the spaces around both fields.
    watched.replace(watched.find(" -1 15 "), 7, " 0 15 ");
    EXPECT_EQ(applyLine(game, watched), OnlineGame::Update::Ignored);
    // The unaltered line is still accepted afterwards, and it leaves Black to move while the
    // player has White.
    applyLine(game, SCHOLARS_MATE[1]);
    EXPECT_FALSE(game.playerToMove());
    cgBoard board      = game.game().board();
    // The moves are legal ones for Black, so the refusal below comes from whose turn it is and not
    // from a bad move.
    const auto replies = board.findStrictLegalMoves(false);
    EXPECT_FALSE(game.moveCommand(replies.front())) << "not the player's move";
    // This end names game 43 while the game being followed is 42, so the game stays active.
    EXPECT_FALSE(game.finish(*readGameEnd("{Game 43 (A vs. B) A resigns} 0-1")))
        << "another game's end";
    EXPECT_TRUE(game.active());
}

}  // namespace
}  // namespace korvane::online
