#include "board_scene/board_pref_keys.h"
#include "board_scene/chess_scene.h"
#include "platform/headless.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

namespace pref = korvane::pref;

// A game with captures, a capturing promotion, castling and a rook named by its file.
constexpr const char* SHORT_GAME = "[SetUp \"1\"]\n"
                                   "[FEN \"r3k3/1P6/8/8/6n1/8/7P/R3K2R w KQ - 0 1\"]\n\n"
                                   "1. bxa8=Q+ Ke7 2. O-O Nxh2 3. Kxh2 Ke6 4. Rfe1+ *\n";

// The board scene's shown log and the game it keeps, in `language` with the local piece
// letters chosen or not.
struct Shown {
    std::string log;
    std::string saved;
};
Shown boardIn(const char* language, bool localLetters) {
    setenv("LANG", (std::string(language) + "_XX.UTF-8").c_str(), 1);
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    korvane::useCatalogues(KORVANE_LOCALE_DIR);
    platform::TestHarness h;
    h.engine().workers().setInline(true);
    korvane::board::registerChessScene(h.engine());
    h.registerScene("Menu_Free", [](platform::Scene&) {});
    h.prefs().setInt(pref::TWO_PLAYERS, 1);
    h.prefs().setInt(pref::LOCAL_PIECE_LETTERS, localLetters ? 1 : 0);
    h.prefs().setString(pref::PENDING_GAME, SHORT_GAME);
    h.load("Chess_3D");
    h.step();
    auto* log = h.component<platform::Text>("MoveLogText");
    return {log != nullptr ? log->text : "<missing>",
            h.prefs().getString(pref::SAVED_TWO_PLAYER_GAME, "")};
}

class PieceLettersIn : public ::testing::TestWithParam<const char*> {};

TEST_P(PieceLettersIn, OnlyTheShownLogTakesThem) {
    const std::string language = GetParam();
    const Shown english        = boardIn(GetParam(), false);
    EXPECT_EQ(english.log, "1. bxa8=Q+ Ke7\n2. O-O Nxh2\n3. Kxh2 Ke6\n4. Rfe1+");
    const Shown local = boardIn(GetParam(), true);
    EXPECT_EQ(local.log, language == "de"   ? "1. bxa8=D+ Ke7\n2. O-O Sxh2\n3. Kxh2 Ke6\n4. Tfe1+"
                         : language == "fr" ? "1. bxa8=D+ Re7\n2. O-O Cxh2\n3. Rxh2 Re6\n4. Tfe1+"
                                            : english.log);
    // The kept game is the same PGN, in English letters, whatever the log shows.
    EXPECT_EQ(local.saved, english.saved);
    EXPECT_NE(local.saved.find("1. bxa8=Q+ Ke7 2. O-O Nxh2 3. Kxh2 Ke6 4. Rfe1+"),
              std::string::npos)
        << local.saved;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, PieceLettersIn, ::testing::Values("de", "fr", "en"));

}  // namespace
