#include "board_scene/chess_scene.h"
#include "board_scene/review_panel.h"
#include "board_scene/typed_move.h"
#include "game/game_end.h"
#include "menus/game_import_panel.h"
#include "menus/menu_scene.h"
#include "menus/strength_levels.h"
#include "online/online_session.h"
#include "platform/game_object.h"
#include "platform/headless.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "review/game_review.h"
#include "scene_kit/translation.h"
#include "tests/relay/fake_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using korvane::tr;

// Every text a scene's widgets hold once it is built, shown or not, by object and kind,
// with the room it has and the width it takes (0 where the widget does not say).
struct ShownText {
    std::string text;
    float room  = 0;
    float width = 0;
};
using SceneTexts = std::map<std::string, ShownText>;

void collect(platform::TestHarness& h, SceneTexts& texts) {
    h.scene().forEachObject([&](platform::GameObject& o) {
        const auto* box    = o.getComponent<platform::UiRect>();
        const float room   = box != nullptr ? box->size.x : 0;
        const auto widthOf = [&h](const std::string& text, int size) {
            return h.engine().backend().textWidth(text, size);
        };
        if (auto* t = o.getComponent<platform::Text>(); t != nullptr && !t->text.empty()) {
            texts[o.name() + " text"] = {t->text, room, widthOf(t->text, t->fontSize)};
        }
        if (auto* b = o.getComponent<platform::Button>(); b != nullptr && !b->label.empty()) {
            texts[o.name() + " button"] = {b->label, room, widthOf(b->label, b->fontSize)};
        }
        if (auto* t = o.getComponent<platform::Toggle>(); t != nullptr && !t->label.empty()) {
            // The label has the room beside the switch.
            const float beside =
                box != nullptr ? platform::Toggle::labelRoom(box->size.x, box->size.y) : 0;
            texts[o.name() + " toggle"] = {t->label, beside, widthOf(t->label, t->fontSize)};
        }
        if (auto* f = o.getComponent<platform::InputField>();
            f != nullptr && !f->placeholder.empty()) {
            texts[o.name() + " field"] = {f->placeholder};
        }
    });
}

// The menu (with its privacy note), the board scene and the online scene, built on the
// headless backend.
SceneTexts builtTexts() {
    SceneTexts texts;
    {
        platform::TestHarness h;
        korvane::menus::registerMenuScene(h.engine());
        h.load("Menu_Free");
        h.step();
        collect(h, texts);
    }
    {
        platform::TestHarness h;
        h.engine().workers().setInline(true);
        korvane::board::registerChessScene(h.engine());
        h.registerScene("Menu_Free", [](platform::Scene&) {});
        h.load("Chess_3D");
        h.step();
        collect(h, texts);
    }
    {
        // The online scene: the board in its online mode and the lobby, with no bridge to
        // start (the lobby says so).
        platform::TestHarness h;
        h.engine().workers().setInline(true);
        korvane::relaytest::FakeOs os;
        h.registerScene(korvane::online::ONLINE_SCENE_NAME, [&os](platform::Scene& scene) {
            korvane::online::buildOnlineScene(scene, {&os, 5050, true});
        });
        h.load(korvane::online::ONLINE_SCENE_NAME);
        h.step(3);
        collect(h, texts);
    }
    return texts;
}

// The English texts a catalogue translates: its msgid lines (one line each here).
std::set<std::string> catalogueEntries(const std::string& language) {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/po/" + language + ".po");
    std::set<std::string> entries;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("msgid \"") && line.size() > 8) {
            std::string text;
            for (std::size_t i = 7; i + 1 < line.size(); ++i) {
                if (line[i] == '\\' && i + 2 < line.size()) {
                    ++i;
                }
                text += line[i];
            }
            entries.insert(text);
        }
    }
    return entries;
}

// Texts that are no words of a language: symbols, the game's name, the version.
bool needsNoTranslation(const std::string& text) {
    bool letters = false;
    for (const char c : text) {
        letters = letters || std::isalpha(static_cast<unsigned char>(c));
    }
    return !letters || text == "Korvane Chess" || text.starts_with("ver. ");
}

void chooseLanguage(const std::string& language) {
    // The machine may have no locale of the language installed; the game shows its texts
    // all the same.
    setenv("LANG", (language + "_XX.UTF-8").c_str(), 1);
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    korvane::useCatalogues(KORVANE_LOCALE_DIR);
}

// What the game shows besides the scenes' widgets: the levels' names, the clocks, the
// typed move's errors.
std::vector<std::string> otherTexts() {
    std::vector<std::string> texts;
    for (int level = korvane::menus::kMinStrength; level <= korvane::menus::kMaxStrength; ++level) {
        texts.emplace_back(levelName(level));
    }
    for (const auto& clock : korvane::menus::GameImportPanel::CLOCKS) {
        texts.emplace_back(clock.label);
    }
    // The typed move's errors in its box.
    for (const char* message : korvane::board::typedMoveMessages()) {
        texts.emplace_back(message);
    }
    texts.emplace_back("a move is still being shown");
    // What a review says a better move gains.
    for (const char* gain : korvane::review::MATERIAL_GAINS) {
        texts.emplace_back(gain);
    }
    return texts;
}

TEST(Translation, EveryCatalogueHoldsEveryTextTheGameShows) {
    // English, without catalogues: the texts as the code gives them.
    const SceneTexts english = builtTexts();
    ASSERT_GT(english.size(), 40u);
    for (const std::string language : {"de", "fr"}) {
        SCOPED_TRACE(language);
        const std::set<std::string> entries = catalogueEntries(language);
        ASSERT_GT(entries.size(), 100u);
        for (const auto& [where, shown] : english) {
            // The panels' names are the players' (the computer's is filled into a pattern
            // the catalogues hold), not words of the game.
            const bool playerName = where == "P1Name text" || where == "P2Name text";
            if (!needsNoTranslation(shown.text) && !playerName) {
                EXPECT_TRUE(entries.contains(shown.text)) << where << ": \"" << shown.text << "\"";
            }
        }
        for (const std::string& text : otherTexts()) {
            EXPECT_TRUE(entries.contains(text)) << "\"" << text << "\"";
        }
    }
}

class InLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(InLanguage, TheScenesAndTheEndOfAGameSpeakIt) {
    const std::string language = GetParam();
    const SceneTexts english   = builtTexts();
    chooseLanguage(language);
    EXPECT_EQ(korvane::textLanguage(), language);
    const SceneTexts shown = builtTexts();
    ASSERT_EQ(shown.size(), english.size());
    int translated = 0;
    for (const auto& [where, text] : english) {
        const ShownText& there = shown.at(where);
        translated += there.text != text.text ? 1 : 0;
        // Where the English text fits its widget, the translation fits too.
        if (text.room > 0 && text.width <= text.room) {
            EXPECT_LE(there.width, there.room) << where << ": \"" << there.text << "\"";
        }
    }
    // Only the symbols, the game's name and a few words that read the same stay as they are.
    EXPECT_GT(translated, static_cast<int>(english.size()) * 3 / 4);

    const bool german = language == "de";
    EXPECT_EQ(shown.at("pveLabel text").text,
              german ? "Gegen den Computer" : "Contre l'ordinateur");
    using korvane::game::GameEnd;
    using korvane::game::GameEndReason;
    using korvane::game::GameOutcome;
    const auto title = [](GameEndReason reason, GameOutcome outcome) {
        return korvane::game::gameEndTitle(GameEnd{reason, outcome},
                                           [](const char* e) { return std::string(tr(e)); });
    };
    EXPECT_EQ(title(GameEndReason::Checkmate, GameOutcome::BlackWins),
              german ? "Matt — Schwarz gewinnt, 0–1" : "Mat — les Noirs gagnent, 0–1");
    EXPECT_EQ(title(GameEndReason::Stalemate, GameOutcome::Draw),
              german ? "Patt — Remis, ½–½" : "Pat — partie nulle, ½–½");
    EXPECT_EQ(korvane::fill(tr("%1 offers a draw. %2, do you accept?"), {tr("White"), "Anna"}),
              german ? "Weiß bietet Remis an. Anna, nimmst du an?"
                     : "Blancs propose la nulle. Anna, acceptez-vous ?");
    // A reviewed move's better move, worded in the language with the moves as they are.
    korvane::review::MoveReview move;
    move.judgement.moveClass = korvane::review::MoveClass::Mistake;
    move.bestSan             = "Nxe5";
    move.betterLine          = {"14. Nxe5", "Bxe5", "15. Qxd5"};
    move.betterGain          = "winning a pawn";
    EXPECT_EQ(korvane::board::betterMoveSentence(move),
              german ? "Besser war Nxe5, gewinnt einen Bauern: 14. Nxe5 Bxe5 15. Qxd5"
                     : "Mieux valait Nxe5, qui gagne un pion : 14. Nxe5 Bxe5 15. Qxd5");
    move.betterGain   = "";
    move.betterMateIn = 3;
    EXPECT_EQ(korvane::board::betterMoveSentence(move),
              german ? "Besser war Nxe5, mit Matt in 3: 14. Nxe5 Bxe5 15. Qxd5"
                     : "Mieux valait Nxe5, qui mate en 3 : 14. Nxe5 Bxe5 15. Qxd5");
    // What the game writes for other programs stays English: the PGN result and the
    // headline without a translation.
    EXPECT_EQ(korvane::game::pgnResult(GameOutcome::BlackWins), "0-1");
    EXPECT_EQ(
        korvane::game::gameEndTitle(GameEnd{GameEndReason::Checkmate, GameOutcome::BlackWins}),
        "Checkmate — Black wins, 0–1");
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, InLanguage, ::testing::Values("de", "fr"));

TEST(Translation, AMissingOrBrokenCatalogueLeavesTheGameInEnglish) {
    const auto folder = std::filesystem::path(::testing::TempDir())
                        / ("korvane-catalogues-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "de" / "LC_MESSAGES");
    // A catalogue cut short and one of noise, where the game looks for German.
    std::ifstream real(std::string(KORVANE_LOCALE_DIR) + "/de/LC_MESSAGES/korvane.mo",
                       std::ios::binary);
    std::ostringstream bytes;
    bytes << real.rdbuf();
    ASSERT_GT(bytes.str().size(), 100u);
    setenv("LANG", "de_DE.UTF-8", 1);
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    for (const std::string& broken : {bytes.str().substr(0, 40), std::string(4096, '\x95')}) {
        std::ofstream(folder / "de" / "LC_MESSAGES" / "korvane.mo", std::ios::binary) << broken;
        korvane::useCatalogues(folder.string());
        EXPECT_STREQ(tr("Play the Computer"), "Play the Computer");
        EXPECT_EQ(korvane::textLanguage(), "en");
    }
    // No catalogue of the language at all.
    setenv("LANGUAGE", "sv", 1);
    korvane::useCatalogues(KORVANE_LOCALE_DIR);
    EXPECT_STREQ(tr("Play the Computer"), "Play the Computer");
    EXPECT_EQ(korvane::fill(tr("%1 wins"), {"Anna"}), "Anna wins");
    std::filesystem::remove_all(folder);
}

TEST(Translation, FillPutsThePartsInTheirPlaces) {
    EXPECT_EQ(korvane::fill("%2 before %1", {"a", "b"}), "b before a");
    EXPECT_EQ(korvane::fill("100% sure, %3 unknown, %", {"a"}), "100% sure, %3 unknown, %");
}

}  // namespace
