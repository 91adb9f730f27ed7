#include "board_scene/screen_layout.h"

#include "board_scene/ingame_player_info.h"
#include "board_scene/keys_panel.h"
#include "board_scene/log_view.h"
#include "board_scene/scene_layout.h"
#include "board_scene/toolbar_row.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvane::board {

namespace {

using platform::GameObject;
using platform::Rect;
using platform::Vec2;

constexpr int LOG_MOST_LINES  = 19;
constexpr int LOG_LEAST_LINES = 4;
// The pause panel's box on the 1280x720 frame.
constexpr Rect PAUSE_BOX{PAUSE_BOX_AT.x, PAUSE_BOX_AT.y, PAUSE_BOX_SIZE.x, PAUSE_BOX_SIZE.y};
// The centre the dialogs are drawn around on the 1280x720 canvas.
constexpr Vec2 DIALOG_CENTRE{640, 360};
// On phones the log keeps at least this many rows, the board at least this share of the
// canvas's width.
constexpr int PORTRAIT_LEAST_LINES   = 10;
constexpr float PORTRAIT_LEAST_BOARD = 0.72f;
constexpr float LOG_LINE             = 26;
// The widest toolbar (every button shown) and the row it stands on.
constexpr float TOOLBAR_WIDTH  = 560;
constexpr float TOOLBAR_HEIGHT = 56;
constexpr float TOOLBAR_BOTTOM = 20;
constexpr float TOOLBAR_TOP    = TOOLBAR_BOTTOM + TOOLBAR_HEIGHT;
constexpr float MARGIN         = 20;
constexpr float GAP            = 10;
constexpr Vec2 PROGRESS_SIZE{400, 8};
constexpr Vec2 SHOW_RESULT_SIZE{120, 40};
constexpr Vec2 CLOSE_LOG_SIZE{84, 32};
// The close button's place in the log's title row: after the title, before the arrows.
constexpr float CLOSE_LOG_X   = 104;
constexpr float CLOSE_LOG_TOP = 40;
constexpr float LOCK_SIZE     = 56;
// Side panels: the wide screen's side columns have room for taller ones.
constexpr float PANEL_WIDTH       = 300;
constexpr float PANEL_HEIGHT      = 130;
constexpr float WIDE_PANEL_HEIGHT = 150;
constexpr float TAKEN_PITCH       = 35;
// The board drawn on the 16:9 canvas, 2D or 3D, with its frame: narrower than this
// between the two columns and the board no longer fits.
constexpr float WIDE_BOARD_WIDTH = 640;
constexpr float WIDE_LEAST_WIDTH = WIDE_BOARD_WIDTH + 2 * (MARGIN + PANEL_WIDTH) - 2;
// Half the flat board's width with its frame and a little room, in board units.
constexpr float TWO_D_HALF_WIDTH = 4.9f;
// The board camera's narrowest aspect (set where the scene is built).
constexpr float NARROWEST_ASPECT = 0.95f;
// Narrower than this (width over height) the board goes above a band of panel and log.
constexpr float TABLET_LEAST_ASPECT = 0.75f;

// The log panel's height for a number of lines.
float logHeight(int lines) {
    return LOG_FULL_HEIGHT - LOG_LINE * static_cast<float>(LOG_MOST_LINES - lines);
}

Rect toolbarAt(float centreX) {
    return {centreX - TOOLBAR_WIDTH / 2, TOOLBAR_BOTTOM, TOOLBAR_WIDTH, TOOLBAR_HEIGHT};
}

// The end-of-game banner centred on `centreX` with its top at `top`, and the button that
// brings it back in its place.
void placeBanner(BoardScreenLayout& l, float centreX, float top, float scale) {
    l.bannerScale = scale;
    const Vec2 size{BANNER_SIZE.x * scale, BANNER_SIZE.y * scale};
    l.banner     = {centreX - size.x / 2, top - size.y, size.x, size.y};
    l.showResult = {centreX - SHOW_RESULT_SIZE.x / 2, top - SHOW_RESULT_SIZE.y - 6,
                    SHOW_RESULT_SIZE.x, SHOW_RESULT_SIZE.y};
}

BoardScreenLayout wideLayout(Vec2 c) {
    BoardScreenLayout l;
    l.shape = ScreenShape::Wide;
    // A 16:9 board framed as on the 1280x720 canvas, centred on wider ones.
    const float frameWidth = std::min(c.x, 1280.0f);
    l.boardFrame           = {(c.x - frameWidth) / 2, 0, frameWidth, c.y};
    l.flatFrame            = l.boardFrame;
    placeBanner(l, c.x / 2, c.y - 6, 1);
    l.boardArea     = {c.x / 2 - WIDE_BOARD_WIDTH / 2, TOOLBAR_TOP + MARGIN, WIDE_BOARD_WIDTH,
                       l.banner.y - TOOLBAR_TOP - MARGIN};
    l.topPanel      = {MARGIN, c.y - MARGIN - WIDE_PANEL_HEIGHT, PANEL_WIDTH, WIDE_PANEL_HEIGHT};
    l.bottomPanel   = {MARGIN, 100, PANEL_WIDTH, WIDE_PANEL_HEIGHT};
    l.log           = {c.x - MARGIN - LOG_WIDTH, 100, LOG_WIDTH, LOG_FULL_HEIGHT};
    l.logBesideRate = l.log;
    l.toolbar       = toolbarAt(c.x / 2);
    l.progressBar   = {c.x / 2 - PROGRESS_SIZE.x / 2, c.y - 20, PROGRESS_SIZE.x, PROGRESS_SIZE.y};
    // The rate panel between the two players' panels.
    const float between = (l.bottomPanel.y + l.bottomPanel.h + l.topPanel.y) / 2;
    l.rateApp           = {MARGIN, between - RATE_SIZE.y / 2, RATE_SIZE.x, RATE_SIZE.y};
    // The typed move's box there too: the rate panel shows only once a game is over, when
    // no move is typed.
    l.moveBox = {MARGIN, between - MOVE_BOX_SIZE.y / 2, MOVE_BOX_SIZE.x, MOVE_BOX_SIZE.y};
    return l;
}

// The board on the left over the toolbar; one column on the right with a panel at each end
// and the log between them. The rate panel takes the top of the log's room while it shows.
BoardScreenLayout tabletLayout(Vec2 c) {
    BoardScreenLayout l;
    l.shape                = ScreenShape::Tablet;
    const float columnX    = c.x - MARGIN - LOG_WIDTH;
    const float boardWidth = columnX - GAP;
    placeBanner(l, boardWidth / 2, c.y - 6, std::min(1.0f, (boardWidth - GAP) / BANNER_SIZE.x));
    // The board seen in perspective keeps its far edge clear of the banner in the full
    // height; the flat board fills the room under the banner.
    l.boardFrame          = {0, TOOLBAR_TOP + GAP, boardWidth, c.y - TOOLBAR_TOP - GAP};
    l.boardArea           = {0, TOOLBAR_TOP + GAP, boardWidth, l.banner.y - TOOLBAR_TOP - GAP};
    l.flatFrame           = l.boardArea;
    l.topPanel            = {columnX, c.y - MARGIN - PANEL_HEIGHT, PANEL_WIDTH, PANEL_HEIGHT};
    l.bottomPanel         = {columnX, TOOLBAR_TOP + MARGIN, PANEL_WIDTH, PANEL_HEIGHT};
    const float logBottom = l.bottomPanel.y + l.bottomPanel.h + GAP;
    const float room      = l.topPanel.y - GAP - logBottom;
    l.log                 = {columnX, logBottom, LOG_WIDTH, logHeight(logLinesFor(room))};
    l.rateApp             = {columnX, l.topPanel.y - GAP - RATE_SIZE.y, RATE_SIZE.x, RATE_SIZE.y};
    l.logBesideRate       = {columnX, logBottom, LOG_WIDTH,
                             logHeight(logLinesFor(l.rateApp.y - GAP - logBottom))};
    // The column is full: the typed move's box takes the log's older rows, under its title.
    l.moveBox = {columnX, l.log.y + l.log.h - LOG_HEAD - MOVE_BOX_SIZE.y, MOVE_BOX_SIZE.x,
                 MOVE_BOX_SIZE.y};
    // Under a narrow board the row runs on under the column, clear of the camera lock.
    l.toolbar            = toolbarAt(std::max(boardWidth / 2, TOOLBAR_WIDTH / 2 + GAP));
    const float barWidth = std::min(PROGRESS_SIZE.x, boardWidth - 2 * GAP);
    l.progressBar        = {boardWidth / 2 - barWidth / 2, c.y - 12, barWidth, PROGRESS_SIZE.y};
    return l;
}

// Phones: from the top, a panel (the rate panel beside it), the banner's row, the board, a
// band with the other panel and the log, the toolbar.
BoardScreenLayout portraitLayout(Vec2 c) {
    BoardScreenLayout l;
    l.shape    = ScreenShape::Portrait;
    l.topPanel = {MARGIN, c.y - MARGIN - PANEL_HEIGHT, PANEL_WIDTH, PANEL_HEIGHT};
    l.rateApp  = {c.x - MARGIN - RATE_SIZE.x, l.topPanel.y + (PANEL_HEIGHT - RATE_SIZE.y) / 2,
                  RATE_SIZE.x, RATE_SIZE.y};
    placeBanner(l, c.x / 2, l.topPanel.y - 8, std::min(1.0f, (c.x - 2 * GAP) / BANNER_SIZE.x));
    const float boardTop   = l.banner.y - 6;
    const float bandBottom = TOOLBAR_TOP + MARGIN;
    // The board keeps a square of the canvas's width and the log takes what is left, but
    // the log shows at least PORTRAIT_LEAST_LINES rows where the board can give up the
    // room and stay PORTRAIT_LEAST_BOARD of the width across.
    const float spare = boardTop - bandBottom - GAP;
    const int fitted  = logLinesFor(std::clamp(spare - c.x, 0.0f, LOG_FULL_HEIGHT));
    const int affordable =
        logLinesFor(std::clamp(spare - PORTRAIT_LEAST_BOARD * c.x, 0.0f, LOG_FULL_HEIGHT));
    const int lines         = std::max(fitted, std::min(PORTRAIT_LEAST_LINES, affordable));
    const float band        = std::max(logHeight(lines), PANEL_HEIGHT);
    const float boardBottom = bandBottom + band + GAP;
    l.boardFrame            = {0, boardBottom, c.x, boardTop - boardBottom};
    l.boardArea             = l.boardFrame;
    l.flatFrame             = l.boardFrame;
    l.bottomPanel           = {MARGIN, bandBottom + band - PANEL_HEIGHT, PANEL_WIDTH, PANEL_HEIGHT};
    l.log                   = {c.x - MARGIN - LOG_WIDTH, bandBottom, LOG_WIDTH, logHeight(lines)};
    l.logBesideRate         = l.log;
    // The typed move's box under the panel beside the log where the band has the room, else
    // over the log's older rows, under its title.
    const float underPanel = l.bottomPanel.y - GAP - MOVE_BOX_SIZE.y;
    l.moveBox              = underPanel >= bandBottom
                                 ? Rect{MARGIN, underPanel, MOVE_BOX_SIZE.x, MOVE_BOX_SIZE.y}
                                 : Rect{l.log.x, l.log.y + l.log.h - LOG_HEAD - MOVE_BOX_SIZE.y, MOVE_BOX_SIZE.x,
                           MOVE_BOX_SIZE.y};
    l.toolbar              = toolbarAt(c.x / 2);
    l.progressBar = {c.x / 2 - PROGRESS_SIZE.x / 2, c.y - 12, PROGRESS_SIZE.x, PROGRESS_SIZE.y};
    return l;
}

void placeAt(GameObject* object, Vec2 at) {
    if (object) {
        const platform::Vec3 old = object->localPosition();
        object->setLocalPosition({at.x, at.y, old.z});
    }
}

// A full-canvas layer (pivot bottom-left at 0,0 on the 16:9 canvas) whose children are
// authored around the 16:9 centre: the layer moves by the shift and keeps covering the canvas.
// A layer drawn at `scale` keeps covering the canvas: its box is the canvas in its own,
// scaled units, with the bottom-left corner at the canvas's.
void placeLayer(GameObject* layer, Vec2 canvas, Vec2 shift, float scale = 1) {
    if (!layer) {
        return;
    }
    placeAt(layer, shift);
    layer->setLocalScale({scale, scale, 1});
    if (auto* rect = layer->getComponent<platform::UiRect>()) {
        rect->size  = {canvas.x / scale, canvas.y / scale};
        rect->pivot = {shift.x / canvas.x, shift.y / canvas.y};
    }
}

}  // namespace

int logLinesFor(float height) {
    const int fewer = static_cast<int>(std::ceil((LOG_FULL_HEIGHT - height) / LOG_LINE - 1e-3f));
    return std::clamp(LOG_MOST_LINES - fewer, LOG_LEAST_LINES, LOG_MOST_LINES);
}

BoardScreenLayout boardScreenLayout(Vec2 canvas) {
    BoardScreenLayout l;
    if (canvas.x >= WIDE_LEAST_WIDTH && canvas.x >= canvas.y) {
        l = wideLayout(canvas);
    } else if (canvas.x >= canvas.y * TABLET_LEAST_ASPECT) {
        l = tabletLayout(canvas);
    } else {
        l = portraitLayout(canvas);
    }
    l.canvas     = canvas;
    l.takenPitch = TAKEN_PITCH;
    // The flat board fills its frame where the frame is the board's own area; the wide
    // screen's frame is the whole canvas, the board between the banner and the toolbar.
    const Rect& frame = l.flatFrame;
    // A frame narrower than the camera's narrowest aspect is widened by the camera itself.
    const float aspect = frame.w / std::max(frame.h, 1.0f);
    l.twoDViewSize     = l.shape == ScreenShape::Wide
                             ? TWO_D_CAMERA_SIZE
                             : TWO_D_HALF_WIDTH / std::min(1.0f, std::max(aspect, NARROWEST_ASPECT));
    l.cameraLock       = {canvas.x - MARGIN - LOCK_SIZE, TOOLBAR_BOTTOM, LOCK_SIZE, LOCK_SIZE};
    // The end-of-game log's close button stands in the log panel's title row, between the
    // title and the arrows, clear of the step buttons at the panel's foot.
    const Rect& log = l.log;
    l.closeLog      = {log.x + CLOSE_LOG_X, log.y + log.h - CLOSE_LOG_TOP, CLOSE_LOG_SIZE.x,
                       CLOSE_LOG_SIZE.y};
    // The dialogs stand over the board, whatever the shape: the pause panel and the
    // confirmations cover the board, not the log or the players' panels beside it.
    const Vec2 boardCentre = l.boardArea.center();
    l.dialogShift          = {std::round(boardCentre.x - DIALOG_CENTRE.x),
                              std::round(boardCentre.y - DIALOG_CENTRE.y)};
    // The pause panel's box is the tallest: it stands across the board's column (on wide
    // and tablet shapes from the canvas's foot, over the toolbar, to the banner; on phones
    // on the board itself), and shrinks where that is too small for it.
    const Rect room =
        l.shape == ScreenShape::Portrait
            ? l.boardArea
            : Rect{l.boardArea.x, TOOLBAR_BOTTOM, l.boardArea.w, l.banner.y - GAP - TOOLBAR_BOTTOM};
    l.dialogScale =
        std::min({1.0f, (room.w - 2 * GAP) / PAUSE_BOX.w, (room.h - 2 * GAP) / PAUSE_BOX.h});
    const float s = l.dialogScale;
    l.pauseShift  = {std::round(room.center().x - (PAUSE_BOX.x + PAUSE_BOX.w / 2) * s),
                     std::round(room.center().y - (PAUSE_BOX.y + PAUSE_BOX.h / 2) * s)};
    l.pauseBox    = {l.pauseShift.x + PAUSE_BOX.x * s, l.pauseShift.y + PAUSE_BOX.y * s,
                     PAUSE_BOX.w * s, PAUSE_BOX.h * s};
    return l;
}

Vec2 BoardScreenLayout::dialogShiftFor(const Rect& box) const {
    auto onCanvas = [](float shift, float start, float size, float room) {
        const float least = -start;
        const float most  = room - start - size;
        return least > most ? shift : std::clamp(shift, least, most);
    };
    return {onCanvas(dialogShift.x, box.x, box.w, canvas.x),
            onCanvas(dialogShift.y, box.y, box.h, canvas.y)};
}

Vec2 SidePanelLayout::taken(int index) const {
    const int row    = index / TAKEN_PER_ROW;
    const int column = index % TAKEN_PER_ROW;
    return {firstTaken.x + takenPitch * static_cast<float>(column),
            firstTaken.y - takenPitch * static_cast<float>(row)};
}

SidePanelLayout sidePanelLayout(Vec2 panelSize, float takenPitch) {
    SidePanelLayout p;
    p.takenPitch = takenPitch;
    p.takenSize  = takenPitch - 3;
    // Two rows of taken pieces along the bottom, centred across the panel.
    const float rowWidth = takenPitch * TAKEN_PER_ROW - (takenPitch - p.takenSize);
    p.firstTaken         = {(panelSize.x - rowWidth) / 2, 8 + takenPitch};
    // The picture and the name (the clock at its right end) in the row above.
    const float rowBottom = p.firstTaken.y + takenPitch + 2;
    const float rowHeight = std::max(30.0f, panelSize.y - rowBottom - 6);
    const float avatar    = std::min(rowHeight, 90.0f);
    p.avatar              = {p.firstTaken.x, rowBottom + (rowHeight - avatar) / 2, avatar, avatar};
    const float nameX     = p.avatar.x + avatar + 10;
    p.name                = {nameX, rowBottom + (rowHeight - 30) / 2, panelSize.x - 8 - nameX, 30};
    p.clock               = {panelSize.x - 104, p.name.y, 96, 30};
    return p;
}

void ScreenLayoutScript::start() {
    // What the layout follows besides the canvas, found once.
    platform::Scene& s = scene();
    _rate              = s.findIncludingInactive("RateApp");
    if (GameObject* clock = s.findIncludingInactive("P1Clock")) {
        _clock = clock->getComponent<platform::Text>();
    }
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < 2 * TAKEN_PER_ROW; ++k) {
            const std::string name = (side == 0 ? "P1Slot" : "P2Slot") + std::to_string(k);
            GameObject* slot       = s.findIncludingInactive(name);
            _slots[side][k]        = slot ? slot->getComponent<platform::Image>() : nullptr;
        }
    }
    _apply();
}

ScreenLayoutScript::Watched ScreenLayoutScript::_watched() const {
    Watched w;
    w.canvas = engine().canvasSize();
    if (const platform::Camera* camera = scene().mainCamera()) {
        w.flat = camera->orthographic;
    }
    w.rate   = _rate && _rate->activeInHierarchy();
    w.clocks = _clock && _clock->enabled();
    for (int side = 0; side < 2; ++side) {
        for (const platform::Image* slot : _slots[side]) {
            w.taken[side] += slot && slot->enabled() ? 1 : 0;
        }
    }
    return w;
}

void ScreenLayoutScript::update() {
    if (!(_watched() == _laidOut)) {
        _apply();
    }
}

void ScreenLayoutScript::_placeSidePanel(const std::string& prefix, const BoardScreenLayout& l) {
    platform::Scene& s = scene();
    GameObject* panel  = s.findIncludingInactive(prefix + "Panel");
    if (!panel) {
        return;
    }
    const Vec2 size{l.topPanel.w, l.topPanel.h};
    if (auto* rect = panel->getComponent<platform::UiRect>()) {
        rect->size = size;
    }
    const SidePanelLayout p = sidePanelLayout(size, l.takenPitch);
    auto fit                = [&s, &prefix](const std::string& part, const Rect& r) {
        GameObject* object = s.findIncludingInactive(prefix + part);
        auto* rect         = object ? object->getComponent<platform::UiRect>() : nullptr;
        if (!rect) {
            return;
        }
        rect->size = {r.w, r.h};
        placeAt(object, {r.x + r.w * rect->pivot.x, r.y + r.h * rect->pivot.y});
    };
    fit("Avatar", p.avatar);
    Rect name = p.name;
    if (_laidOut.clocks) {
        name.w = p.clock.x - 6 - name.x;
    }
    fit("Name", name);
    fit("Clock", p.clock);
    for (int k = 0; k < 2 * TAKEN_PER_ROW; ++k) {
        const Vec2 at = p.taken(k);
        fit("Slot" + std::to_string(k), {at.x, at.y, p.takenSize, p.takenSize});
    }
    // The tray covers the rows in use.
    const int taken = _laidOut.taken[prefix == "P1" ? 0 : 1];
    if (GameObject* tray = s.findIncludingInactive(prefix + "Tray")) {
        if (auto* image = tray->getComponent<platform::Image>()) {
            image->setEnabled(taken > 0);
        }
        if (taken > 0) {
            const int columns  = std::min(taken, TAKEN_PER_ROW);
            const float lowest = p.taken(taken > TAKEN_PER_ROW ? TAKEN_PER_ROW : 0).y;
            const float top    = p.firstTaken.y + p.takenSize;
            const float pad    = 4;
            fit("Tray", {p.firstTaken.x - pad, lowest - pad,
                         p.takenPitch * static_cast<float>(columns) - (p.takenPitch - p.takenSize)
                             + 2 * pad,
                         top - lowest + 2 * pad});
        }
    }
}

void ScreenLayoutScript::_apply() {
    platform::Scene& s        = scene();
    _laidOut                  = _watched();
    const BoardScreenLayout l = boardScreenLayout(_laidOut.canvas);
    auto find                 = [&s](const char* name) { return s.findIncludingInactive(name); };

    if (platform::Camera* camera = s.mainCamera()) {
        camera->frame = _laidOut.flat ? l.flatFrame : l.boardFrame;
        if (_laidOut.flat) {
            camera->orthographicSize = l.twoDViewSize;
        }
    }

    // The side panels keep their order (which side is at the bottom is the game's choice).
    GameObject* white = find("P1Panel");
    GameObject* black = find("P2Panel");
    if (white && black) {
        const bool whiteOnTop = white->localPosition().y > black->localPosition().y;
        placeAt(whiteOnTop ? white : black, {l.topPanel.x, l.topPanel.y});
        placeAt(whiteOnTop ? black : white, {l.bottomPanel.x, l.bottomPanel.y});
    }
    _placeSidePanel("P1", l);
    _placeSidePanel("P2", l);
    if (GameObject* info = find("ingameUI")) {
        if (auto* names = info->getComponent<IngamePlayerInfo>()) {
            names->refitNames();
        }
    }

    // The log: a shorter panel drops its upper lines and brings its title down.
    const Rect& logRect = _laidOut.rate ? l.logBesideRate : l.log;
    if (GameObject* log = find("MoveLog")) {
        placeAt(log, {logRect.x, logRect.y});
        if (auto* rect = log->getComponent<platform::UiRect>()) {
            rect->size = {logRect.w, logRect.h};
        }
        const float drop = LOG_FULL_HEIGHT - logRect.h;
        placeAt(find("MoveLogTitle"), {15, 560 - drop});
        placeAt(find("LogOlder"), {196, 560 - drop});
        placeAt(find("LogNewer"), {246, 560 - drop});
        placeAt(find("Log"), {10, 550 - drop});
        const int hidden = LOG_MOST_LINES - logLinesFor(logRect.h);
        for (int i = 0; i < LOG_MOST_LINES; ++i) {
            if (GameObject* line = find(("LogLine" + std::to_string(i)).c_str())) {
                line->setActive(i >= hidden);
            }
        }
        if (auto* view = log->getComponent<LogView>()) {
            view->refresh();
        }
    }

    if (GameObject* controls = find("Controls")) {
        if (auto* row = controls->getComponent<ToolbarRow>()) {
            row->centreX = l.toolbar.x + l.toolbar.w / 2;
        }
    }
    for (const char* bar : {"ProgressTrack", "EngineProgress"}) {
        if (GameObject* object = find(bar)) {
            placeAt(object, {l.progressBar.x, l.progressBar.y});
            if (auto* rect = object->getComponent<platform::UiRect>()) {
                rect->size.x = l.progressBar.w;
            }
        }
    }
    for (const char* name : {"GameOver", "LookBack"}) {
        if (GameObject* banner = find(name)) {
            placeAt(banner, {l.banner.x, l.banner.y});
            banner->setLocalScale({l.bannerScale, l.bannerScale, 1});
        }
    }
    placeAt(find("ShowResult"), {l.showResult.x, l.showResult.y});
    placeAt(find("MoveBox"), {l.moveBox.x, l.moveBox.y});
    placeAt(find("RateApp"), {l.rateApp.x, l.rateApp.y});
    placeAt(find("CloseLog"), {l.closeLog.x, l.closeLog.y});
    if (GameObject* lock = find("CameraLock")) {
        placeAt(lock, l.cameraLock.center());
    }

    // Each dialog over the board, its box kept on the canvas (the boxes as the scene builds
    // them on the 1280x720 frame); the pause panel shrinks onto a small board.
    placeLayer(find("PausePanel"), l.canvas, l.pauseShift, l.dialogScale);
    const std::pair<const char*, Rect> dialogs[] = {{"ConfirmPanel", {400, 250, 480, 220}},
                                                    {"ResignPanel", {400, 250, 480, 220}},
                                                    {"DrawOfferPanel", {340, 250, 600, 220}},
                                                    {"KeysPanel", KEYS_BOX}};
    for (const auto& [name, box] : dialogs) {
        placeLayer(find(name), l.canvas, l.dialogShiftFor(box));
    }
    placeLayer(find("FadePanel"), l.canvas, {0, 0});
    engine().requestRedraw();
}

}  // namespace korvane::board
