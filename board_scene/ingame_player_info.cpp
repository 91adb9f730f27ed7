#include "board_scene/ingame_player_info.h"

#include "board_scene/board_store.h"
#include "board_scene/chess_board_script.h"
#include "opponent/strength.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scene_kit/pref_keys.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/translation.h"

namespace korvane::board {

std::string IngamePlayerInfo::_storedName(std::string_view key, const std::string& fallback) {
    return BoardStore(prefs()).playerName(key, fallback);
}

std::string IngamePlayerInfo::_avatar(int index, int fallback) const {
    if (index >= 0 && index < static_cast<int>(avatarList.size())) {
        return avatarList[static_cast<std::size_t>(index)];
    }
    if (fallback >= 0 && fallback < static_cast<int>(avatarList.size())) {
        return avatarList[static_cast<std::size_t>(fallback)];
    }
    // With both indexes outside the list the result is empty, which setPicture takes as leaving
    // the image alone.
    return {};
}

void IngamePlayerInfo::start() {
    ensureFilled();
}

void IngamePlayerInfo::ensureFilled() {
    if (_filled) {
        return;
    }
    _filled    = true;
    TwoPlayers = prefs().getInt(korvane::pref::TWO_PLAYERS, 0);
    Side       = prefs().getInt(korvane::pref::SIDE_PREF, 0);
    sbEn       = prefs().getInt(korvane::pref::SB_BUT, 1);
    checkUndoButton();

    auto setName = [this](platform::Text* label, const std::string& text,
                          const std::string& shown = {}) {
        if (label) {
            if (_nameFont == 0) {
                _nameFont = label->fontSize;
            }
            // Long names keep to one line of the panel: a smaller font, then an ellipsis. A
            // default name ("Player 1") is shown in the player's language; the full name
            // kept for the game's record stays as stored.
            kit::showFitted(*label, shown.empty() ? tr(text) : shown, _nameFont, NAME_MIN_FONT_SIZE,
                            NAME_WIDTH_SHARE);
            const int side    = label == pl2name ? 1 : 0;
            _fullNames[side]  = text;
            _shownNames[side] = label->text;
        }
    };
    auto setPicture = [](platform::Image* image, const std::string& picture) {
        if (image && !picture.empty()) {
            image->image = picture;
        }
    };
    // The board's controller has already turned the stored side into the game's mode (a
    // random side drawn, an unknown value left at white); the panel follows that mode.
    bool humanPlaysBlack                 = Side != 0;
    const cgChessBoardScript* controller = nullptr;
    if (platform::GameObject* board = scene().find("ChessBoard")) {
        controller = board->getComponent<cgChessBoardScript>();
    }
    // The computer as every screen names it ("Computer · Level 4, about 1100", in the
    // player's language on the panel), or by its own name when an outside engine plays.
    const int stored          = controller ? controller->storedStrength()
                                           : prefs().getInt(korvane::pref::CHESS_STR, defaultLevel);
    std::string computer      = computerLabel(stored);
    std::string computerShown = fill(tr("Computer · Level %1, about %2"),
                                     {std::to_string(levelFromStored(stored) - minLevel + 1),
                                      std::to_string((levelFor(stored).figure + 25) / 50 * 50)});
    if (controller) {
        humanPlaysBlack = controller->mode() == BoardMode::EngineVsPlayer;
        if (const OutsideOpponent* outside =
                const_cast<cgChessBoardScript*>(controller)->engineTurns().outside()) {
            computer      = outside->name();
            computerShown = computer;
        }
    }
    const std::string player1 = _storedName(korvane::pref::PROF_NAME1, "Player 1");
    const int avatar1         = prefs().getInt(korvane::pref::AVATAR1, 0);
    setName(pl1name, player1);
    setPicture(p1AvatarIcon, _avatar(avatar1, 0));
    if (TwoPlayers == 1) {
        setName(pl2name, _storedName(korvane::pref::PROF_NAME2, "Player 2"));
        setPicture(p2AvatarIcon, _avatar(prefs().getInt(korvane::pref::AVATAR2, 1), 1));
    } else if (!humanPlaysBlack) {
        setName(pl2name, computer, computerShown);
        setPicture(p2AvatarIcon, _avatar(COMPUTER_AVATAR, COMPUTER_AVATAR));
    } else {
        setName(pl1name, computer, computerShown);
        setPicture(p1AvatarIcon, _avatar(COMPUTER_AVATAR, COMPUTER_AVATAR));
        setName(pl2name, player1);
        setPicture(p2AvatarIcon, _avatar(avatar1, 0));
    }
    // A game read from PGN names its players; the computer's side keeps its level's name
    // while the game goes on, and a finished game shows both as recorded: the side the
    // computer would have taken is a person there, with a person's picture.
    if (controller) {
        for (const bool white : {true, false}) {
            const bool engineSide = TwoPlayers != 1 && (white == humanPlaysBlack);
            const bool computerSide =
                engineSide && !controller->openedFinished() && !controller->online();
            const std::string named = controller->game().tag(white ? "White" : "Black");
            if (!computerSide && !named.empty() && named != "?") {
                setName(white ? pl1name : pl2name, named, named);
                if (engineSide) {
                    const int other = prefs().getInt(korvane::pref::AVATAR2, 1);
                    setPicture(white ? p1AvatarIcon : p2AvatarIcon,
                               _avatar(other == avatar1 || other == COMPUTER_AVATAR
                                           ? (avatar1 == 1 ? 0 : 1)
                                           : other,
                                       1));
                }
            } else if (controller->online()) {
                setName(white ? pl1name : pl2name, white ? "White" : "Black");  // no game yet
            }
        }
        // A server's opponent is a person: a person's picture, never the computer's.
        if (controller->online()) {
            const int other = avatar1 == 1 ? 2 : 1;
            setPicture(humanPlaysBlack ? p1AvatarIcon : p2AvatarIcon, _avatar(other, 1));
        }
        // The banner of a game over shows the winner's picture as the panels now do.
        if (const auto& end = controller->game().end();
            end && end->outcome != game::GameOutcome::Draw) {
            FinalImage(end->outcome == game::GameOutcome::WhiteWins ? 0 : 1);
        }
    }
}

void IngamePlayerInfo::refitNames() {
    if (!_filled) {
        return;
    }
    for (int side = 0; side < 2; ++side) {
        platform::Text* label = side == 0 ? pl1name : pl2name;
        if (label && label->text == _shownNames[side] && !_fullNames[side].empty()) {
            kit::showFitted(*label, tr(_fullNames[side]), _nameFont, NAME_MIN_FONT_SIZE,
                            NAME_WIDTH_SHARE);
            _shownNames[side] = label->text;
        }
    }
}

void IngamePlayerInfo::checkUndoButton() {
    if (!stepBackBut) {
        return;
    }
    const cgChessBoardScript* controller = nullptr;
    if (platform::GameObject* board = scene().find("ChessBoard")) {
        controller = board->getComponent<cgChessBoardScript>();
    }
    if (TwoPlayers == 1 || (controller && controller->online())) {
        stepBackBut->setActive(false);
    } else if (sbEn == 0) {
        stepBackBut->setActive(false);
    } else if (sbEn == 1) {
        stepBackBut->setActive(true);
    }
}

// 0 takes the white side's picture, 1 or 2 the black side's; other numbers keep the present one.
// endGame passes 1 for a draw as well, but has disabled the image by then.
void IngamePlayerInfo::FinalImage(int winID) {
    if (!finImage) {
        return;
    }
    if (winID == 0 && p1AvatarIcon) {
        finImage->image = p1AvatarIcon->image;
    } else if ((winID == 1 || winID == 2) && p2AvatarIcon) {
        finImage->image = p2AvatarIcon->image;
    }
}

std::string IngamePlayerInfo::fullName(const platform::Text& label) const {
    for (int side = 0; side < 2; ++side) {
        const platform::Text* own = side == 0 ? pl1name : pl2name;
        if (own == &label && label.text == _shownNames[side]) {
            return _fullNames[side];
        }
    }
    return label.text;
}

}  // namespace korvane::board
