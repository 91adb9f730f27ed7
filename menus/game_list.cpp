/*
 * Holds the state behind the game list: which games pass the filter, which rows are in view, which
 * game is chosen and which have proved readable. Two kinds of index run through it: _shown maps a
 * position in the filtered list to a game's index in the file, and while _top and _selected are
 * positions, _checks goes by game index and so outlives a change of filter. Changes to the filter
 * go through setFilter to _refilter, which rebuilds the positions. The games themselves stay in
 * the shared text and are parsed by checkShown or pick.
 */
#include "menus/game_list.h"

#include "notation/game_import.h"

#include <algorithm>
#include <cmath>

namespace korvane::menus {

namespace {

// The known part of a PGN date ("2024.03.??" is "2024.03"; "????.??.??" is nothing).
std::string knownDate(const std::string& date) {
    std::string out;
    std::size_t start = 0;
    while (start <= date.size()) {
        std::size_t end = date.find('.', start);
        if (end == std::string::npos) {
            end = date.size();
        }
        const std::string part = date.substr(start, end - start);
        if (part.empty() || part.find('?') != std::string::npos) {
            break;
        }
        out += (out.empty() ? "" : ".") + part;
        // Past the last part this becomes size + 1, which ends the loop; a date ending in a dot
        // gets one more round with an empty part and stops there.
        start = end + 1;
    }
    return out;
}

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string known(const std::string& value) {
    std::string t = trimmed(value);
    return t == "?" ? std::string() : t;
}

}  // namespace

GameListRow gameListRow(const PgnListEntry& entry) {
    GameListRow row;
    const std::string white = known(entry.white);
    const std::string black = known(entry.black);
    row.players = (white.empty() ? "?" : white) + " \u2013 " + (black.empty() ? "?" : black);
    row.result  = entry.result == "1/2-1/2" ? "\u00bd-\u00bd" : entry.result;
    row.date    = knownDate(trimmed(entry.date));
    row.moves   = std::to_string(entry.moves);
    row.event   = known(entry.event);
    return row;
}

GameList::GameList(std::shared_ptr<const std::string> text, PgnList list)
    : _text(std::move(text)), _list(std::move(list)) {
    // The list stays open as long as the player looks: without the room it grew into.
    _list.games.shrink_to_fit();
    // Sized to the whole list, not the filtered one, so that a game index from _shown can be used
    // on it directly.
    _checks.assign(_list.games.size(), Check::Unknown);
    _refilter();
}

void GameList::setFilter(std::string_view filter) {
    std::string kept(filter.substr(0, std::min(filter.size(), MAX_FILTER_BYTES)));
    if (filter.size() > kept.size()) {
        // Cut at a character: drop a split UTF-8 sequence at the end.
        std::size_t cut = kept.size();
        // Steps back over continuation bytes, so that cut - 1 is the lead byte of the last
        // character.
        while (cut > 0 && (static_cast<unsigned char>(kept[cut - 1]) & 0xC0) == 0x80) {
            --cut;
        }
        if (cut > 0 && (static_cast<unsigned char>(kept[cut - 1]) & 0x80) != 0) {
            const auto lead        = static_cast<unsigned char>(kept[cut - 1]);
            // The lead byte tells how long the character should be. If a three-byte character
            // starts at byte 62 of a 64-byte cut, 2 bytes are there and 3 are needed, so the text
            // shrinks to 62; a complete last character stays.
            const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (kept.size() - (cut - 1) < need) {
                kept.resize(cut - 1);
            }
        }
    }
    // Typing into a full filter ends here, so the scroll position is not reset for nothing.
    if (kept == _filter) {
        return;
    }
    _filter = std::move(kept);
    _refilter();
}

void GameList::type(std::string_view utf8) {
    std::string added;
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, which keeps UTF-8 characters whole.
        if (u >= 0x20 && u != 0x7f) {
            added += c;
        }
    }
    if (!added.empty()) {
        setFilter(_filter + added);
    }
}

void GameList::backspace() {
    if (_filter.empty()) {
        return;
    }
    std::size_t cut = _filter.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(_filter[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    setFilter(std::string_view(_filter).substr(0, cut));
}

void GameList::_refilter() {
    // The game chosen stays chosen when it passes the new filter.
    std::optional<std::size_t> chosenGame;
    // Must be read before _shown is replaced: the position means nothing in the new list, but the
    // game index does.
    if (_selected && *_selected < _shown.size()) {
        chosenGame = _shown[*_selected];
    }
    _shown = filterPgnList(_list, _filter);
    _selected.reset();
    _top = 0;
    if (chosenGame) {
        // The binary search relies on _shown being in ascending order, which is the file order.
        const auto at = std::lower_bound(_shown.begin(), _shown.end(), *chosenGame);
        if (at != _shown.end() && *at == *chosenGame) {
            _selected = static_cast<std::size_t>(at - _shown.begin());
            _keepSelectionInView();
        }
    }
}

void GameList::setRowsInView(int rows) {
    _rowsInView = std::max(1, rows);
    // A taller view lowers the furthest top, so the old one may leave empty rows at the end until
    // it is clamped.
    _top        = std::min(_top, _mostTop());
    _keepSelectionInView();
}

std::size_t GameList::_mostTop() const {
    const auto view = static_cast<std::size_t>(_rowsInView);
    return _shown.size() > view ? _shown.size() - view : 0;
}

void GameList::scrollBy(int rows) {
    // Signed arithmetic, because scrolling up past the first row would wrap an unsigned position
    // round to a huge one.
    const auto most    = static_cast<long long>(_mostTop());
    const long long at = std::clamp(static_cast<long long>(_top) + rows, 0LL, most);
    _top               = static_cast<std::size_t>(at);
}

void GameList::scrollTo(float fraction) {
    if (!std::isfinite(fraction)) {
        return;
    }
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // With 25 games shown and 10 rows in view the furthest top is 15, so a fraction of 0.5 gives
    // 7.5, rounded to 8.
    _top     = static_cast<std::size_t>(std::lround(fraction * static_cast<float>(_mostTop())));
}

float GameList::scrollFraction() const {
    const std::size_t most = _mostTop();
    return most == 0 ? 0.0f : static_cast<float>(_top) / static_cast<float>(most);
}

bool GameList::selectRow(int row) {
    if (row < 0 || row >= _rowsInView) {
        return false;
    }
    const std::size_t at = _top + static_cast<std::size_t>(row);
    if (at >= _shown.size()) {
        return false;
    }
    _selected = at;
    return true;
}

void GameList::moveSelection(int rows) {
    if (_shown.empty() || rows == 0) {
        return;
    }
    const auto last = static_cast<long long>(_shown.size()) - 1;
    long long at    = 0;
    if (!_selected) {
        // Nothing chosen yet: the first step lands in view.
        const long long view = static_cast<long long>(_top);
        // With the top at 20 and 10 rows in view, a step of 1 gives 20 and a step of -1 gives 29,
        // the last row in view; the clamp below covers a view that is not full.
        at                   = rows > 0 ? view + rows - 1 : view + _rowsInView + rows;
    } else {
        at = static_cast<long long>(*_selected) + rows;
    }
    _selected = static_cast<std::size_t>(std::clamp(at, 0LL, last));
    _keepSelectionInView();
}

void GameList::_keepSelectionInView() {
    if (!_selected) {
        return;
    }
    const auto view = static_cast<std::size_t>(_rowsInView);
    if (*_selected < _top) {
        _top = *_selected;
    } else if (*_selected >= _top + view) {
        // Scrolls just far enough to make the choice the last row: position 12 with 10 rows in
        // view gives a top of 3.
        _top = *_selected + 1 - view;
    }
    _top = std::min(_top, _mostTop());
}

GameList::Check GameList::check(std::size_t game) const {
    return game < _checks.size() ? _checks[game] : Check::Unknown;
}

bool GameList::checkShown() {
    if (!_text) {
        return false;
    }
    std::size_t budget    = CHECK_BUDGET_BYTES;
    bool readAny          = false;
    const std::size_t end = std::min(_shown.size(), _top + static_cast<std::size_t>(_rowsInView));
    for (std::size_t at = _top; at < end; ++at) {
        const std::size_t game = _shown[at];
        if (_checks[game] != Check::Unknown) {
            continue;
        }
        const PgnListEntry& entry = _list.games[game];
        // The first unread game is read whatever its length, or one larger than the budget would
        // hold up the rows after it forever.
        if (readAny && entry.length > budget) {
            break;  // the next frame goes on
        }
        const GameImport in = importGame(pgnGameText(*_text, entry));
        _checks[game]       = in.imported ? Check::Readable : Check::Unreadable;
        // Taking off no more than is left keeps the unsigned budget from wrapping below zero.
        budget -= std::min(budget, entry.length);
        readAny = true;
    }
    return readAny;
}

std::optional<PickedGame> GameList::pick(std::string& error) {
    error.clear();
    if (!_selected || *_selected >= _shown.size() || !_text) {
        error = "Choose a game first.";
        return std::nullopt;
    }
    const std::size_t game       = _shown[*_selected];
    // A view into the shared text; the game is copied out below, so the result does not depend on
    // this list staying alive.
    const std::string_view chunk = pgnGameText(*_text, _list.games[game]);
    GameImport in                = importGame(chunk);
    if (!in.imported) {
        // Records the outcome for the row as well, so checkShown need not read this game again.
        _checks[game] = Check::Unreadable;
        error         = in.error;
        return std::nullopt;
    }
    _checks[game] = Check::Readable;
    return PickedGame{std::string(chunk), in.imported->game.board.whiteTurnToMove()};
}

}  // namespace korvane::menus
