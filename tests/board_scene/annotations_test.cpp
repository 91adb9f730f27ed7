// A game's record on the board: its comments, NAGs and variations kept while it is looked
// through and written back with its tags, and the bad records a player may open.
#include "board_fixture.h"
#include "board_scene/game_actions.h"
#include "notation/pgn.h"
#include "platform/input.h"
#include "platform/prefs.h"

#include <string>

namespace board_test {
namespace {

using korvane::board::cgGameActions;
using korvane::board::LogView;

class Annotations : public BoardScene {
protected:
    cgChessBoardScript& open(const std::string& pgn) {
        h.prefs().setString(korvane::pref::PENDING_GAME, pgn);
        cgChessBoardScript& b = load();
        settle();
        return b;
    }
    // The note line as shown, or empty while the moves have its place.
    std::string note() {
        auto* t = h.component<platform::Text>("LogNote");
        return t && t->enabled() ? t->text : std::string();
    }
    std::string gamePgn() { return h.component<cgGameActions>("ChessBoard")->gamePgn(); }
    // Every setting and saved game but the game handed over, which the board takes.
    platform::PreferenceMap settings() {
        auto* store = dynamic_cast<platform::MemoryPreferenceStore*>(&h.prefs());
        EXPECT_NE(store, nullptr);
        platform::PreferenceMap values = store ? store->values() : platform::PreferenceMap{};
        values.erase(std::string(korvane::pref::PENDING_GAME));
        return values;
    }
};

const char* const ANNOTATED =
    "[Event \"Club \\\"night\\\"\"]\n[Site \"Hall\"]\n[Date \"2026.05.01\"]\n[Round \"3\"]\n"
    "[White \"Anna\"]\n[Black \"Ben\"]\n[Result \"1-0\"]\n[ECO \"C50\"]\n[Annotator \"Cleo\"]\n\n"
    "{An old favourite.} 1. e4 e5 2. Nf3 Nc6 3. Bc4 $1 {The Italian game.} (3. Bb5 a6) 3... Bc5 "
    "4. c3 ?! Nf6 {Black hits e4 at once.} 1-0\n";

// Looking through the game shows each move's comment in the log; Save PGN writes back every
// tag, comment, NAG and variation, field by field as read.
TEST_F(Annotations, ARecordsNotesAreShownAndWrittenBack) {
    cgChessBoardScript& b = open(ANNOTATED);
    ASSERT_TRUE(b.game().over());
    EXPECT_EQ(note(), "Black hits e4 at once.");
    h.tapKey(platform::Key::Home);
    h.step(2);
    EXPECT_EQ(note(), "An old favourite.");
    b.showPly(5);
    h.step();
    EXPECT_EQ(note(), "The Italian game.");
    b.showPly(6);
    h.step();
    EXPECT_EQ(note(), "");
    // The note takes the lowest line; the moves keep the rest.
    auto* view = h.component<LogView>("MoveLog");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(logLine(0).rfind("1. e4 e5", 0), 0u) << logLine(0);

    PgnReading source = readPgn(ANNOTATED);
    PgnReading back   = readPgn(gamePgn());
    ASSERT_TRUE(source.game && back.game) << back.error;
    EXPECT_EQ(back.game->tags, source.game->tags);
    EXPECT_EQ(back.game->result, "1-0");
    EXPECT_EQ(back.game->leadingComments, source.game->leadingComments);
    ASSERT_EQ(back.game->moves.size(), source.game->moves.size());
    for (std::size_t i = 0; i < source.game->moves.size(); ++i) {
        const PgnMove& was = source.game->moves[i];
        const PgnMove& is  = back.game->moves[i];
        EXPECT_EQ(is.nags, was.nags) << "ply " << i + 1;
        EXPECT_EQ(is.comments, was.comments) << "ply " << i + 1;
        EXPECT_EQ(is.variations, was.variations) << "ply " << i + 1;
    }
}

// An unfinished record goes on as a game: the moves added are written after the annotated
// ones, and a take-back past a comment drops it.
TEST_F(Annotations, MovesPlayedOnARecordAreWrittenAfterItsNotes) {
    h.prefs().setInt(korvane::pref::TWO_PLAYERS, 1);
    cgChessBoardScript& b = open("[White \"Anna\"]\n[Black \"Ben\"]\n\n1. e4 {King's pawn} e5 "
                                 "{Open game} *");
    ASSERT_FALSE(b.game().over());
    EXPECT_EQ(note(), "Open game");
    play("g1", "f3");
    EXPECT_EQ(note(), "");
    const std::string pgn = gamePgn();
    EXPECT_NE(pgn.find("1. e4 {King's pawn} 1... e5 {Open game} 2. Nf3 *"), std::string::npos)
        << pgn;
    EXPECT_NE(pgn.find("[White \"Anna\"]"), std::string::npos) << pgn;
    h.prefs().setInt(korvane::pref::TWO_PLAYERS, 0);
}

// Records a player may meet in the wild: each opens or is refused at once, with a clear
// outcome, and the saved games and settings stay as they were (a finished game is only
// looked at).
TEST_F(Annotations, BadRecordsOpenOrAreRefusedAndChangeNothing) {
    std::string nested = "[Result \"1-0\"]\n\n1. e4 ";
    for (int i = 0; i < 5000; ++i) {
        nested += "(1. d4 ";
    }
    nested += std::string(5000, ')') + " e5 1-0";
    struct Case {
        const char* name;
        std::string pgn;
        bool opens;
        std::string note;  // the note shown at the last position
    };
    const Case cases[] = {
        {"a million-character comment",
         "[Result \"1-0\"]\n\n1. e4 e5 {" + std::string(1'000'000, 'x') + "} 1-0", true, "x"},
        {"5,000 nested variations", nested, true, ""},
        {"tags with control characters and quotes",
         "[White \"A\\\"nna\x01\x07 B\"]\n[Black \"\x1b[31mBen\"]\n[Result \"0-1\"]\n\n1. e4 e5 "
         "0-1",
         true, ""},
        {"a result the board contradicts", "[Result \"1-0\"]\n\n1. f3 e5 2. g4 Qh4# 1-0", true,
         "result"},
        {"a comment never closed", "[Result \"1-0\"]\n\n1. e4 {no end 1-0", false, ""},
        {"a variation never closed", "[Result \"1-0\"]\n\n1. e4 (1. d4 d5 1-0", false, ""},
        {"more than the largest game text", "1. e4 {" + std::string(MAX_PGN_BYTES, 'y') + "} *",
         false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.prefs().setString(korvane::pref::SAVED_GAME_LIST, "1. d4 d5 ");
        const platform::PreferenceMap before = settings();
        cgChessBoardScript& b                = open(c.pgn);
        EXPECT_EQ(h.prefs().getString(korvane::pref::PENDING_GAME, "x"), "");
        EXPECT_EQ(settings(), before);
        if (!c.opens) {
            EXPECT_EQ(b.movesMade(), 2) << "the saved game is shown";
            continue;
        }
        EXPECT_TRUE(b.game().over());
        EXPECT_LE(note().size(), LogView::NOTE_MOST_BYTES + 3);
        if (c.note.empty()) {
            EXPECT_EQ(note(), "");
        } else {
            EXPECT_NE(note().find(c.note), std::string::npos) << note();
        }
        // Shown names hold no control characters; the game is written back whole.
        for (const char* panel : {"P1Name", "P2Name"}) {
            for (char ch : text(panel)) {
                EXPECT_GE(static_cast<unsigned char>(ch), ' ') << panel;
            }
        }
        PgnReading back = readPgn(gamePgn());
        ASSERT_TRUE(back.game) << back.error;
        EXPECT_EQ(back.game->moves.size(), b.game().plies());
    }
}

// A finished record shows its players as people, and its menu goes on from the final
// position where that has a move; a mate has none.
TEST_F(Annotations, AFinishedRecordShowsPeopleAndGoesOnFromItsEnd) {
    cgChessBoardScript& b = open(ANNOTATED);
    ASSERT_TRUE(b.game().over());
    auto* white  = h.component<platform::Image>("P1Avatar");
    auto* black  = h.component<platform::Image>("P2Avatar");
    auto* winner = h.component<platform::Image>("WinnerImage");
    ASSERT_TRUE(white && black && winner);
    EXPECT_NE(white->image, "avatar.7");
    EXPECT_NE(black->image, "avatar.7");
    EXPECT_EQ(winner->image, white->image);
    ASSERT_TRUE(h.tapObject("PauseButton"));
    h.step(2);
    EXPECT_TRUE(active("PauseContinue"));
    ASSERT_TRUE(h.tapObject("PauseContinueTwoPlayers"));
    settle();
    EXPECT_FALSE(b.game().over());
    EXPECT_EQ(b.movesMade(), 0);
    EXPECT_EQ(b.game().startFullMove(), 5);
    EXPECT_FALSE(active("PausePanel"));
    h.prefs().setInt(korvane::pref::TWO_PLAYERS, 0);

    open("1. f3 e5 2. g4 Qh4# 0-1");
    ASSERT_TRUE(h.tapObject("PauseButton"));
    h.step(2);
    EXPECT_FALSE(active("PauseContinue"));
}

}  // namespace
}  // namespace board_test
