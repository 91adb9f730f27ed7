// The game list without a scene: the rows' texts, the filter, the rows in view and the
// game chosen, a game read when it is picked; and the list's layout on every window shape.

#include "menus/game_list.h"
#include "menus/game_list_layout.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace korvane::menus {
namespace {

std::string game(const std::string& white, const std::string& black, const std::string& moves) {
    return "[White \"" + white + "\"]\n[Black \"" + black + "\"]\n[Result \"*\"]\n\n" + moves
           + " *\n\n";
}

// Twenty-five games: "Player 0" against "Rival 0" ... , the fourth with an illegal move.
GameList twentyFive() {
    std::string file;
    for (int i = 0; i < 25; ++i) {
        file += game("Player " + std::to_string(i), "Rival " + std::to_string(i % 5),
                     i == 3 ? "1. e4 e5 2. Ke3" : "1. e4 e5 2. Nf3");
    }
    auto text = std::make_shared<const std::string>(file);
    return GameList(text, listPgnGames(*text));
}

TEST(GameListRow, ShowsWhatIsKnownOfEachGame) {
    const struct {
        PgnListEntry entry;
        GameListRow row;
    } cases[] = {
        {{0, 0, "Anna", "Ben", "1/2-1/2", "2024.03.01", "Open", 41},
         {"Anna \u2013 Ben", "\u00bd-\u00bd", "2024.03.01", "41", "Open"}},
        {{0, 0, "", "?", "1-0", "2024.03.??", "?", 0}, {"? \u2013 ?", "1-0", "2024.03", "0", ""}},
        {{0, 0, " Anna ", "Ben", "*", "????.??.??", "", 3}, {"Anna \u2013 Ben", "*", "", "3", ""}},
        {{0, 0, "A", "B", "0-1", "1924", "x", 1}, {"A \u2013 B", "0-1", "1924", "1", "x"}},
    };
    for (const auto& c : cases) {
        const GameListRow row = gameListRow(c.entry);
        EXPECT_EQ(row.players, c.row.players);
        EXPECT_EQ(row.result, c.row.result);
        EXPECT_EQ(row.date, c.row.date);
        EXPECT_EQ(row.moves, c.row.moves);
        EXPECT_EQ(row.event, c.row.event);
    }
}

TEST(GameList, FiltersByTypedNameAndKeepsTheChosenGame) {
    GameList list = twentyFive();
    EXPECT_EQ(list.shown().size(), 25u);
    list.setRowsInView(10);
    list.moveSelection(13);  // from nothing chosen: row 13 of the list
    ASSERT_EQ(list.selected(), 12u);
    EXPECT_EQ(list.top(), 3u);  // scrolled to keep it in view

    list.type("rival 2");  // Rival 2 plays games 2, 7, 12, 17, 22
    EXPECT_EQ(list.shown(), (std::vector<std::size_t>{2, 7, 12, 17, 22}));
    EXPECT_EQ(list.selected(), 2u);  // game 12 stays chosen
    list.type("\x01\x7f");           // control characters are not typed
    EXPECT_EQ(list.filter(), "rival 2");
    list.backspace();
    list.type("9");
    EXPECT_TRUE(list.shown().empty());
    EXPECT_FALSE(list.selected());
    list.setFilter("");
    EXPECT_EQ(list.shown().size(), 25u);

    // A filter is bounded, and cut at a character, never inside one.
    std::string longName;
    for (int i = 0; i < 40; ++i) {
        longName += "\u00e9";  // two bytes each
    }
    list.setFilter("x" + longName);
    EXPECT_LE(list.filter().size(), GameList::MAX_FILTER_BYTES);
    EXPECT_EQ(list.filter().size() % 2, 1u) << "a split character";
    list.backspace();
    EXPECT_EQ(list.filter().size() % 2, 1u);
}

TEST(GameList, StepsAndPagesStayInTheList) {
    GameList list = twentyFive();
    list.setRowsInView(10);
    list.moveSelection(-1);  // from nothing chosen, up chooses the last row in view
    EXPECT_EQ(list.selected(), 9u);
    list.pageDown();
    EXPECT_EQ(list.selected(), 19u);
    EXPECT_EQ(list.top(), 10u);
    list.pageDown();
    EXPECT_EQ(list.selected(), 24u);
    EXPECT_EQ(list.top(), 15u);  // the last row at the bottom, not beyond
    list.moveSelection(-100000);
    EXPECT_EQ(list.selected(), 0u);
    EXPECT_EQ(list.top(), 0u);

    // Scrolling moves the view and leaves the choice.
    list.scrollBy(7);
    EXPECT_EQ(list.top(), 7u);
    list.scrollBy(1000);
    EXPECT_EQ(list.top(), 15u);
    EXPECT_FLOAT_EQ(list.scrollFraction(), 1.0f);
    list.scrollTo(0.5f);
    EXPECT_EQ(list.top(), 8u);
    list.scrollTo(-3);
    EXPECT_EQ(list.top(), 0u);
    list.scrollTo(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(list.top(), 0u);
    EXPECT_TRUE(list.selectRow(9));
    EXPECT_EQ(list.selected(), 9u);
    EXPECT_FALSE(list.selectRow(10));  // beyond the rows in view
    EXPECT_FALSE(list.selectRow(-1));

    // Fewer games than rows: nothing to scroll, rows past the end choose nothing.
    list.setFilter("rival 4");
    list.scrollBy(3);
    EXPECT_EQ(list.top(), 0u);
    EXPECT_FALSE(list.selectRow(5));
}

TEST(GameList, AGameIsReadWholeWhenShownAndWhenPicked) {
    GameList list = twentyFive();
    list.setRowsInView(5);
    EXPECT_TRUE(list.checkShown());
    EXPECT_EQ(list.check(0), GameList::Check::Readable);
    EXPECT_EQ(list.check(3), GameList::Check::Unreadable);
    EXPECT_EQ(list.check(5), GameList::Check::Unknown);  // not in view yet
    EXPECT_FALSE(list.checkShown());                     // nothing left to read
    EXPECT_EQ(list.check(999), GameList::Check::Unknown);

    std::string error;
    EXPECT_FALSE(list.pick(error));
    EXPECT_NE(error, "");
    ASSERT_TRUE(list.selectRow(3));
    EXPECT_FALSE(list.pick(error));
    EXPECT_NE(error.find("Ke3"), std::string::npos) << error;

    ASSERT_TRUE(list.selectRow(1));
    const std::optional<PickedGame> picked = list.pick(error);
    ASSERT_TRUE(picked) << error;
    EXPECT_EQ(picked->text + "\n\n", game("Player 1", "Rival 1", "1. e4 e5 2. Nf3"));
    EXPECT_FALSE(picked->whiteToMove);
}

// The list laid out on every window shape's canvas: inside its box, no two parts over each
// other, the rows' cells inside their row, and on a phone every control big enough for a
// thumb.
TEST(GameListLayout, EveryCanvasPlacesEveryPartApart) {
    const platform::Vec2 canvases[] = {
        {1280, 720}, {960, 720}, {1080, 720}, {1706.7f, 720}, {720, 1280},
        {720, 1560}, {720, 720}, {1800, 720}, {720, 1800},
    };
    auto inside = [](const platform::Rect& in, const platform::Rect& r) {
        return r.x >= in.x - 0.5f && r.y >= in.y - 0.5f && r.x + r.w <= in.x + in.w + 0.5f
               && r.y + r.h <= in.y + in.h + 0.5f;
    };
    auto apart = [](const platform::Rect& a, const platform::Rect& b) {
        return a.x + a.w <= b.x + 0.5f || b.x + b.w <= a.x + 0.5f || a.y + a.h <= b.y + 0.5f
               || b.y + b.h <= a.y + 0.5f;
    };
    for (const platform::Vec2 canvas : canvases) {
        SCOPED_TRACE(std::to_string(canvas.x) + "x" + std::to_string(canvas.y));
        const GameListLayout g = gameListLayoutFor(canvas);
        const bool portrait    = canvas.y > canvas.x;
        EXPECT_EQ(g.twoLineRows, portrait || canvas.x < 900);
        ASSERT_FALSE(g.rows.empty());
        EXPECT_LE(g.rows.size(), static_cast<std::size_t>(GAME_LIST_MOST_ROWS));
        EXPECT_TRUE(inside({0, 0, canvas.x, canvas.y}, g.box));
        EXPECT_GE(g.rows.size(), portrait ? 9u : 5u);
        std::vector<platform::Rect> parts = {g.title,   g.count,    g.filterField, g.clear,
                                             g.track,   g.notice,   g.pageUp,      g.rowUp,
                                             g.rowDown, g.pageDown, g.cancel,      g.open};
        for (const GameListCell& h : g.header) {
            parts.push_back(h.rect);
        }
        parts.insert(parts.end(), g.rows.begin(), g.rows.end());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(inside(g.box, parts[i])) << "part " << i;
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                if (parts[i].w > 0 && parts[j].w > 0) {
                    EXPECT_TRUE(apart(parts[i], parts[j])) << "parts " << i << " and " << j;
                }
            }
        }
        const platform::Rect row{0, 0, g.rows[0].w, g.rows[0].h};
        for (const GameListCell* c : {&g.mark, &g.players, &g.result, &g.date, &g.moves}) {
            EXPECT_TRUE(inside(row, c->rect));
        }
        if (portrait) {
            for (const platform::Rect& r :
                 {g.clear, g.pageUp, g.rowUp, g.rowDown, g.pageDown, g.cancel, g.open, g.rows[0]}) {
                EXPECT_GE(std::min(r.w, r.h), 72.0f);
            }
        }
    }
    EXPECT_FALSE(gameListLayoutFor({0, 0}).rows.empty());  // a window with no area
}

}  // namespace
}  // namespace korvane::menus
