// Whole games on the headless backend: stored settings, touches, engine turns, take-back,
// hints, game ends and the keyboard shortcuts.
#include "board_fixture.h"
#include "platform/render.h"

#include <set>

namespace board_test {
namespace {

using korvane::pref::CHESS_STR;
using korvane::pref::SIDE_PREF;
using korvane::pref::TWO_PLAYERS;

// Follows one full exchange: the touches play White's half-move at once, and settle() lets the
// piece land and the engine answer. With nothing stored beforehand, the weak search depth is
// expected to be 3 and no request may be pending before the first move.
TEST_F(BoardScene, OnePlayerGameAsWhiteSavesAfterTheEngineReply) {
    cgChessBoardScript& b = load();
    EXPECT_EQ(b.mode(), BoardMode::PlayerVsEngine);
    EXPECT_EQ(b.engineTurns().searchDepths().weak, 3);
    EXPECT_EQ(b.engineTurns().pendingEngineRequests(), 0);
    EXPECT_EQ(b.presentation().livePieces().size(), 32u);

    touchPiece("e2");
    touchSquare("e4");
    EXPECT_EQ(code("e4"), 1);
    EXPECT_EQ(saved(), "<none>");  // the engine is to move: nothing saved yet
    settle();
    EXPECT_EQ(b.movesMade(), 2);
    EXPECT_TRUE(b.game().whiteToMove());
    EXPECT_GE(soundCount("move"), 2);
    const std::string game = saved();
    // rfind with position 0 works as a starts-with test. Only the human's move is fixed, because
    // the engine's reply after "1. e4 " may differ.
    EXPECT_EQ(game.rfind("1. e4 ", 0), 0u) << game;
    EXPECT_EQ(h.prefs().getInt(korvane::pref::LOGGED_MOVES, -1), 2);
}

TEST_F(BoardScene, AsBlackTheEngineOpensAndTheCameraTurnsToBlack) {
    // A stored side of 1 gives the human Black, so load() comes up in EngineVsPlayer and the
    // engine makes the first half-move without any touch.
    h.prefs().setInt(SIDE_PREF, 1);
    cgChessBoardScript& b = load();
    EXPECT_EQ(b.mode(), BoardMode::EngineVsPlayer);
    settle();
    EXPECT_EQ(b.movesMade(), 1);
    EXPECT_FALSE(b.game().whiteToMove());
    EXPECT_FLOAT_EQ(h.scene().findComponent<platform::OrbitCamera>()->rootYaw(), -180.0f);
    // A larger y is higher on the screen, so with the human as Black the P2Panel has to be the
    // lower of the two.
    EXPECT_GT(h.find("P1Panel")->position().y, h.find("P2Panel")->position().y);  // black's below
    EXPECT_EQ(saved().rfind("1. ", 0), 0u);  // saved with the human (black) to move

    // Black answers by touch; the engine replies and the game is saved again.
    play("e7", "e5");
    EXPECT_EQ(b.movesMade(), 3);
    EXPECT_EQ(h.prefs().getInt(korvane::pref::LOGGED_MOVES, -1), 3);
}

TEST_F(BoardScene, RandomSideIsDrawnAndStored) {
    // The value 2 asks for a random side. The load replaces it in the preferences with the side
    // drawn, 0 or 1, so the test reads it back and checks that the mode agrees with it instead of
    // expecting a fixed side.
    h.prefs().setInt(SIDE_PREF, 2);
    cgChessBoardScript& b = load();
    const int stored      = h.prefs().getInt(SIDE_PREF, -1);
    ASSERT_TRUE(stored == 0 || stored == 1);
    EXPECT_EQ(b.mode(), stored == 0 ? BoardMode::PlayerVsEngine : BoardMode::EngineVsPlayer);
}

TEST_F(BoardScene, StoredLevelSetsTheSearchDepths) {
    // Levels 0..9 play as the level table says; anything else plays the default level.
    for (int stored : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, 1000}) {
        // The preference has to be written before load(), and every stored value gets a scene of
        // its own.
        h.prefs().setInt(CHESS_STR, stored);
        cgChessBoardScript& b       = load();
        // Worked through: 9 stays 9, while 10, -1 and 1000 all become 3. An out-of-range value
        // falls back to level 3 and is not clamped to the nearest end of the table.
        const int level             = stored >= 0 && stored <= 9 ? stored : 3;
        const cgSearchDepths depths = levelTable[static_cast<std::size_t>(level)].depths;
        EXPECT_EQ(b.storedStrength(), level) << stored;
        EXPECT_EQ(b.engineTurns().searchDepths().weak, depths.weak) << stored;
        EXPECT_EQ(b.engineTurns().searchDepths().strong, depths.strong) << stored;
        // The depth is also read from the engine object itself, so a level that reached the turn
        // logic but not the engine would fail here.
        EXPECT_EQ(b.engineTurns().getEngine()->searchDepthStrong, depths.strong) << stored;
        EXPECT_EQ(b.engineTurns().level().engine,
                  levelTable[static_cast<std::size_t>(level)].engine)
            << stored;
    }
}

TEST_F(BoardScene, SelectionColoursTheTargetsOfThePiece) {
    cgChessBoardScript& b = load();
    touchPiece("g1");
    cgSquareScript* g1 = b.pieces()._getSquare("g1");
    cgSquareScript* f3 = b.pieces()._getSquare("f3");
    ASSERT_EQ(b.pieces().selectedPiece(), b.pieces()._getPieceOn("g1"));
    // The vectors are compared element by element, so the order counts as well: f3 is expected
    // before h3.
    EXPECT_EQ(squaresColoured(g1->legalMoveToColor), (std::vector<std::string>{"f3", "h3"}));
    EXPECT_EQ(f3->currentSprite(), f3->legalSpr);
    EXPECT_EQ(g1->currentColor(), g1->fromMoveToColor);

    // Touching the selected piece again puts it down.
    touchPiece("g1");
    EXPECT_EQ(b.pieces().selectedPiece(), nullptr);
    EXPECT_TRUE(squaresColoured(g1->legalMoveToColor).empty());
    EXPECT_EQ(g1->currentColor(), g1->startColor);

    // With "AMbut" 0 only the selected square is marked.
    h.prefs().setInt(korvane::pref::AM_BUT, 0);
    touchPiece("g1");
    touchPiece("b1");  // completes nothing (b1 is no target of g1) and selects b1 instead
    EXPECT_EQ(b.pieces().selectedPiece(), b.pieces()._getPieceOn("b1"));
    EXPECT_TRUE(squaresColoured(g1->legalMoveToColor).empty());
    EXPECT_EQ(b.pieces()._getSquare("b1")->currentColor(), g1->fromMoveToColor);

    // A touch on a square that is no target puts the piece back and keeps it selected.
    touchSquare("b5");
    // Code 3 is a white knight: it still stands on b1 after the refused touch, and the following
    // touch on c3 can complete the move without selecting it again.
    EXPECT_EQ(code("b1"), 3);
    EXPECT_EQ(b.pieces().selectedPiece(), b.pieces()._getPieceOn("b1"));
    touchSquare("c3");
    EXPECT_EQ(code("c3"), 3);
    EXPECT_EQ(b.pieces().selectedPiece(), nullptr);
}

TEST_F(BoardScene, KingCastlesByTouchingTheRookSquare) {
    // Six half-moves clear f1 and g1 and leave White to move, so kingside castling is legal as
    // soon as the scene is loaded.
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 ");
    cgChessBoardScript& b = load();
    ASSERT_EQ(b.movesMade(), 6);
    touchPiece("e1");
    cgSquareScript* h1 = b.pieces()._getSquare("h1");
    // The rook's own square is coloured as a target, although the king will end up on g1 and not
    // on h1.
    EXPECT_EQ(h1->currentColor(), h1->legalMoveToColor);
    touchSquare("h1");
    // The codes change with the touch itself, before settle(). The piece views on f1 and g1 are
    // compared only afterwards, once the animation is over.
    EXPECT_EQ(code("g1"), 6);
    EXPECT_EQ(code("f1"), 2);
    settle();
    EXPECT_EQ(b.pieces()._getPieceOn("f1")->type, cgChessPieceScript::Type::WhiteRook);
    EXPECT_EQ(b.pieces()._getPieceOn("g1")->type, cgChessPieceScript::Type::WhiteKing);
    // Six stored half-moves, the castling move counted as one, and the engine's reply make eight.
    EXPECT_EQ(b.movesMade(), 8);
}

TEST_F(BoardScene, CastlingShortcutAndSaveShortcut) {
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 ");
    cgChessBoardScript& b = load();
    h.pressKey(platform::Key::V);
    h.step();
    h.releaseKey(platform::Key::V);
    EXPECT_EQ(code("g1"), 6);
    settle();
    EXPECT_EQ(b.movesMade(), 8);

    // Plants a text that no game could produce. Finding the move list there afterwards proves that
    // the key shortcut wrote it, and not the save that followed the engine's reply.
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "overwritten");
    // Control is held down across the tap of C and released only after it, so that both keys count
    // as pressed together.
    h.pressKey(platform::Key::LeftControl);
    h.tapKey(platform::Key::C);
    h.releaseKey(platform::Key::LeftControl);
    h.step();
    EXPECT_EQ(saved().rfind("1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. O-O ", 0), 0u) << saved();
}

// The redraw shortcut never cuts a move animation short: the engine is still asked for its
// reply and the game goes on.
TEST_F(BoardScene, RedrawShortcutWaitsForMovingPieces) {
    cgChessBoardScript& b = load();
    touchPiece("e2");
    touchSquare("e4");
    // A precondition of the test: if the pawn had already landed, the key press below would not
    // meet a moving piece and the test would prove nothing.
    ASSERT_TRUE(b.moveAnimating());
    h.pressKey(platform::Key::U);
    // The key stays down for three frames, so the shortcut is offered repeatedly while the pawn is
    // on its way.
    h.step(3);
    h.releaseKey(platform::Key::U);
    settle();
    EXPECT_EQ(b.movesMade(), 2);
    EXPECT_TRUE(b.playerCanMove());
    h.pressKey(platform::Key::U);  // between moves it redraws the board
    h.step();
    h.releaseKey(platform::Key::U);
    play("d2", "d4");
    EXPECT_EQ(b.movesMade(), 4);
}

TEST_F(BoardScene, TakeBackReturnsTwoHalfMovesAndIsUnlimited) {
    cgChessBoardScript& b = load();
    auto* undo            = h.component<platform::Button>("StepBack");
    EXPECT_FALSE(undo->interactable);  // nothing to take back yet
    play("e2", "e4");
    EXPECT_TRUE(undo->interactable);
    ASSERT_TRUE(h.tapObject("StepBack"));
    // One press removes the engine's reply together with the human's move, from 2 half-moves to 0,
    // so the human is to move again.
    EXPECT_EQ(b.movesMade(), 0);
    play("e2", "e4");
    play("d2", "d4");
    ASSERT_EQ(b.movesMade(), 4);
    b.CheckStepBack();
    EXPECT_EQ(b.movesMade(), 2);
    // Taking back does not lower the stored count: it still reads 4 while only two half-moves are
    // left on the board.
    EXPECT_EQ(h.prefs().getInt(korvane::pref::LOGGED_MOVES, -1), 4);
    EXPECT_EQ(text("StepsValue"), "\u221E");
    b.CheckStepBack();
    EXPECT_EQ(b.movesMade(), 0);
    EXPECT_EQ(b.game().board().squares, cgBoard::defaultStartPosition);
    EXPECT_EQ(b.presentation().livePieces().size(), 32u);
    b.CheckStepBack();  // nothing left to take back
    EXPECT_EQ(b.movesMade(), 0);
    // Plays on after everything has been taken back, to show that the board still accepts touches
    // and the engine still replies.
    play("g1", "f3");
    EXPECT_EQ(b.movesMade(), 2);
}

TEST_F(BoardScene, TakeBackIsRefusedWhileTheEngineIsToMove) {
    cgChessBoardScript& b =
        load([](cgChessBoardScript& c) { c.engineTurns().setSearchOnThreads(false); });
    play("e2", "e4");
    play("d2", "d4");
    touchPiece("g1");
    touchSquare("f3");
    // Stops at the frame where the knight has landed. settle() would run on to the engine's reply
    // and skip the state under test.
    h.stepUntil([&] { return !b.moveAnimating(); });
    ASSERT_FALSE(b.playerCanMove());
    b.RevertLastMove();
    // Two full exchanges and the knight move make 5. The count must stay there after the refused
    // take-back, and the pending reply then makes it 6.
    EXPECT_EQ(b.movesMade(), 5);
    settle();
    EXPECT_EQ(b.movesMade(), 6);
}

TEST_F(BoardScene, HintColoursALegalMoveOfTheHuman) {
    cgChessBoardScript& b = load();
    b.engineTurns().SuggestMove();
    b.engineTurns()
        .SuggestMove();  // a second press while the first hint is on its way adds no search
    EXPECT_EQ(b.engineTurns().pendingEngineRequests(), 1);
    h.step(2);
    // Any square would do here: a1 only supplies the hint colour, which is then looked up across
    // the whole board.
    const auto hinted = squaresColoured(b.pieces()._getSquare("a1")->hintColor);
    ASSERT_EQ(hinted.size(), 2u);
    bool legal = false;
    // The two coloured squares come back without saying which is the start and which the target. A
    // hint therefore passes if both ends of some legal white move are among them. The moves are
    // generated on a temporary copy of the board.
    for (const cgSimpleMove& m : cgBoard(b.game().board()).findStrictLegalMoves(true)) {
        const auto& n = b.game().board().SquareNames;
        legal         = legal
                || (std::find(hinted.begin(), hinted.end(), n[m.from]) != hinted.end()
                    && std::find(hinted.begin(), hinted.end(), n[m.to]) != hinted.end());
    }
    EXPECT_TRUE(legal);
    EXPECT_EQ(b.movesMade(), 0);  // a hint plays nothing
}

TEST_F(BoardScene, AHintAndAReplyEachReachTheirOwnCallback) {
    cgChessBoardScript& b = load();
    // The request goes out while White is still to move and is left open on purpose, so its answer
    // and the engine's reply to e4 are both on their way at once.
    b.engineTurns().SuggestMove();  // answered for the position before the human's move
    touchPiece("e2");
    touchSquare("e4");
    settle();
    // The hint's list never played for black; the reply did, once.
    EXPECT_EQ(b.movesMade(), 2);
    EXPECT_TRUE(b.game().whiteToMove());
    EXPECT_TRUE(squaresColoured(b.pieces()._getSquare("a1")->hintColor).empty());
}

TEST_F(BoardScene, AnAnswerForAReplacedGameIsDropped) {
    cgChessBoardScript& b = load();
    touchPiece("e2");
    touchSquare("e4");
    h.stepUntil([&] { return !b.moveAnimating(); });  // the reply is now queued
    ASSERT_EQ(b.engineTurns().pendingEngineRequests(), 1);
    // Replaces the game while one request is still open. If the late answer were accepted, the
    // count below would be 1 instead of 0.
    b.ResetBoard();
    settle();
    EXPECT_EQ(b.movesMade(), 0);
    EXPECT_EQ(b.game().board().squares, cgBoard::defaultStartPosition);
}

TEST_F(BoardScene, EngineListFallsBackPastIllegalEntries) {
    cgChessBoardScript& b =
        load([](cgChessBoardScript& c) { c.engineTurns().setEarlyVariety(false); });
    auto moveOf = [](const char* from, const char* to) {
        return cgSimpleMove(static_cast<std::uint8_t>(squareIndex(from)),
                            static_cast<std::uint8_t>(squareIndex(to)), 0);
    };
    b._makeMove(moveOf("e2", "e4"));
    ASSERT_FALSE(b.playerCanMove());
    // Called directly with a made-up list. The rook cannot go from a8 to h1 and the king cannot go
    // two squares to e6, so the third entry is the first legal one and code -3, a black knight,
    // appears on f6.
    b.engineTurns()._engineCallback({moveOf("a8", "h1"), moveOf("e8", "e6"), moveOf("g8", "f6")});
    EXPECT_EQ(b.movesMade(), 2);
    EXPECT_EQ(code("f6"), -3);

    // A list without a legal entry plays nothing and leaves the game running.
    b._makeMove(moveOf("d2", "d4"));
    b.engineTurns()._engineCallback({moveOf("a8", "h1")});
    EXPECT_EQ(b.movesMade(), 3);
    EXPECT_FALSE(b.game().over());
}

// The engine's list after 1. e4 with the first three entries within 24 of the best value.
cgMoveList scoredReplies(cgChessBoardScript& b) {
    cgMoveList moves = cgBoard(b.game().board()).findStrictLegalMoves(false);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // Black is to move, so lower is better. With -100 as the best value, -95 and -80 lie 5 and
        // 20 away, inside the 24, while the remaining entries at 0 lie 100 away and must not be
        // picked.
        moves[i].val = i == 0 ? -100 : i == 1 ? -95 : i == 2 ? -80 : 0;
    }
    return moves;
}

TEST_F(BoardScene, EarlyEngineMovesVaryAmongTheNearBest) {
    std::set<std::pair<int, int>> picked;
    cgMoveList offered;
    for (int seed = 1; seed <= 24; ++seed) {
        // Every round has to begin from the starting position, not from a game stored in an
        // earlier round; otherwise e2 to e4 would not be the first move.
        h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "empty");
        cgChessBoardScript& b = load();
        // Seeded after the load, right before the choice is made, so each of the 24 rounds draws
        // from a known state.
        h.engine().random().seed(static_cast<std::uint64_t>(seed));
        b._makeMove(cgSimpleMove(static_cast<std::uint8_t>(squareIndex("e2")),
                                 static_cast<std::uint8_t>(squareIndex("e4")), 0));
        offered = scoredReplies(b);
        b.engineTurns()._engineCallback(offered);
        const cgSimpleMove& played = b.game().moves().back();
        picked.insert({played.from, played.to});
    }
    EXPECT_GT(picked.size(), 1u);
    // The list from the last round serves to judge the picks of all rounds. That works because
    // every round offers the moves of the same position after e4, in the same order.
    for (const auto& [from, to] : picked) {
        bool nearBest = false;
        for (std::size_t i = 0; i < 3; ++i) {
            nearBest = nearBest || (offered[i].from == from && offered[i].to == to);
        }
        EXPECT_TRUE(nearBest);
    }
}

TEST_F(BoardScene, LaterEngineMovesTakeTheFirstEntry) {
    for (int seed = 1; seed <= 6; ++seed) {
        // The knights go out and back twice and then e4 follows: nine half-moves that leave an
        // almost untouched position late enough in the game for the random choice to have ended.
        h.prefs().setString(korvane::pref::SAVED_GAME_LIST,
                            "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nc6 4. Ng1 Nb8 5. e4 ");
        cgChessBoardScript& b =
            load([](cgChessBoardScript& c) { c.engineTurns().setSearchOnThreads(false); });
        h.engine().random().seed(static_cast<std::uint64_t>(seed));
        ASSERT_EQ(b.game().moves().size(), 9u);  // the stepped search has not answered yet
        // Stands in for the engine with Black's first legal move. White's d4 then makes it Black's
        // turn again, now with 11 half-moves played.
        b._makeMove(cgBoard(b.game().board()).findStrictLegalMoves(false).front());
        b._makeMove(cgSimpleMove(static_cast<std::uint8_t>(squareIndex("d2")),
                                 static_cast<std::uint8_t>(squareIndex("d4")), 0));
        cgMoveList offered = cgBoard(b.game().board()).findStrictLegalMoves(false);
        // The values are only 1 apart, so if near-best moves were still drawn at random, some of
        // the six seeds could land on the second entry.
        offered[0].val     = -100;
        offered[1].val     = -99;
        b.engineTurns()._engineCallback(offered);
        EXPECT_EQ(b.game().moves().back().to, offered[0].to);
    }
}

TEST_F(BoardScene, NearBestMovesLieWithinTheSpill) {
    cgMoveList moves(4);
    const int vals[] = {100, 90, 77, 50};
    for (int i = 0; i < 4; ++i) {
        moves[static_cast<std::size_t>(i)].val = vals[i];
    }
    // A spill of 24 below the best value 100 takes in 90 and 77, which lie 10 and 23 away, but not
    // 50. With a spill of 10 the entry 90 is exactly 10 away and is left out, so the limit itself
    // does not count as near.
    EXPECT_EQ(korvane::board::EngineTurns::_findAllMovesNear(moves, 24).size(), 3u);
    EXPECT_EQ(korvane::board::EngineTurns::_findAllMovesNear(moves, 10).size(), 1u);
    // An empty list has no best value to measure from and has to give an empty result.
    EXPECT_TRUE(korvane::board::EngineTurns::_findAllMovesNear({}, 24).empty());
}

TEST_F(BoardScene, ProgressValuesMoveTheBarOnePerFrame) {
    cgChessBoardScript& b     = load();
    // The lookup includes inactive objects, so the bar is found even if it is hidden before the
    // search starts.
    platform::GameObject* bar = h.scene().findIncludingInactive("EngineProgress");
    ASSERT_NE(bar, nullptr);
    b.engineTurns().SuggestMove();  // searched at once here; each root move done reports a value
    std::vector<float> shown;
    for (int frame = 0; frame < 40; ++frame) {
        h.step();
        shown.push_back(bar->localScale().x);
    }
    EXPECT_GT(shown.front(), 0.0f);
    EXPECT_LT(shown.front(), 0.2f);  // one value, not the whole search, in the first frame
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // White has 20 legal moves at the start, so many separate steps are to be expected. A bar that
    // jumped straight to full length would show far fewer than ten different lengths.
    EXPECT_GE(std::set<float>(shown.begin(), shown.end()).size(), 10u);
    EXPECT_FLOAT_EQ(shown.back(), 1.0f);
}

// --- game ends ------------------------------------------------------------------------------

struct EndCase {
    const char* what;
    // Square name and piece code. Positive codes are white and negative ones black: 1 pawn, 2
    // rook, 3 knight, 4 bishop, 5 queen, 6 king.
    std::vector<std::pair<std::string, int>> pieces;
    const char* from;
    const char* to;
    bool over;
    // The banner's expected text. It is empty where the game goes on, and is then not compared.
    const char* result;
    // The one sound expected out of win, lose and check, or an empty string if none of them may be
    // heard.
    const char* sound;
};

TEST_F(BoardScene, GameEndsWithItsTextAndSound) {
    const std::vector<EndCase> cases = {
        {"back-rank mate",
         {{"e1", 6}, {"a2", 2}, {"h8", -6}, {"g7", -1}, {"h7", -1}},
         "a2",
         "a8",
         true,
         "Checkmate \u2014 White wins, 1\u20130",
         "win"},
        {"stalemate",
         {{"f7", 6}, {"e6", 5}, {"h8", -6}},
         "e6",
         "g6",
         true,
         "Stalemate \u2014 draw, \u00BD\u2013\u00BD",
         "lose"},
        {"knight left alone",
         {{"e1", 6}, {"c3", 3}, {"e8", -6}, {"d5", -1}},
         "c3",
         "d5",
         true,
         "Draw \u2014 insufficient material, \u00BD\u2013\u00BD",
         "lose"},
        {"bare kings",
         {{"e1", 6}, {"e8", -6}, {"d2", -5}},
         "e1",
         "d2",
         true,
         "Draw \u2014 insufficient material, \u00BD\u2013\u00BD",
         "lose"},
        {"bishops on one colour",
         {{"e1", 6}, {"c1", 4}, {"e8", -6}, {"f8", -4}, {"b2", -1}},
         "c1",
         "b2",
         true,
         "Draw \u2014 insufficient material, \u00BD\u2013\u00BD",
         "lose"},
        {"check only",
         {{"e1", 6}, {"a2", 2}, {"e8", -6}, {"h7", -1}},
         "a2",
         "a8",
         false,
         "",
         "check"},
        {"rook and king play on", {{"e1", 6}, {"a2", 2}, {"e8", -6}}, "a2", "a3", false, "", ""},
    };
    // With two players no engine answers, so the position after the single touched move is the one
    // being judged.
    h.prefs().setInt(TWO_PLAYERS, 1);
    for (const EndCase& c : cases) {
        cgChessBoardScript& b = load();
        startPosition(c.pieces, BoardMode::PlayerVsPlayer);
        // Drops whatever was recorded during the load and the setup, so the sound counts below
        // belong to this one move.
        h.records().clear();
        touchPiece(c.from);
        touchSquare(c.to);
        // The game counts as over as soon as the touch has made the move, while the banner is
        // looked for only after settle().
        EXPECT_EQ(b.game().over(), c.over) << c.what;
        settle();  // the banner shows once the move has landed
        EXPECT_EQ(active("GameOver"), c.over) << c.what;
        EXPECT_TRUE(active("ingameUI")) << c.what;
        if (c.over) {
            EXPECT_EQ(text("GameOverText"), c.result) << c.what;
        }
        if (*c.sound) {
            EXPECT_EQ(soundCount(c.sound), 1) << c.what;
        }
        // Adding up the three counts also rules out a second sound: a mate plays "win" without
        // "check" on top of it.
        EXPECT_EQ(soundCount("win") + soundCount("lose") + soundCount("check"), *c.sound ? 1 : 0)
            << c.what;
        EXPECT_EQ(active("RateApp"), std::string(c.result).find("Checkmate") != std::string::npos)
            << c.what;
    }
}

TEST_F(BoardScene, BannerNamesTheReasonTheScoreAndTheWinner) {
    using korvane::game::GameEndReason;
    using korvane::game::GameOutcome;
    struct Case {
        BoardMode mode;
        GameEndReason reason;
        GameOutcome outcome;
        const char* title;
        const char* detail;
        // True in the rows where a human player wins, false for a win by the computer and for
        // every draw.
        bool rate;
    };
    const Case cases[] = {
        {BoardMode::PlayerVsEngine, GameEndReason::Checkmate, GameOutcome::WhiteWins,
         "Checkmate \u2014 White wins, 1\u20130", "Player 1 wins", true},
        {BoardMode::PlayerVsEngine, GameEndReason::Checkmate, GameOutcome::BlackWins,
         "Checkmate \u2014 Black wins, 0\u20131", "The computer wins", false},
        {BoardMode::EngineVsPlayer, GameEndReason::Checkmate, GameOutcome::WhiteWins,
         "Checkmate \u2014 White wins, 1\u20130", "The computer wins", false},
        {BoardMode::EngineVsPlayer, GameEndReason::Checkmate, GameOutcome::BlackWins,
         "Checkmate \u2014 Black wins, 0\u20131", "Player 2 wins", true},
        {BoardMode::PlayerVsPlayer, GameEndReason::Resignation, GameOutcome::BlackWins,
         "White resigns \u2014 Black wins, 0\u20131", "Player 2 wins", true},
        {BoardMode::PlayerVsPlayer, GameEndReason::TimeForfeit, GameOutcome::WhiteWins,
         "Black out of time \u2014 White wins, 1\u20130", "Player 1 wins", true},
        {BoardMode::PlayerVsEngine, GameEndReason::Stalemate, GameOutcome::Draw,
         "Stalemate \u2014 draw, \u00BD\u2013\u00BD", "No winner", false},
        {BoardMode::PlayerVsEngine, GameEndReason::Repetition, GameOutcome::Draw,
         "Draw by repetition, \u00BD\u2013\u00BD", "No winner", false},
        {BoardMode::PlayerVsEngine, GameEndReason::InsufficientMaterial, GameOutcome::Draw,
         "Draw \u2014 insufficient material, \u00BD\u2013\u00BD", "No winner", false},
        {BoardMode::PlayerVsPlayer, GameEndReason::DrawAgreed, GameOutcome::Draw,
         "Draw agreed, \u00BD\u2013\u00BD", "No winner", false},
    };
    for (const Case& c : cases) {
        cgChessBoardScript& b                       = load();
        // The detail line is expected to name the winner as "Player 1" or "Player 2", so both
        // labels are set to known texts before the game ends.
        h.component<platform::Text>("P1Name")->text = "Player 1";
        h.component<platform::Text>("P2Name")->text = "Player 2";
        b.setMode(c.mode);
        // The end is handed over directly, which covers resignation, time and agreed draws without
        // having to play up to them.
        b.endGame({c.reason, c.outcome});
        h.step();
        EXPECT_EQ(text("GameOverText"), c.title);
        EXPECT_EQ(text("GameOverDetail"), c.detail) << c.title;
        EXPECT_EQ(active("RateApp"), c.rate) << c.title;
        EXPECT_TRUE(active("ingameUI"));  // the log and the board stay in view
        // Put aside and brought back.
        ASSERT_TRUE(h.tapObject("HideResult"));
        h.step();
        EXPECT_FALSE(active("GameOver"));
        EXPECT_TRUE(active("ShowResult"));
        ASSERT_TRUE(h.tapObject("ShowResult"));
        h.step();
        EXPECT_TRUE(active("GameOver"));
        EXPECT_FALSE(active("ShowResult"));
    }
}

TEST_F(BoardScene, HumanMatesTheEngineAndHearsTheWin) {
    // The queen on h5 and the bishop on c4 both bear on f7, so the queen's capture there is mate
    // on the seventh half-move.
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 ");
    cgChessBoardScript& b = load();
    touchPiece("h5");
    touchSquare("f7");
    settle();
    EXPECT_TRUE(b.game().over());
    EXPECT_EQ(text("GameOverText"), "Checkmate \u2014 White wins, 1\u20130");
    EXPECT_EQ(text("GameOverDetail"), "Player 1 wins");
    EXPECT_EQ(soundCount("win"), 1);
    EXPECT_EQ(b.movesMade(), 7);  // the engine does not play on after the mate
    // Gives the rate panel time to grow to its full size before its scale is compared with 1.
    h.stepSeconds(2.5f);
    EXPECT_EQ(h.find("RateApp")->localScale(), (platform::Vec3{1, 1, 1}));
    b.presentation().openURL();
    ASSERT_EQ(h.records().linksOpened.size(), 1u);
    EXPECT_EQ(h.records().linksOpened[0], korvane::board::BoardPresentation::DEFAULT_STORE_URL);
}

TEST_F(BoardScene, RepeatedMovesEndTheGameAsADraw) {
    h.prefs().setInt(TWO_PLAYERS, 1);
    cgChessBoardScript& b    = load();
    const char* shuffle[][2] = {{"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"},
                                {"g1", "f3"}, {"g8", "f6"}, {"f3", "g1"}, {"f6", "g8"},
                                {"g1", "f3"}, {"g8", "f6"}};
    for (int i = 0; i < 10; ++i) {
        // Checked before each half-move, so the game has to be running after 0 to 9 of them and
        // over after exactly 10.
        EXPECT_FALSE(b.game().over()) << "after " << i << " half-moves";
        play(shuffle[i][0], shuffle[i][1]);
    }
    EXPECT_TRUE(b.game().over());
    EXPECT_TRUE(
        (b.game().end() && b.game().end()->reason == korvane::game::GameEndReason::Repetition));
    EXPECT_EQ(text("GameOverText"), "Draw by repetition, \u00BD\u2013\u00BD");
}

TEST_F(BoardScene, PromotionAndEnPassantUpdateTheViews) {
    h.prefs().setInt(TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    startPosition({{"e1", 6}, {"a7", 1}, {"e5", 1}, {"h5", -6}, {"d7", -1}},
                  BoardMode::PlayerVsPlayer);
    play("a7", "a8");
    touchSquare("a8");  // the queen, first in the promotion picker
    settle();
    cgChessPieceScript* queen = b.pieces()._getPieceOn("a8");
    ASSERT_NE(queen, nullptr);
    EXPECT_EQ(queen->type, cgChessPieceScript::Type::WhiteQueen);
    // The piece stays the same object through the promotion: only the child model shown under its
    // holder changes, from pawn to queen.
    EXPECT_TRUE(queen->threeDPieceHolder->findChild("WhiteQueen")->activeSelf());
    EXPECT_FALSE(queen->threeDPieceHolder->findChild("WhitePawn")->activeSelf());

    play("d7", "d5");
    // The pointer is fetched before the capture, since afterwards no piece can be found on d5. The
    // captured piece's object lives on, marked dead, which is why it can still be read below.
    cgChessPieceScript* victim = b.pieces()._getPieceOn("d5");
    ASSERT_NE(victim, nullptr);
    // En passant: the pawn lands on d6 while the captured one stood on d5, so a square other than
    // the target has to be emptied.
    play("e5", "d6");
    EXPECT_EQ(code("d5"), 0);
    EXPECT_EQ(b.pieces()._getPieceOn("d5"), nullptr);
    EXPECT_TRUE(victim->dead);
    // The argument false picks the black pieces, so the lost pawn is counted there and takes the
    // first slot.
    EXPECT_EQ(b.presentation().capturedPieces().lost(false), 1);
    EXPECT_EQ(b.presentation().capturedPieces().slots(false)[0]->image, "piece2d.black.pawn");
    EXPECT_TRUE(b.presentation().capturedPieces().slots(false)[0]->enabled());
}

TEST_F(BoardScene, TouchesOnAPanelOrTheTableDoNothing) {
    cgChessBoardScript& b = load();
    touchPiece("g1");
    // The table beside the board is no square.
    ASSERT_TRUE(h.tapWorld({6.5f, -0.25f, 0.0f}));
    EXPECT_EQ(b.pieces().selectedPiece(), b.pieces()._getPieceOn("g1"));
    EXPECT_EQ(b.movesMade(), 0);
    // With the pause panel open no touch reaches the board.
    ASSERT_TRUE(h.tapObject("PauseButton"));
    ASSERT_TRUE(active("PausePanel"));
    // h3 is a legal target of the selected knight, so only the open panel keeps this touch from
    // playing the move.
    touchSquare("h3");
    EXPECT_EQ(b.movesMade(), 0);
    ASSERT_TRUE(h.tapObject("Resume"));
    EXPECT_FALSE(active("PausePanel"));
    // Escape first puts the lifted knight back, then opens and closes the pause panel.
    h.tapKey(platform::Key::Escape);
    h.step();
    EXPECT_EQ(b.pieces().selectedPiece(), nullptr);
    EXPECT_FALSE(active("PausePanel"));
    h.tapKey(platform::Key::Escape);
    h.step();
    EXPECT_TRUE(active("PausePanel"));
    h.tapKey(platform::Key::Escape);
    h.step();
    EXPECT_FALSE(active("PausePanel"));
    touchPiece("g1");
    touchSquare("h3");
    // The same touch on h3 goes through once the panel is closed. Without settle() the count is 1,
    // as the engine has not replied yet.
    EXPECT_EQ(b.movesMade(), 1);
}

TEST_F(BoardScene, LeavingSavesAndLoadsTheMenu) {
    cgChessBoardScript& b = load();
    play("e2", "e4");
    // Overwrites the save made after the engine's reply, so the game text checked below can only
    // come from the save on leaving.
    h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "stale");
    ASSERT_TRUE(h.tapObject("PauseButton"));
    ASSERT_TRUE(h.tapObject("ExitToMenu"));
    EXPECT_EQ(saved().rfind("1. e4 ", 0), 0u);
    ASSERT_FALSE(h.records().scenesLoaded.empty());
    EXPECT_EQ(h.records().scenesLoaded.back(), "Menu_Free");
    (void)b;
}

}  // namespace
}  // namespace board_test
