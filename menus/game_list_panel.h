#pragma once
// The list of the games of a PGN file or paste with more than one game, over the menu:
// one row a game (White – Black, result, date, moves, event), a filter typed straight
// from the keyboard (shown over the rows, cleared with Clear or Backspace), the wheel, a
// drag across the rows, the scroll track and the step buttons a row or a page at a time,
// and the keys Up, Down, Page Up, Page Down, Home, End, Enter and Escape. The first game
// is chosen when the list opens; a touch chooses a row and a second touch on it (or Enter,
// or "Open game") opens the game: it is read
// whole then, and one that cannot be read is marked and named in the notice while the
// list stays open. Opening the list writes nothing; only the game opened is handed on.

#include "menus/game_list.h"
#include "menus/game_list_layout.h"
#include "platform/component.h"
#include "platform/math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace platform

namespace korvane::kit {
class WidgetBuilder;
}

namespace korvane::menus {

class GameListPanel : public platform::Component {
public:
    struct Row {
        platform::GameObject* object = nullptr;
        platform::Button* button     = nullptr;
        platform::Text* mark         = nullptr;
        platform::Text* players      = nullptr;
        platform::Text* result       = nullptr;
        platform::Text* date         = nullptr;
        platform::Text* moves        = nullptr;
        platform::Text* event        = nullptr;
    };
    // Built by buildGameListPanel.
    platform::GameObject* layer = nullptr;  // the dimmed cover that holds everything
    platform::GameObject* box   = nullptr;
    platform::Text* title       = nullptr;
    platform::Text* count       = nullptr;
    platform::GameObject* field = nullptr;  // the filter's box
    platform::Text* filterText  = nullptr;
    platform::Button* clear     = nullptr;
    std::vector<platform::Text*> header;
    std::vector<Row> rows;
    platform::GameObject* track = nullptr;
    platform::GameObject* thumb = nullptr;
    platform::Text* notice      = nullptr;
    platform::Button *pageUp = nullptr, *rowUp = nullptr, *rowDown = nullptr, *pageDown = nullptr;
    platform::Button *cancel = nullptr, *open = nullptr;
    // While one of these is shown (the consent panel, a question over the list) the list
    // takes no keys.
    std::vector<const platform::GameObject*> coveredBy;

    using OnOpen   = std::function<void(const PickedGame&)>;
    using OnCancel = std::function<void()>;

    // Opens the list of `list`'s games of `text`; `source` names where they come from (a
    // file's name, or empty for a paste). `onOpen` receives the game the player opens;
    // `onCancel`, when given, is called once the list is closed (Cancel, Escape) instead.
    void show(std::shared_ptr<const std::string> text,
              PgnList list,
              std::string source,
              OnOpen onOpen,
              OnCancel onCancel = {});
    // Closes the list at the end of the frame (the back key of this frame is the list's).
    void close();
    bool isOpen() const;

    // The controls.
    void clickRow(int row);
    void openChosen();
    void clearFilter();
    void scrollRows(int rows);
    void scrollPages(int pages);

    void update() override;
    void lateUpdate() override;

    const GameList& games() const { return _games; }
    const GameListLayout& layout() const { return _layout; }

private:
    void _layOut();
    void _refresh();
    void _say(const std::string& text, bool warning);
    void _followKeys();
    void _followPointer();
    bool _covered() const;

    GameList _games;
    OnOpen _onOpen;
    OnCancel _onCancel;
    std::string _source;
    GameListLayout _layout;
    platform::Vec2 _laidOutFor{-1, -1};
    std::string _listNotice;  // what the list leaves out, said while nothing else is
    bool _closing = false;
    std::optional<std::size_t> _touched;  // the game the last touch on a row chose
    // A press on the rows or the track, followed until it ends.
    enum class Press {
        None,
        Rows,
        Track
    };
    Press _press    = Press::None;
    float _pressY   = 0;
    float _dragFrom = 0;
    bool _dragged   = false;  // the press moved the rows: its release chooses nothing
};

// Builds the list (inactive) as a layer of its own over the whole canvas, with the
// component on `owner`. Objects: "GameListPanel", "GameListBox", "GameListTitle",
// "GameListCount", "GameListFilter", "GameListFilterText", "GameListClear", "GameListHead<i>",
// "GameListRow<i>" (with "GameListRow<i>Players", ...), "GameListTrack", "GameListThumb",
// "GameListNotice", "GameListPageUp", "GameListUp", "GameListDown", "GameListPageDown",
// "GameListCancel", "GameListOpen".
GameListPanel& buildGameListPanel(kit::WidgetBuilder& b, platform::GameObject& owner);

// The games of a file named on the command line, for the menu to list at its start.
struct StartingGameList {
    std::shared_ptr<const std::string> text;
    PgnList list;
    std::string source;  // the file's name, as the title shows it
    bool twoPlayers = false;
};

// Opens the list over the menu scene just built (nothing when it has no list); the game
// opened starts the board as a game named on the command line does: for two players, or
// against the computer with the player on the side to move.
void showStartingGameList(platform::Scene& scene, StartingGameList games);

}  // namespace korvane::menus
