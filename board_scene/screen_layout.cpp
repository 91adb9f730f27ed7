#include "board_scene/screen_layout.h"

#include "board_scene/log_view.h"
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
constexpr float LOG_LINE      = 26;
// The widest toolbar (every button shown) and the row it stands on.
constexpr float TOOLBAR_WIDTH = 560;
constexpr float TOOLBAR_TOP   = 76;
constexpr float MARGIN        = 20;
// Narrower than this the board no longer fits between the two columns.
constexpr float WIDE_LEAST_WIDTH = 1240;

// The log panel's height for a number of lines.
float logHeight(int lines) {
    return LOG_FULL_HEIGHT - LOG_LINE * static_cast<float>(LOG_MOST_LINES - lines);
}

BoardScreenLayout wideLayout(Vec2 c) {
    BoardScreenLayout l;
    l.shape = ScreenShape::Wide;
    // A 16:9 board framed as on the 1280x720 canvas, centred on wider ones.
    const float frameWidth = std::min(c.x, 1280.0f);
    l.boardFrame           = {(c.x - frameWidth) / 2, 0, frameWidth, c.y};
    l.topPanel             = {MARGIN, c.y - 130};
    l.bottomPanel          = {MARGIN, 100};
    l.log                  = {c.x - MARGIN - LOG_WIDTH, 100, LOG_WIDTH, LOG_FULL_HEIGHT};
    l.toolbarCentreX       = c.x / 2;
    l.progressBar          = {c.x / 2 - 200, c.y - 20};
    l.banner               = {c.x / 2 - BANNER_SIZE.x / 2, c.y - 6 - BANNER_SIZE.y};
    l.showResult           = {c.x / 2 - 60, c.y - 52};
    l.rateApp              = {MARGIN, 250};
    l.closeLog             = {c.x - 250, 40};
    return l;
}

BoardScreenLayout tabletLayout(Vec2 c) {
    BoardScreenLayout l;
    l.shape                 = ScreenShape::Tablet;
    const float columnX     = c.x - MARGIN - LOG_WIDTH;
    const float boardWidth  = columnX - 10;
    l.boardFrame            = {0, TOOLBAR_TOP + 10, boardWidth, c.y - TOOLBAR_TOP - 10};
    l.topPanel              = {columnX, c.y - 130};
    l.bottomPanel           = {columnX, 96};
    const float logBottom   = l.bottomPanel.y + SIDE_PANEL_SIZE.y + 10;
    const int lines         = logLinesFor(l.topPanel.y - 10 - logBottom);
    l.log                   = {columnX, logBottom, LOG_WIDTH, logHeight(lines)};
    l.toolbarCentreX        = std::max(boardWidth / 2, TOOLBAR_WIDTH / 2 + 10);
    l.progressBar           = {std::max(10.0f, boardWidth / 2 - 200), c.y - 12};
    l.bannerScale           = std::min(1.0f, (boardWidth - 10) / BANNER_SIZE.x);
    const float bannerWidth = BANNER_SIZE.x * l.bannerScale;
    l.banner     = {(boardWidth - bannerWidth) / 2, c.y - 6 - BANNER_SIZE.y * l.bannerScale};
    l.showResult = {boardWidth / 2 - 60, c.y - 52};
    l.rateApp    = {columnX, l.log.y + 10};
    l.closeLog   = {columnX + 70, 40};
    return l;
}

BoardScreenLayout portraitLayout(Vec2 c) {
    BoardScreenLayout l;
    l.shape = ScreenShape::Portrait;
    // From the bottom: the toolbar, a band with a panel and the log, the board, a panel.
    const float bandBottom = TOOLBAR_TOP + 20;
    const float topBand    = SIDE_PANEL_SIZE.y + 30;
    const int lines =
        logLinesFor(std::clamp(c.y - topBand - bandBottom - c.x - 10, 0.0f, LOG_FULL_HEIGHT));
    const float band        = logHeight(lines);
    const float boardBottom = bandBottom + band + 10;
    l.boardFrame            = {0, boardBottom, c.x, c.y - topBand - boardBottom};
    l.topPanel              = {MARGIN, c.y - 130};
    l.bottomPanel           = {MARGIN, bandBottom + band - SIDE_PANEL_SIZE.y};
    l.log                   = {c.x - MARGIN - LOG_WIDTH, bandBottom, LOG_WIDTH, band};
    l.toolbarCentreX        = (c.x - 80) / 2;
    l.progressBar           = {c.x / 2 - 200, c.y - 12};
    l.bannerScale           = std::min(1.0f, (c.x - 20) / BANNER_SIZE.x);
    l.banner                = {(c.x - BANNER_SIZE.x * l.bannerScale) / 2, c.y - 6 - BANNER_SIZE.y};
    l.showResult            = {c.x - MARGIN - 120, c.y - 52};
    l.rateApp               = {MARGIN, std::max(bandBottom, l.bottomPanel.y - 160)};
    l.closeLog              = {l.log.x + 70, l.log.y + l.log.h + 10};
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
void placeLayer(GameObject* layer, Vec2 canvas, Vec2 shift) {
    if (!layer) {
        return;
    }
    placeAt(layer, shift);
    if (auto* rect = layer->getComponent<platform::UiRect>()) {
        rect->size  = canvas;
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
    } else if (canvas.x >= canvas.y * 0.9f) {
        l = tabletLayout(canvas);
    } else {
        l = portraitLayout(canvas);
    }
    l.canvas      = canvas;
    l.cameraLock  = {canvas.x - MARGIN - 28, 48};
    l.dialogShift = {std::round((canvas.x - 1280) / 2), std::round((canvas.y - 720) / 2)};
    return l;
}

void ScreenLayoutScript::layOut(Vec2 canvas) {
    platform::Scene& s        = scene();
    const BoardScreenLayout l = boardScreenLayout(canvas);
    auto find                 = [&s](const char* name) { return s.findIncludingInactive(name); };

    if (platform::Camera* camera = s.mainCamera()) {
        camera->frame = l.boardFrame;
    }

    // The side panels keep their order (which side is at the bottom is the game's choice).
    GameObject* white = find("P1Panel");
    GameObject* black = find("P2Panel");
    if (white && black) {
        const bool whiteOnTop = white->localPosition().y > black->localPosition().y;
        placeAt(whiteOnTop ? white : black, l.topPanel);
        placeAt(whiteOnTop ? black : white, l.bottomPanel);
    }

    // The log: a shorter panel drops its upper lines and brings its title down.
    if (GameObject* log = find("MoveLog")) {
        placeAt(log, {l.log.x, l.log.y});
        if (auto* rect = log->getComponent<platform::UiRect>()) {
            rect->size = {l.log.w, l.log.h};
        }
        const float drop = LOG_FULL_HEIGHT - l.log.h;
        placeAt(find("MoveLogTitle"), {15, 560 - drop});
        placeAt(find("LogOlder"), {196, 560 - drop});
        placeAt(find("LogNewer"), {246, 560 - drop});
        placeAt(find("Log"), {10, 550 - drop});
        const int hidden = LOG_MOST_LINES - logLinesFor(l.log.h);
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
            row->centreX = l.toolbarCentreX;
        }
    }
    placeAt(find("ProgressTrack"), l.progressBar);
    placeAt(find("EngineProgress"), l.progressBar);
    if (GameObject* banner = find("GameOver")) {
        placeAt(banner, l.banner);
        banner->setLocalScale({l.bannerScale, l.bannerScale, 1});
    }
    placeAt(find("ShowResult"), l.showResult);
    placeAt(find("RateApp"), l.rateApp);
    placeAt(find("CloseLog"), l.closeLog);
    if (GameObject* lock = find("CameraLock")) {
        placeAt(lock, l.cameraLock);
    }

    for (const char* name : {"PausePanel", "ConfirmPanel", "ResignPanel", "DrawOfferPanel"}) {
        placeLayer(find(name), l.canvas, l.dialogShift);
    }
    placeLayer(find("FadePanel"), l.canvas, {0, 0});
    // The notice under the pause panel's buttons spans the canvas less its margins.
    if (GameObject* notice = find("ActionNotice")) {
        const float width = std::min(1000.0f, l.canvas.x - 2 * MARGIN);
        placeAt(notice, {640 - width / 2, notice->localPosition().y});
        if (auto* rect = notice->getComponent<platform::UiRect>()) {
            rect->size.x = width;
        }
    }
    engine().requestRedraw();
}

}  // namespace korvane::board
