#pragma once
// The games of a PGN text with many of them, as the game list shows them: the listed
// games (notation/pgn_list.h), the filter typed, the rows in view and the game chosen. No
// scene here: the panel (menus/game_list_panel.h) draws what this holds and hands it the
// player's keys and touches.
//
// A game is read whole only when it is opened, or when its row comes into view (to mark a
// game that cannot be opened before the player picks it); a list of 100,000 games costs
// one pass over the text and a few short strings a game.

#include "notation/pgn_list.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::menus {

// A row's texts, as shown.
struct GameListRow {
    std::string players;  // "White – Black", a missing name as "?"
    std::string result;   // "1-0", "0-1", "½-½" or "*"
    std::string date;     // the known part of the Date tag ("2024.03", "1924"), or empty
    std::string moves;    // the main line's full moves as digits
    std::string event;    // empty for an unknown event ("?")
};

GameListRow gameListRow(const PgnListEntry& entry);

// A game picked from the list and read whole: its own text, ready to hand to the board.
struct PickedGame {
    std::string text;
    bool whiteToMove = true;
};

class GameList {
public:
    // The longest filter kept, in bytes (a longer typed text is cut at a character).
    static constexpr std::size_t MAX_FILTER_BYTES = 64;
    // The most game text read in one call of checkShown, so that a row of huge games
    // coming into view spreads its reading over several frames.
    static constexpr std::size_t CHECK_BUDGET_BYTES = std::size_t{2} << 20;

    enum class Check : std::uint8_t {
        Unknown,
        Readable,
        Unreadable
    };

    GameList() = default;
    GameList(std::shared_ptr<const std::string> text, PgnList list);

    const PgnList& list() const { return _list; }
    std::size_t totalGames() const { return _list.games.size(); }
    // The games that pass the filter, as indices into list().games, in file order.
    const std::vector<std::size_t>& shown() const { return _shown; }

    const std::string& filter() const { return _filter; }
    void setFilter(std::string_view filter);
    // Typed text appended to the filter; control characters are dropped.
    void type(std::string_view utf8);
    // The filter's last character removed.
    void backspace();

    // How many rows the panel has room for (at least 1).
    void setRowsInView(int rows);
    int rowsInView() const { return _rowsInView; }
    // The first shown game in view, as a position in shown().
    std::size_t top() const { return _top; }
    // Rows scrolled: positive towards the end of the list; clamped to the list.
    void scrollBy(int rows);
    // The top row placed so that the list's position `fraction` (0 first, 1 last) is shown.
    void scrollTo(float fraction);
    // 0 with the first row at the top, 1 with the last row at the bottom.
    float scrollFraction() const;

    // The chosen game as a position in shown(), if any.
    std::optional<std::size_t> selected() const { return _selected; }
    // Chooses the game in row `row` of the view (0 = the top one); false when that row is
    // empty.
    bool selectRow(int row);
    // Moves the choice by `rows` (a page is rowsInView()), clamped to the list, and keeps
    // it in view. With nothing chosen, a step down chooses the first game in view and a
    // step up the last one.
    void moveSelection(int rows);
    void pageDown() { moveSelection(_rowsInView); }
    void pageUp() { moveSelection(-_rowsInView); }

    // Reads the games in view that have not been read yet, up to CHECK_BUDGET_BYTES of
    // text; true when it read any.
    bool checkShown();
    Check check(std::size_t game) const;

    // The chosen game read whole; nothing and `error` set when nothing is chosen or the
    // game cannot be opened (the game is then marked).
    std::optional<PickedGame> pick(std::string& error);

private:
    void _refilter();
    void _keepSelectionInView();
    std::size_t _mostTop() const;

    std::shared_ptr<const std::string> _text;
    PgnList _list;
    std::string _filter;
    std::vector<std::size_t> _shown;
    std::vector<Check> _checks;
    int _rowsInView  = 1;
    std::size_t _top = 0;
    std::optional<std::size_t> _selected;
};

}  // namespace korvane::menus
