#pragma once

#include "board_scene/live_analysis.h"
#include "board_scene/side_panel_place.h"
#include "game/game.h"
#include "platform/component.h"
#include "platform/math.h"
#include "rules/move.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class GameObject;
class Scene;
class Text;
}  // namespace platform

namespace korvane::board {

class cgChessBoardScript;

// The analysis board: from the position the board shows (the game, an earlier position, a
// finished game, during or after a review) the player tries moves for both sides by every
// way a move is made on the board, as a variation that never touches the game. The panel in
// the move log's place (the band under the board on phones) says so in its headline
// ("Analysis — Back to the game", which leads back) and shows the engine's best three lines with
// their scores from white's side and the depth, updated live by a `LiveAnalysis` worker
// (restarted for every new position), and the variation's moves, each touchable to step
// back to it. The headline (or Shift+A again) puts the game back exactly as it was
// shown; "Copy PGN" puts the game's moves up to the position with the variation's moves
// after them on the clipboard.
//
// While it is open a running game's clocks wait and the computer does not move: a player
// studying a position expects the game to wait for them, as it does behind the pause panel.
class AnalysisBoard : public platform::Component {
public:
    using AnalyserFactory = std::function<std::unique_ptr<LineAnalyser>()>;

    static constexpr int LINES                 = 3;
    static constexpr int MOVE_SLOTS            = 12;  // three a row, four rows
    static constexpr platform::Vec2 PANEL_SIZE = SidePanelPlacer::TALL_SIZE;
    // On a phone the panel takes the band under the board: the lines in the left half,
    // the variation and the buttons in the right half.
    static constexpr platform::Vec2 BAND_PANEL_SIZE = SidePanelPlacer::BAND_SIZE;
    // The search's bounds for one position: it stops there, so that a board left open does
    // not keep a core busy for ever.
    static constexpr int DEPTH_LIMIT         = 40;
    static constexpr long long TIME_LIMIT_MS = 60'000;
    static constexpr float LINE_TEXT_WIDTH   = 280;

    cgChessBoardScript* board = nullptr;
    // The analyser of the worker thread; the strong search's when not set.
    AnalyserFactory makeAnalyser;
    int threads = 0;  // search threads; 0: one per core beside the frame loop, two at most

    // Widgets (set by buildAnalysisBoard).
    platform::GameObject* panel    = nullptr;
    platform::GameObject* backdrop = nullptr;  // hides what the panel's place holds
    platform::Text* stateText      = nullptr;
    platform::Text* variationText  = nullptr;
    std::vector<platform::Text*> lineTexts;
    std::vector<platform::GameObject*> moveSlots;

    void update() override;
    void onDestroy() override;

    // Opens the analysis board at the position shown; false (nothing changes) while a piece
    // moves or the board turns.
    bool startAnalysis();
    // Stops the analysis and puts the game back as it was shown.
    void backToGame();
    bool active() const { return _active; }
    // Shift+A opens and closes the board; while it is open Left, Right, Home and End step
    // through the variation and Ctrl+C copies it. The controller calls this with the
    // frame's keys when nothing else took them.
    void followKeys();

    // The variation: the moves tried from the position analysed, and how many of them
    // the board shows (the rest stay until a different move is played).
    const std::vector<cgSimpleMove>& variation() const { return _line; }
    std::size_t shownMoves() const { return _at; }
    // The ply of the game the variation starts from.
    std::size_t branchPly() const { return _branch; }
    // Shows the position after the first `moves` moves of the variation (clamped).
    void stepTo(std::size_t moves);
    // A touch on the variation's move button `slot`: the position after that move.
    void touchSlot(std::size_t slot);

    // The lines on screen, best first: the score from white's side and the moves in SAN.
    struct ShownLine {
        std::string score;  // "+0.35", "#-3"
        std::vector<std::string> san;
    };
    const std::vector<ShownLine>& shownLines() const { return _shownLines; }
    int shownDepth() const { return _shownDepth; }
    // The analyses asked for since the board opened (one for every new position).
    std::uint64_t positionsAsked() const { return _asked; }
    // A worker thread is running (it is joined when the board closes).
    bool workerRunning() const { return _live != nullptr; }

    // The game up to the position analysed, then the variation, as PGN (with SetUp and FEN
    // when the game did not start from the standard position).
    std::string variationPgn() const;
    void copyPgn();

private:
    friend AnalysisBoard& buildAnalysisBoard(platform::Scene& scene, cgChessBoardScript& board);
    // The variation's first `moves` moves played on the position analysed.
    game::Game _variationGame(std::size_t moves) const;
    // Takes in a move played on the board (or anything else that changed the variation).
    void _followBoard();
    void _analyseShown();
    void _refreshLines();
    void _writeState();
    void _writeMoves();
    void _place();
    std::string _fitLine(const ShownLine& line, const platform::Text& label) const;

    bool _active        = false;
    std::size_t _branch = 0;
    std::vector<cgSimpleMove> _line;
    std::size_t _at            = 0;
    std::size_t _firstSlotMove = 0;  // the variation's move on the first button
    // The tags of the game, as its PGN gives them (names as the board shows them).
    std::vector<std::pair<std::string, std::string>> _tags;
    bool _reviewWasOpen = false;
    std::string _letters;  // the piece letters of the moves shown (empty: English)

    std::unique_ptr<LiveAnalysis> _live;
    std::uint64_t _seenVersion = 0;
    std::uint64_t _asked       = 0;
    std::vector<ShownLine> _shownLines;
    int _shownDepth = 0;
    bool _running   = false;

    SidePanelPlacer _placer;
};

// Adds "Analyse" to the pause panel and the end banner, and the panel "AnalysisPanel" over
// "AnalysisBackdrop" with the headline button "AnalysisBack", "AnalysisState",
// "AnalysisLine0" ... "AnalysisLine2", "AnalysisVariation", the move buttons
// "AnalysisMove0" ... "AnalysisMove11", "AnalysisPrev", "AnalysisNext" and
// "CopyAnalysisPgn".
AnalysisBoard& buildAnalysisBoard(platform::Scene& scene, cgChessBoardScript& board);

}  // namespace korvane::board
