// The saved game and the move log: what leaving, returning, a killed program and unreadable
// saved texts leave on the board.
#include "board_fixture.h"
#include "board_scene/board_pref_keys.h"
#include "notation/notation.h"
#include "platform/prefs.h"

#include <filesystem>
#include <random>
#include <unistd.h>

namespace board_test {
namespace {

using korvane::pref::SAVED_GAME_LIST;

// What a player sees of a game: position, side to move, log and captured pieces.
struct GameView {
    // One signed code per square, where 0 means empty and the sign tells white from black.
    std::vector<std::int8_t> squares;
    int movesMade    = 0;
    bool whiteToMove = true;
    std::string log;
    int deadWhite = 0, deadBlack = 0;
    // These hold the pictures of enabled slots only, in slot order, so a picture hidden by a
    // take-back does not count as shown.
    std::vector<std::string> whiteSlots, blackSlots;
    friend bool operator==(const GameView&, const GameView&) = default;
};

GameView viewOf(cgChessBoardScript& b) {
    GameView v{b.game().board().squares,
               b.movesMade(),
               b.game().whiteToMove(),
               b.moveLogPanel().text()->text,
               b.presentation().capturedPieces().lost(true),
               b.presentation().capturedPieces().lost(false),
               {},
               {}};
    for (auto* slot : b.presentation().capturedPieces().slots(true)) {
        if (slot->enabled()) {
            v.whiteSlots.push_back(slot->image);
        }
    }
    for (auto* slot : b.presentation().capturedPieces().slots(false)) {
        if (slot->enabled()) {
            v.blackSlots.push_back(slot->image);
        }
    }
    return v;
}

TEST_F(BoardScene, ReturningToTheBoardRestoresTheGame) {
    h.prefs().setString(SAVED_GAME_LIST, "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qa5 ");
    cgChessBoardScript& b = load();
    EXPECT_EQ(b.movesMade(), 6);
    EXPECT_TRUE(b.game().whiteToMove());
    EXPECT_EQ(b.moveLogPanel().text()->text, "1. e4 d5\n2. exd5 Qxd5\n3. Nc3 Qa5");
    EXPECT_EQ(viewOf(b).whiteSlots, std::vector<std::string>{"piece2d.white.pawn"});
    EXPECT_EQ(viewOf(b).blackSlots, std::vector<std::string>{"piece2d.black.pawn"});
    EXPECT_EQ(b.presentation().livePieces().size(), 30u);

    play("d2", "d4");
    ASSERT_EQ(b.movesMade(), 8);
    const GameView before     = viewOf(b);
    cgChessBoardScript& again = load();
    EXPECT_EQ(viewOf(again), before);
    play("g1", "f3");  // and the game goes on
    EXPECT_EQ(again.movesMade(), 10);
}

TEST_F(BoardScene, AKilledProgramFindsTheLastHumanTurn) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("korvane-board-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.json";
    // A program on the store file, with its board scene loaded and started.
    auto program = [&file] {
        auto harness = std::make_unique<platform::TestHarness>(
            std::make_unique<platform::FilePreferenceStore>(file));
        korvane::board::registerChessScene(harness->engine());
        harness->engine().workers().setInline(true);
        harness->load("Chess_3D");
        harness->step();
        return harness;
    };
    {
        auto first = program();
        auto* b    = first->component<cgChessBoardScript>("ChessBoard");
        ASSERT_TRUE(first->tapWorld(korvane::board::squarePosition(squareIndex("e2"))
                                    + platform::Vec3{0, 0.4f, 0}));
        ASSERT_TRUE(first->tapWorld(korvane::board::squarePosition(squareIndex("e4"))));
        ASSERT_TRUE(first->stepUntil([&] { return b->movesMade() == 2 && !b->moveAnimating(); }));
        const GameView atHumanTurn = viewOf(*b);
        // The next human move is made and the program dies before the engine answers.
        b->_makeMove(cgBoard(b->game().board()).findStrictLegalMoves(true).front());
        // A second program opens the same store file while the first one still holds it.
        auto second    = program();
        auto* restored = second->component<cgChessBoardScript>("ChessBoard");
        EXPECT_EQ(viewOf(*restored).squares, atHumanTurn.squares);
        EXPECT_EQ(restored->movesMade(), 2);
        EXPECT_TRUE(restored->game().whiteToMove());
    }
    std::filesystem::remove_all(dir);
}

TEST_F(BoardScene, SavedTextsRestoreWhatTheyCan) {
    struct Case {
        const char* text;
        int moves;
    };
    const Case cases[] = {
        {" ", 0},  // a confirmed new game
        {"", 0},
        {"1. e4 e5 2. Ke7 ", 2},        // stops at the first move no piece can make
        {"1. e4 e5 2. Nf3", 2},         // the last token has no space after it
        {"1. e4 e5 2. Nf3+! Nc6 ", 2},  // two marks: not resolved
        {"1. e4 {a comment} e5 2. Nf3 Nc6 ", 4},
        {"\x01\xff\xfe garbage \x7f ", 0},
        {"1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7 ", 7},
    };
    for (const Case& c : cases) {
        h.prefs().setString(SAVED_GAME_LIST, c.text);
        cgChessBoardScript& b = load();
        EXPECT_EQ(b.movesMade(), c.moves) << "'" << c.text << "'";
        EXPECT_EQ(b.presentation().livePieces().size(),
                  static_cast<std::size_t>(std::count_if(b.game().board().squares.begin(),
                                                         b.game().board().squares.end(),
                                                         [](auto s) { return s != 0; })));
    }
}

// A resumed game in which white has lost both rooks still began at the standard start: the
// next save keeps it as its text, with white's castling rights at the start intact.
TEST_F(BoardScene, AResumedGameWithoutWhiteRooksIsSavedAsItsText) {
    const std::string saved =
        "1. d4 Nc6 2. b3 Nf6 3. Bf4 Nd5 4. Qd3 Nxf4 5. Qe4 g5 6. Qe3 d5 7. Qe5 Nxe5 8. e3 Nd7 "
        "9. Nd2 Ne6 10. Nc4 dxc4 11. g3 cxb3 12. c4 b2 13. h3 bxa1=Q 14. Kd2 Qxf1 15. Nf3 Qxh1 ";
    for (int resume = 0; resume < 2; ++resume) {
        h.prefs().setString(SAVED_GAME_LIST,
                            resume == 0 ? saved : h.prefs().getString(SAVED_GAME_LIST, ""));
        cgChessBoardScript& b = load();
        const int before      = b.movesMade();
        ASSERT_EQ(before, 30 + 2 * resume);
        // Any move of white's that is not castling (it has no rook to castle with).
        const cgSimpleMove m = cgBoard(b.game().board()).findStrictLegalMoves(true).front();
        play(b.game().board().SquareNames[m.from], b.game().board().SquareNames[m.to]);
        ASSERT_EQ(b.movesMade(), before + 2);
        const std::string again = h.prefs().getString(SAVED_GAME_LIST, "");
        EXPECT_EQ(again.rfind(saved, 0), 0u) << again;
        EXPECT_EQ(h.prefs().getString(korvane::pref::SAVED_GAME_PGN, ""), "");
    }
}

TEST_F(BoardScene, ARestoredFinishedGameShowsItsResult) {
    h.prefs().setString(SAVED_GAME_LIST, "1. f3 e5 2. g4 Qh4 ");
    cgChessBoardScript& b = load();
    EXPECT_TRUE(b.game().over());
    EXPECT_EQ(text("GameOverText"), "Checkmate \u2014 Black wins, 0\u20131");
    EXPECT_EQ(b.engineTurns().pendingEngineRequests(), 0);
}

TEST_F(BoardScene, RandomAndCutSavedTextsNeverBreakTheBoard) {
    const std::string game =
        "1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 6. Be3 e5 7. Nb3 Be6 8. f3 Be7 "
        "9. Qd2 O-O 10. O-O-O Nbd7 11. g4 b5 12. g5 b4 13. Ne2 Ne8 14. f4 a5 15. f5 a4 ";
    std::mt19937 rng(7);
    std::vector<std::string> texts;
    for (std::size_t cut = 0; cut <= game.size(); cut += 3) {
        texts.push_back(game.substr(0, cut));
    }
    for (int i = 0; i < 60; ++i) {
        std::string t = game;
        for (int k = 0; k < 6; ++k) {
            t[rng() % t.size()] = static_cast<char>(rng() % 256);
        }
        texts.push_back(t);
        std::string noise(rng() % 80, ' ');
        for (char& ch : noise) {
            ch = static_cast<char>(rng() % 256);
        }
        texts.push_back(noise);
    }
    for (const std::string& t : texts) {
        h.prefs().setString(SAVED_GAME_LIST, t);
        cgChessBoardScript& b = load();
        ASSERT_LE(b.movesMade(), 30);
        ASSERT_EQ(b.movesMade(), static_cast<int>(b.game().moves().size()));
        // The restored game is one the board can go on with.
        EXPECT_FALSE(cgBoard(b.game().board()).findLegalMoves(b.game().whiteToMove()).empty());
    }
}

TEST_F(BoardScene, ConfirmedNewGameStartsFromTheInitialPosition) {
    cgChessBoardScript& b = load();
    play("e2", "e4");
    b.confirmNewGame();
    EXPECT_EQ(saved(), " ");
    h.step(2);
    ASSERT_EQ(h.records().scenesLoaded.back(), "Chess_3D");
    cgChessBoardScript& fresh = board();
    EXPECT_EQ(fresh.movesMade(), 0);
    EXPECT_EQ(fresh.game().board().squares, cgBoard::defaultStartPosition);
}

TEST_F(BoardScene, TwoPlayerGamesNeitherSaveNorRestore) {
    // The stored one-player game acts as a marker: it must be neither loaded into the two-player
    // game nor overwritten by its moves.
    h.prefs().setString(SAVED_GAME_LIST, "1. e4 e5 ");
    h.prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
    cgChessBoardScript& b = load();
    EXPECT_EQ(b.movesMade(), 0);
    play("d2", "d4");
    EXPECT_EQ(saved(), "1. e4 e5 ");
    b.confirmNewGame();  // a new two-player game keeps the saved one-player game
    h.step(2);
    EXPECT_EQ(saved(), "1. e4 e5 ");
    EXPECT_EQ(board().movesMade(), 0);
}

// Reads children 1 to 3 of each row and skips child 0. The cells are white's move, black's move
// and the move number, for example "e2-e4", the reply and "1".
std::vector<std::vector<std::string>> logRows(cgChessBoardScript& b) {
    std::vector<std::vector<std::string>> rows;
    for (platform::GameObject* row : b.moveLogPanel().rows()) {
        std::vector<std::string> cells;
        for (std::size_t i = 1; i <= 3; ++i) {
            cells.push_back(row->child(i)->getComponent<platform::Text>()->text);
        }
        rows.push_back(cells);
    }
    return rows;
}

TEST_F(BoardScene, CoordinateLogKeepsOneRowPerFullMove) {
    cgChessBoardScript& b = load([](cgChessBoardScript& c) {
        c.setNotation(NotationType::Coordinate);
        c.engineTurns().setEarlyVariety(false);
    });
    play("e2", "e4");
    play("g1", "f3");
    auto rows = logRows(b);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "e2-e4");
    EXPECT_EQ(rows[1][0], "g1-f3");
    EXPECT_EQ(rows[0][2], "1");
    EXPECT_EQ(rows[1][2], "2");
    EXPECT_FALSE(rows[1][1].empty());  // the engine's reply
    EXPECT_EQ(b.moveLogPanel().text()->text.rfind("1. e2-e4 | ", 0), 0u);

    b.CheckStepBack();
    EXPECT_EQ(logRows(b).size(), 1u);
    EXPECT_EQ(b.moveLogPanel().rows().size(), 1u);
}

TEST_F(BoardScene, CoordinateLogTakeBackAsBlackClearsBlacksHalf) {
    h.prefs().setInt(korvane::pref::SIDE_PREF, 1);
    cgChessBoardScript& b =
        load([](cgChessBoardScript& c) { c.setNotation(NotationType::Coordinate); });
    // The engine plays white here, so its opening move has to be on the board before black can
    // answer.
    settle();
    play("e7", "e5");
    auto rows = logRows(b);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], "e7-e5");
    // Three half-moves are on the board: the opening, e7-e5 and white's second move. Taking back
    // two removes the second row and black's cell in the first, while white's opening stays.
    b.CheckStepBack();
    rows = logRows(b);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "");
    EXPECT_FALSE(rows[0][0].empty());
}

TEST_F(BoardScene, AlgebraicLogShowsTheGameAndMakesNoRows) {
    cgChessBoardScript& b = load();
    play("e2", "e4");
    EXPECT_EQ(b.moveLogPanel().text()->text.rfind("1. e4 ", 0), 0u);
    b.CheckStepBack();
    EXPECT_TRUE(b.moveLogPanel().rows().empty());
    play("d2", "d4");
    // The text starts again at move 1 with d4, so nothing of the move taken back may remain in it.
    EXPECT_EQ(b.moveLogPanel().text()->text.rfind("1. d4 ", 0), 0u);
}

// The restore shortcut replaces the game on the board: its captured pieces are shown once,
// not added to those already shown, and a move animation cut short by the rebuilt board
// leaves no lock behind.
TEST_F(BoardScene, RestoreShortcutReplacesTheGameOnTheBoard) {
    h.prefs().setString(SAVED_GAME_LIST, "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qa5 ");
    cgChessBoardScript& b   = load();
    const GameView restored = viewOf(b);
    touchPiece("d2");
    touchSquare("d4");
    // The shortcut has to arrive while the pawn is still moving, or the test would not cover a cut
    // animation.
    ASSERT_TRUE(b.moveAnimating());
    h.pressKey(platform::Key::LeftControl);
    h.tapKey(platform::Key::V);
    h.releaseKey(platform::Key::LeftControl);
    h.step();
    // The whole view is compared, so captured pawns counted twice, as 2 instead of 1 for each
    // colour, would show up here.
    EXPECT_EQ(viewOf(b), restored);
    EXPECT_FALSE(b.moveAnimating());
    play("d2", "d4");  // the game goes on from the restored position
    EXPECT_EQ(b.movesMade(), 8);
}

}  // namespace
}  // namespace board_test
