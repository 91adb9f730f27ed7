#include "menus/menu_layout.h"

#include <algorithm>

namespace korvane::menus {

namespace {

using platform::Vec2;
namespace L = layout;

// The portrait column, bottom to top: the row of Quit / Back, Rules and Options, the Play
// row, the free middle where the screens' panels stand, the title, the notice of a pasted
// game and the top bar (logo, clock, paste).
constexpr float ROW_Y        = 76;
constexpr float PLAY_Y       = 190;
constexpr float MIDDLE_FLOOR = 260;  // the middle's lowest pixel
constexpr float TITLE_DROP   = 230;  // from the top to the title's centre
constexpr float MIDDLE_ROOF  = 290;  // from the top to the middle's highest pixel
constexpr float TOP_BAR_DROP = 62;
constexpr float NOTICE_DROP  = 138;

constexpr float MODE_SCALE = 1.45f;  // the mode buttons, 493x247 in the column
constexpr float MODE_GAP   = 155;    // from the middle to each mode button's centre
constexpr float CARD_GAP   = 180;    // from the middle to each profile card's centre

float portraitMiddle(float stageHeight) {
    return (MIDDLE_FLOOR + stageHeight - MIDDLE_ROOF) / 2;
}

// How far what is centred on the 1280-wide stage moves on a stage of another width.
float centreShift(float stageWidth) {
    return (stageWidth - L::LANDSCAPE_STAGE.x) / 2;
}

MenuSpots landscapeSpots(float stageWidth) {
    // Whole pixels where the stage was first laid out by integer division.
    const int width  = static_cast<int>(L::LANDSCAPE_STAGE.x);
    const int height = static_cast<int>(L::LANDSCAPE_STAGE.y);
    const float d    = centreShift(stageWidth);
    const float mid  = L::LANDSCAPE_STAGE.x * 0.5f;
    MenuSpots s;
    s.modeLeftX  = static_cast<float>(width / 3) + d;
    s.modeRightX = static_cast<float>(2 * (width / 3)) + d;
    s.centreX    = mid + d;
    s.player1X   = s.modeLeftX;
    s.player2X   = s.modeRightX;
    s.rowY       = static_cast<float>(height / 10);
    s.playY      = s.rowY;
    s.noteY      = s.rowY;
    s.titleY     = L::LANDSCAPE_STAGE.y / 1.4f;
    s.newGame    = {mid / 1.55f + d, L::MODE_BUTTONS_Y / 1.5f};
    s.lastGame   = {mid * 1.35f + d, L::MODE_BUTTONS_Y / 1.5f};
    return s;
}

MenuSpots portraitSpots(float stageHeight) {
    const float centre = L::PORTRAIT_WIDTH / 2;
    const float middle = portraitMiddle(stageHeight);
    MenuSpots s;
    s.modeLeftX  = centre;
    s.modeRightX = centre;
    s.centreX    = centre;
    s.player1X   = centre;
    s.player2X   = centre;
    s.rowY       = ROW_Y;
    s.playY      = PLAY_Y;
    s.noteY      = PLAY_Y;
    s.titleY     = stageHeight - TITLE_DROP;
    // Continue first, New game under it, where the two-player button stood.
    s.lastGame = {centre, middle - 95};
    s.newGame  = {centre, middle - 215};
    return s;
}

}  // namespace

MenuLayout menuLayoutFor(Vec2 canvas) {
    MenuLayout m;
    canvas = {std::max(canvas.x, 1.0f), std::max(canvas.y, 1.0f)};
    if (canvas.y > canvas.x) {
        m.arrangement = MenuArrangement::Portrait;
        m.scale       = std::min(canvas.x / L::PORTRAIT_WIDTH, canvas.y / L::PORTRAIT_LEAST_HEIGHT);
        m.stage       = {L::PORTRAIT_WIDTH, canvas.y / m.scale};
        m.offset      = {(canvas.x - L::PORTRAIT_WIDTH * m.scale) / 2, 0};
        m.spots       = portraitSpots(m.stage.y);
        return m;
    }
    m.scale  = std::min(canvas.y / L::LANDSCAPE_STAGE.y, canvas.x / L::LANDSCAPE_LEAST_WIDTH);
    m.stage  = {std::clamp(canvas.x / m.scale, L::LANDSCAPE_LEAST_WIDTH, L::LANDSCAPE_MOST_WIDTH),
                L::LANDSCAPE_STAGE.y};
    m.offset = {(canvas.x - m.stage.x * m.scale) / 2, (canvas.y - m.stage.y * m.scale) / 2};
    m.spots  = landscapeSpots(m.stage.x);
    return m;
}

std::vector<Placement> portraitPlacements(float h) {
    const float centre = L::PORTRAIT_WIDTH / 2;
    const float middle = portraitMiddle(h);
    const float top    = h - TOP_BAR_DROP;
    using A            = SlideAxis;
    return {
        // The top bar and the bottom corner.
        {"Logo", {56, top}, {}, 1},
        {"TimeControlButton", {300, top}, {172, 44}, 1.65f},
        {"PasteGame", {590, top}, {140, 44}, 1.65f},
        {"PasteNotice", {centre, h - NOTICE_DROP}, {680, 28}, 1},
        {"versa", {610, 12}, {}, 1},
        {"mainTXT", {centre, 0}, {680, 64}, 1, A::Y},

        // The main screen: the two mode buttons in a column, the choices under the first.
        {"pve", {0, middle + MODE_GAP}, {}, MODE_SCALE, A::X},
        {"pvp", {0, middle - MODE_GAP}, {}, MODE_SCALE, A::X},
        {"newGame", {}, {}, 1.5f, A::XY},
        {"lastGame", {}, {}, 1.5f, A::XY},

        // The bottom rows.
        {"qb", {130, 0}, {}, 1.45f, A::Y},
        {"bb", {130, 0}, {}, 1.45f, A::Y},
        {"fb", {centre, 0}, {}, 1.45f, A::Y},
        {"ob", {590, 0}, {}, 1.45f, A::Y},
        {"pb", {centre, 0}, {}, 1.5f, A::Y},
        {"fbg", {centre, 0}, {}, 1.2f, A::Y},

        // Play the computer: strength over the side, in one narrow panel.
        {"aiLevel", {0, middle}, {680, 640}, 1, A::X},
        {"StrengthHeading", {0, 230}, {600, 36}, 1},
        {"StrengthDown", {-275, 150}, {}, 1.5f},
        {"StrengthSlider", {0, 150}, {380, 72}, 1},
        {"StrengthUp", {275, 150}, {}, 1.5f},
        {"ChessStrength", {0, 60}, {540, 40}, 1.2f},
        {"StrengthDetail", {0, 12}, {540, 26}, 1.2f},
        {"SideHeading", {0, -70}, {540, 32}, 1.1f},
        {"wSide", {-215, -170}, {170, 80}, 1.2f},
        {"wSideIcon", {-54, 0}, {34, 34}, 1},
        {"bSide", {0, -170}, {170, 80}, 1.2f},
        {"bSideIcon", {-54, 0}, {34, 34}, 1},
        {"rSide", {215, -170}, {170, 80}, 1.2f},
        {"OpponentButton", {0, -268}, {380, 46}, 1.65f},

        // Two players: the cards one above the other, picture beside the name.
        {"p1Avatar", {0, middle + CARD_GAP}, {680, 330}, 1, A::X},
        {"p2Avatar", {0, middle - CARD_GAP}, {680, 330}, 1, A::X},
        {"p1Heading", {0, 135}, {600, 40}, 1},
        {"p2Heading", {0, 135}, {600, 40}, 1},
        {"p1AvatarButton", {-230, 10}, {}, 1},
        {"p2AvatarButton", {-230, 10}, {}, 1},
        {"p1Place", {90, 50}, {420, 40}, 1},
        {"p2Place", {90, 50}, {420, 40}, 1},
        {"p1ProfName", {90, -30}, {260, 46}, 1.65f},
        {"p2ProfName", {90, -30}, {260, 46}, 1.65f},
        {"p1Hint", {0, -135}, {480, 24}, 1.25f},
        {"p2Hint", {0, -135}, {480, 24}, 1.25f},

        // Options: the toggles in a column, player 1's profile under them.
        {"Settings", {0, middle}, {680, 730}, 1, A::X},
        {"OptionsHeading", {0, 330}, {600, 40}, 1},
        {"soundTog", {0, 270}, {380, 46}, 1.57f},
        {"sbTog", {0, 194}, {380, 46}, 1.57f},
        {"amTog", {0, 118}, {380, 46}, 1.57f},
        {"rtsTog", {0, 42}, {380, 46}, 1.57f},
        {"lettersTog", {0, -34}, {380, 46}, 1.57f},
        {"turnTog", {0, -110}, {380, 46}, 1.57f},
        {"ProfileHeading", {0, -170}, {600, 32}, 1},
        {"playerAvatarButton", {-220, -255}, {}, 1},
        {"playerOptPlace", {100, -215}, {400, 40}, 1},
        {"playerName", {90, -285}, {260, 46}, 1.65f},
        {"ProfileHint", {0, -345}, {480, 24}, 1.25f},

        // The dialogs, over the whole canvas.
        {"QuitBox", {0, 0}, {640, 320}, 1},
        {"QuitQuestion", {0, 70}, {600, 44}, 1},
        {"QuitConfirm", {-150, -70}, {}, 1.4f},
        {"QuitCancel", {150, -70}, {}, 1.4f},
        {"PasteBox", {0, 0}, {640, 460}, 1},
        {"PasteQuestion", {0, 160}, {600, 40}, 1},
        {"PasteVsComputer", {0, 60}, {320, 60}, 1.5f},
        {"PasteTwoPlayers", {0, -50}, {320, 60}, 1.5f},
        {"PasteCancel", {0, -160}, {}, 1.6f},
        {"CookieBox", {0, 0}, {680, 640}, 1},
        {"CookieTitle", {0, 250}, {620, 44}, 1},
        {"CookieTall1", {0, 160}, {640, 34}, 1},
        {"CookieTall2", {0, 122}, {640, 34}, 1},
        {"CookieTall3", {0, 84}, {640, 34}, 1},
        {"CookieTall4", {0, 46}, {640, 34}, 1},
        {"CookieTall5", {0, 8}, {640, 34}, 1},
        {"PrivacyPolicy", {-160, -200}, {}, 1.3f},
        {"ConfirmPolicy", {160, -200}, {}, 1.3f},
    };
}

std::vector<Shift> landscapeShifts(float w) {
    const float d     = centreShift(w);
    const float right = w - L::LANDSCAPE_STAGE.x;
    // The saved-at-once note keeps clear of Rules on the narrowest stages.
    const float note = d + std::max(0.0f, -d / 2);
    return {
        {"mainTXT", d, std::min(1000.0f, w - 40)},
        {"pb", d},
        {"fbg", note},
        {"ob", right},
        {"versa", right},
        {"TimeControlButton", right},
        {"PasteGame", right},
        {"PasteNotice", right},
    };
}

}  // namespace korvane::menus
