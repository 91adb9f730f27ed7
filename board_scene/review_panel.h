#pragma once

#include "board_scene/side_panel_place.h"
#include "platform/component.h"
#include "platform/math.h"
#include "review/analyser.h"
#include "review/game_review.h"
#include "review/review_runner.h"
#include "rules/move.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace platform

namespace korvane::board {

class cgChessBoardScript;
class ReviewPanel;
ReviewPanel& buildReviewPanel(platform::Scene& scene, cgChessBoardScript& board);

// The review of the game on the board: "Review" (in the pause panel and the end banner)
// analyses every position of the game on a `ReviewRunner`'s worker threads, never on the
// frame loop's time; the panel, over the move log's place, polls it once a frame and shows
// the progress, the evaluation graph (white's Win% per position, a coloured dot at every
// inaccuracy, mistake and blunder; touching a dot shows that move), each side's accuracy
// and counts once the review is whole, and the shown move's class with the better move.
// The shown move follows the board's look-back: touching the graph (or dragging along it),
// a dot, the panel's arrows or "Next mistake" shows that position on the board, and
// stepping through the game on the board shows its move here.
// The review works on its own copy of the game: the game and its saved form never change.
// Cancelling, closing the panel, leaving the scene or closing the window stops the
// searches and joins the threads. What was found stays with the game on the board (the
// log's marks, the evaluation bar, the better move's arrow: `ReviewOnBoard`) after the
// panel is closed, until a move is played or another game comes onto the board; "Review"
// then opens a finished review again without analysing anew.
class ReviewPanel : public platform::Component {
public:
    using AnalyserFactory = review::ReviewRunner::AnalyserFactory;

    // The graph's drawing area, in the panel's pixels, and the most bars it is drawn with
    // (a longer game gives each bar the position at its place).
    static constexpr platform::Vec2 GRAPH_AT{10, 236};
    static constexpr platform::Vec2 GRAPH_SIZE{280, 108};
    static constexpr int GRAPH_BARS            = 140;
    static constexpr platform::Vec2 PANEL_SIZE = SidePanelPlacer::TALL_SIZE;
    // On a phone the panel takes the band under the board: the graph's half to the left,
    // the texts and buttons to the right.
    static constexpr platform::Vec2 BAND_PANEL_SIZE = SidePanelPlacer::BAND_SIZE;
    // The strip along the band's top that the evaluation bar takes.
    static constexpr float BAND_EVAL_STRIP = 26;

    cgChessBoardScript* board = nullptr;
    // The analyser each worker thread gets; the strong search's when not set.
    AnalyserFactory makeAnalyser;
    review::AnalysisLimits limits = review::GAME_REVIEW_LIMITS;
    int threads                   = 0;  // 0: one per core, two at most on a shared frame loop

    // Widgets (set by buildReviewPanel).
    platform::GameObject* panel        = nullptr;
    platform::GameObject* backdrop     = nullptr;  // hides what the panel's place holds
    platform::GameObject* graph        = nullptr;
    platform::GameObject* graphBack    = nullptr;  // the graph's area
    platform::GameObject* pausePanel   = nullptr;
    platform::GameObject* track        = nullptr;
    platform::Image* progress          = nullptr;
    platform::Text* progressText       = nullptr;
    platform::Text* whiteLine          = nullptr;
    platform::Text* blackLine          = nullptr;
    platform::Text* moveText           = nullptr;
    platform::GameObject* cancelButton = nullptr;

    void update() override;
    void onDestroy() override;

    // Starts a review of the game as it stands (a running one is replaced) and opens the
    // panel; a game without moves gives the panel's note and no review.
    void startReview();
    // Stops the searches; what was found stays shown.
    void cancelReview();
    // Stops the review and closes the panel.
    void close();

    bool open() const;
    bool running() const { return _runner && !_runner->finished(); }
    bool finished() const { return _runner && _runner->finished() && !_runner->cancelled(); }
    // The review over what is known so far (empty before a review starts).
    const review::GameReview& currentReview() const { return _review; }
    // Which positions have a score drawn in the graph.
    const std::vector<bool>& knownPositions() const { return _known; }
    std::size_t graphPoints() const;
    // The moves marked with a dot (inaccuracies and worse whose two positions are known).
    const std::vector<std::size_t>& dotMoves() const { return _dotMoves; }

    // The reviewed game as PGN with the scores and the classes' NAGs (empty until the
    // review is whole), and the same put on the clipboard.
    std::string reviewPgn() const;
    void copyReviewPgn();

    // Shows the review of move `move` (counted from 0): its class and the better move, and
    // on the board the position the move led to.
    void showMove(std::size_t move);
    // Shows position `position` of the game (0 is the start) on the board, and the move
    // that led to it here.
    void showPosition(std::size_t position);
    // The position of the graph at a point of the canvas, or nothing off the graph.
    std::optional<std::size_t> graphPositionAt(platform::Vec2 canvasPoint) const;

    // A review (whole, under way or stopped) of the game as it stands on the board.
    bool reviewShown() const { return _runner != nullptr; }
    // Counts up whenever what the review shows changes (a position analysed, a review
    // started or forgotten).
    std::uint64_t revision() const { return _revision; }
    std::optional<std::size_t> shownMove() const { return _shown; }
    // The next of the player's inaccuracies or worse after the shown move, wrapping round.
    void nextMistake();

private:
    friend ReviewPanel& buildReviewPanel(platform::Scene& scene, cgChessBoardScript& board);
    void _refresh();
    void _drawGraph();
    void _writeSummary();
    void _writeShownMove();
    void _place();
    bool _playerIsWhite() const;
    // The review no longer matches the game on the board: it is put away.
    void _forget();
    void _followBoard();
    void _scrub();

    std::unique_ptr<review::ReviewRunner> _runner;
    review::GameReview _review;
    // The better move of each move, described when its position's analysis came in.
    std::vector<std::optional<review::MoveReview>> _described;
    std::vector<bool> _known;
    std::vector<std::size_t> _dotMoves;
    std::size_t _seen  = 0;
    bool _seenFinished = false;
    std::optional<std::size_t> _shown;
    std::vector<cgSimpleMove> _reviewedMoves;  // the game's moves when the review started
    int _seenPly            = -1;              // the board's shown ply last followed
    bool _scrubbing         = false;
    std::uint64_t _revision = 0;
    std::vector<platform::GameObject*> _bars;  // a touchable column, white's part inside
    std::vector<platform::GameObject*> _dots;
    SidePanelPlacer _placer;
};

// The better move's sentence for a reviewed move ("Better was Nxe5, winning a pawn: 14.
// Nxe5 Bxe5 15. Qxd5") in the player's language; empty for a move judged best or one the
// engine named no other move for.
std::string betterMoveSentence(const review::MoveReview& move);
// The colour a move's class is shown in (the log's marks, the graph's dots, the texts).
platform::Color moveClassColor(review::MoveClass c);

// Adds "Review" to the pause panel and the end banner, and the review panel over the
// move log's place. Objects: buttons "Review" (pause panel), "ReviewAfterEnd" (banner),
// "CancelReview", "CloseReview", "NextMistake", "ReviewPrev", "ReviewNext"; panel
// "ReviewPanel" with "ReviewGraph", "ReviewProgress", "ReviewProgressText",
// "ReviewWhite", "ReviewBlack", "ReviewMove"; dots "ReviewDot".
ReviewPanel& buildReviewPanel(platform::Scene& scene, cgChessBoardScript& board);

}  // namespace korvane::board
