/*
 * Runs a review of the game on the board and shows it in a panel with a graph, a summary and the
 * text of one move. startReview copies the game's moves and hands the game to a runner; update()
 * then polls the runner, and _refresh rebuilds the review and the widgets from what has been found
 * so far. The graph, the dots and the buttons go through showMove or showPosition, which also move
 * the board, while _followBoard takes the board's own steps back to the panel. When the moves on
 * the board no longer match the copy, _forget drops it all.
 */
#include "board_scene/review_panel.h"

#include "board_scene/board_look.h"
#include "board_scene/chess_board_script.h"
#include "board_scene/game_actions.h"
#include "board_scene/review_board.h"
#include "board_scene/screen_layout.h"
#include "notation/pgn.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "review/move_class.h"
#include "review/review_pgn.h"
#include "review/reviewed_game.h"
#include "review/strong_analyser.h"
#include "review/win_chances.h"
#include "scene_kit/translation.h"
#include "scene_kit/widget_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

namespace korvane::board {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using review::MoveClass;

constexpr Color GRAPH_BLACK{0.16f, 0.16f, 0.18f, 1};
constexpr Color GRAPH_WHITE{0.90f, 0.90f, 0.86f, 1};
constexpr Color GRAPH_MIDDLE{0.5f, 0.5f, 0.5f, 1};
constexpr Color TRACK{0.3f, 0.3f, 0.34f, 1};
constexpr Color FILL{0.35f, 0.7f, 0.45f, 1};
constexpr Color TEXT_SOFT{0.8f, 0.8f, 0.78f, 1};
// Opaque: the move log it covers must not show through.
constexpr Color PANEL{0.07f, 0.08f, 0.10f, 1};

// Used for the dots and the move's text here, and through moveClassColor for the log's marks, so
// one class has the same colour everywhere. Best and Good share the default.
Color classColor(MoveClass c) {
    switch (c) {
    case MoveClass::Inaccuracy:
        return look::INACCURACY;
    case MoveClass::Mistake:
        return look::MISTAKE;
    case MoveClass::Blunder:
        return look::BLUNDER;
    default:
        return look::GOOD_MOVE;
    }
}

const char* classLabel(MoveClass c) {
    switch (c) {
    case MoveClass::Best:
        return tr("Best move");
    case MoveClass::Good:
        return tr("Good move");
    case MoveClass::Inaccuracy:
        return tr("Inaccuracy");
    case MoveClass::Mistake:
        return tr("Mistake");
    case MoveClass::Blunder:
        return tr("Blunder");
    }
    return "";
}

// What the better move gains, in the player's language.
std::string gainText(const review::MoveReview& m) {
    // A mate is named before any material: with betterMateIn 3 the text is "mating in 3", whatever
    // betterGain says.
    if (m.betterMateIn > 0) {
        return fill(tr("mating in %1"), {std::to_string(m.betterMateIn)});
    }
    // The gain arrives as fixed English text and is matched letter for letter. A text not listed
    // here gives an empty string, and the sentence is then written without a gain, so a new
    // wording needs its own case.
    const std::string& g = m.betterGain;
    if (g == "winning the queen") {
        return tr("winning the queen");
    }
    if (g == "winning the exchange") {
        return tr("winning the exchange");
    }
    if (g == "winning a rook") {
        return tr("winning a rook");
    }
    if (g == "winning a piece") {
        return tr("winning a piece");
    }
    if (g == "winning a pawn") {
        return tr("winning a pawn");
    }
    if (g == "winning two pawns") {
        return tr("winning two pawns");
    }
    if (g == "winning material") {
        return tr("winning material");
    }
    return "";
}

std::string oneDecimal(double v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

}  // namespace

// Empty both for a best move and for a move whose better move is not described yet, so callers can
// test the result instead of the class.
std::string betterMoveSentence(const review::MoveReview& m) {
    if (m.bestSan.empty() || m.judgement.moveClass == MoveClass::Best) {
        return "";
    }
    std::string line;
    for (const std::string& part : m.betterLine) {
        line += (line.empty() ? "" : " ") + part;
    }
    const std::string gain = gainText(m);
    return gain.empty() ? fill(tr("Better was %1: %2"), {m.bestSan, line})
                        : fill(tr("Better was %1, %2: %3"), {m.bestSan, gain, line});
}

platform::Color moveClassColor(MoveClass c) {
    return classColor(c);
}

// A panel that is active itself but stands under a hidden parent counts as closed.
bool ReviewPanel::open() const {
    return panel && panel->activeInHierarchy();
}

// Counts the positions that have a score, which is what the graph can draw. The runner's
// analysed() is a separate number, used only to notice news.
std::size_t ReviewPanel::graphPoints() const {
    return static_cast<std::size_t>(std::count(_known.begin(), _known.end(), true));
}

// Decides whose errors nextMistake steps through. White is the answer without a board and whenever
// white is played by a human, even if black is too.
bool ReviewPanel::_playerIsWhite() const {
    // In a two-player game (or an engine game) the side that moved first is the player.
    if (board && board->_humanPlayerIsBlack() && !board->_humanPlayerIsWhite()) {
        return false;
    }
    return true;
}

void ReviewPanel::startReview() {
    if (!board || !panel) {
        return;
    }
    // The pause panel has to go, because _scrub ignores the pointer while it is active.
    if (GameObject* pause = scene().find("PausePanel")) {
        pause->setActive(false);
    }
    panel->setActive(true);
    if (backdrop) {
        backdrop->setActive(true);
    }
    _placer.forget();
    _place();
    // A whole review of this very game is shown again as it was.
    if (finished() && board->game().moves() == _reviewedMoves) {
        _refresh();
        return;
    }
    _forget();
    // _forget has just hidden the panel and the backdrop, so both are shown a second time.
    panel->setActive(true);
    if (backdrop) {
        backdrop->setActive(true);
    }
    // Set only after _forget, which empties it. update() compares this copy with the board every
    // frame, and a stale one would end the new review at once. Taking the ply here keeps
    // _followBoard from reading the position already on the board as a step.
    _reviewedMoves = board->game().moves();
    _seenPly       = board->shownPly();

    const game::Game& g           = board->game();
    review::ReviewedGame reviewed = review::reviewedGameFrom(g.board(), g.startAt(0));
    // No runner is made for a game without moves, and _refresh does nothing without one, so the
    // widgets are written directly here.
    if (reviewed.moveCount() == 0) {
        _drawGraph();
        if (progressText) {
            progressText->text = tr("No moves to review yet.");
        }
        _writeSummary();
        _writeShownMove();
        return;
    }
    AnalyserFactory factory = makeAnalyser;
    // A factory set in makeAnalyser takes precedence; the strong analyser is only the default.
    if (!factory) {
        factory = [] { return std::make_unique<review::StrongAnalyser>(); };
    }
    int n = threads;
    if (n <= 0) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        // hardware_concurrency may return 0 when it can't tell. Then cores - 1 is -1 and is raised
        // to 1; two cores also give 1, and eight give 2, so a core is left for the frame loop
        // where there is one to spare.
        n               = std::clamp(cores - 1, 1, 2);
    }
    // The game moves into the runner, so from here on it is read through _runner->game(), as
    // _refresh does.
    _runner =
        std::make_unique<review::ReviewRunner>(std::move(reviewed), std::move(factory), limits, n);
    // Sets the progress text and the Stop button before the first result comes in.
    _refresh();
}

void ReviewPanel::cancelReview() {
    if (_runner) {
        // The runner is only cancelled, not dropped, since _refresh and the positions already
        // scored still need it.
        _runner->cancel();
        _refresh();
    }
}

void ReviewPanel::close() {
    // The searches stop; what they found stays with the game on the board.
    if (_runner && !_runner->finished()) {
        _runner->cancel();
        _refresh();
    }
    // Ends a drag that is still held, so that it does not go on when the panel opens again.
    _scrubbing = false;
    if (panel) {
        panel->setActive(false);
    }
    if (backdrop) {
        backdrop->setActive(false);
    }
}

// Puts every field that describes a review back to its empty state. The descriptions must go with
// the rest, because they are kept by move index and would otherwise be taken for the next game's
// moves.
void ReviewPanel::_forget() {
    _runner.reset();
    _review = {};
    _described.clear();
    _known.clear();
    _dotMoves.clear();
    _shown.reset();
    _reviewedMoves.clear();
    _seen         = 0;
    _seenFinished = false;
    _seenPly      = -1;
    _scrubbing    = false;
    // Raised and not set back to 0: readers compare it with the last number they saw, and an old
    // number could look like no change.
    ++_revision;
    if (panel) {
        panel->setActive(false);
    }
    if (backdrop) {
        backdrop->setActive(false);
    }
}

void ReviewPanel::onDestroy() {
    _runner.reset();
}

void ReviewPanel::update() {
    // A review is of the game as it stood: a move played, a take-back or a new game since
    // puts it away.
    if (_runner && board && board->game().moves() != _reviewedMoves) {
        // Done before anything else in the frame, so that the steps below don't match an old
        // review with a changed game.
        _forget();
        return;
    }
    if (open()) {
        // Repeated each frame while open, so the panel follows a change of the canvas size.
        _place();
    }
    if (!_runner) {
        return;
    }
    // The finished flag is compared as well as the count, so an end that leaves the count as it
    // was still brings the last refresh.
    if (_runner->analysed() != _seen || _runner->finished() != _seenFinished) {
        _refresh();
    }
    if (open()) {
        // Runs before _followBoard: a drag moves the board through showPosition, which also
        // updates _seenPly, so the step is not handled twice.
        _scrub();
    }
    _followBoard();
}

void ReviewPanel::_followBoard() {
    // Stepping through the game on the board shows the move that led to the position.
    const int ply = board ? board->shownPly() : 0;
    if (ply == _seenPly) {
        return;
    }
    _seenPly = ply;
    // Ply 3 is the position after move 2, counting moves from 0. The start position, and a ply
    // past the reviewed moves, have no move to show.
    if (ply > 0 && static_cast<std::size_t>(ply) <= _review.moves.size()) {
        _shown = static_cast<std::size_t>(ply - 1);
    } else {
        _shown.reset();
    }
    _writeShownMove();
}

void ReviewPanel::_scrub() {
    // A press on the graph shows its position; dragging along it scrubs through the game.
    const platform::Input& in = input();
    if (pausePanel && pausePanel->activeInHierarchy()) {
        _scrubbing = false;
        return;
    }
    if (in.pointerDown()) {
        // Decided only at the press: one that begins off the graph never scrubs, even if it is
        // then dragged across it.
        _scrubbing = graphPositionAt(in.pointerPosition()).has_value();
    }
    if (!_scrubbing) {
        return;
    }
    // pointerDown is asked as well, so that a tap pressed and released within one frame still
    // shows its position.
    if (!in.pointerHeld() && !in.pointerDown()) {
        _scrubbing = false;
        return;
    }
    // Past the graph's ends the drag holds the first or the last position.
    const auto* rect = graphBack ? graphBack->getComponent<platform::UiRect>() : nullptr;
    if (!rect) {
        return;
    }
    const platform::Rect r = rect->screenRect();
    // The height is fixed at the graph's middle, so a finger drifting above or below it goes on
    // scrubbing. The 0.01 keeps x inside the right edge, where graphPositionAt could otherwise
    // find nothing.
    const Vec2 at{std::clamp(in.pointerPosition().x, r.x, r.x + r.w - 0.01f), r.y + r.h / 2};
    // The board is asked to move only when the position differs from the one shown, and not on
    // every frame of a held drag.
    if (const auto p = graphPositionAt(at); p && static_cast<int>(*p) != board->shownPly()) {
        showPosition(*p);
    }
}

std::optional<std::size_t> ReviewPanel::graphPositionAt(Vec2 point) const {
    const std::size_t n = _known.size();
    if (n == 0 || !open()) {
        return std::nullopt;
    }
    const auto* rect = graphBack ? graphBack->getComponent<platform::UiRect>() : nullptr;
    if (!rect) {
        return std::nullopt;
    }
    const platform::Rect r = rect->screenRect();
    // A graph without width is turned away here because the width is a divisor below.
    if (r.w <= 0 || !r.contains(point)) {
        return std::nullopt;
    }
    // The bars stand side by side across the graph; each shows the position at its place.
    const std::size_t shown = std::min<std::size_t>(n, GRAPH_BARS);
    // The cap at shown - 1 keeps a point at the right edge, or one rounded up to it, on the last
    // bar.
    const auto bar          = std::min<std::size_t>(
        shown - 1, static_cast<std::size_t>((point.x - r.x) / r.w * static_cast<float>(shown)));
    // Spreads the positions so that the first bar is position 0 and the last is n - 1. If 201
    // positions shared 100 bars, bar 50 would show 50 * 200 / 99 = 101 and bar 99 would show 200.
    // _drawGraph and the bars' own presses use the same formula, and all three must change
    // together.
    return shown <= 1 ? 0 : bar * (n - 1) / (shown - 1);
}

// Rebuilds everything shown from the runner's present state, so it may be called at any time and
// any number of times. The order matters: the review gives the moves, the known positions decide
// which of them get a dot, and the widgets are written from both.
void ReviewPanel::_refresh() {
    if (!_runner) {
        return;
    }
    // Read the count before the analyses so that a position finished in between is seen
    // again next frame.
    _seen               = _runner->analysed();
    _seenFinished       = _runner->finished();
    const auto analyses = _runner->analyses();
    // The better moves are described once a move, as their positions come in: rebuilding
    // every one each time would cost a long game's frame loop tens of milliseconds.
    _review = review::buildReview(_runner->game(), analyses, review::BetterMoves::Skipped);
    _described.resize(_review.moves.size());
    for (std::size_t m = 0; m < _review.moves.size() && m < analyses.size(); ++m) {
        review::MoveReview& r = _review.moves[m];
        if (r.judgement.moveClass == MoveClass::Best || !analyses[m]
            || analyses[m]->moves.empty()) {
            continue;
        }
        // Kept for the rest of this review once made, and described from position m, the one the
        // move was played from.
        if (!_described[m]) {
            review::MoveReview parts;
            review::describeBetterMove(_runner->game(), m, *analyses[m], parts);
            _described[m] = std::move(parts);
        }
        const review::MoveReview& d = *_described[m];
        // Only the better move's parts are copied. The rest of r, its judgement included, comes
        // from the review just built and may have changed since the description was made.
        r.bestSan                   = d.bestSan;
        r.bestCoordinates           = d.bestCoordinates;
        r.betterLine                = d.betterLine;
        r.betterText                = d.betterText;
        r.betterGain                = d.betterGain;
        r.betterMateIn              = d.betterMateIn;
    }
    _known.assign(_runner->total(), false);
    for (std::size_t i = 0; i < _known.size(); ++i) {
        // Asks for a score, not merely for an analysis, since a score is what the graph and the
        // bar need.
        _known[i] = review::positionScore(_runner->game(), i, analyses[i]).has_value();
    }
    _dotMoves.clear();
    for (std::size_t m = 0; m < _review.moves.size(); ++m) {
        if (m + 1 < _known.size() && _known[m] && _known[m + 1]
            && _review.moves[m].judgement.moveClass >= MoveClass::Inaccuracy) {
            _dotMoves.push_back(m);
        }
    }
    if (progress && track) {
        const float whole = track->getComponent<platform::UiRect>()->size.x;
        // A total of 0 counts as complete and avoids dividing by it. With 30 of 80 positions
        // known, the 280 wide track is filled to 105.
        const float part =
            _runner->total() == 0 ? 1.0f : static_cast<float>(graphPoints()) / _runner->total();
        progress->gameObject().getComponent<platform::UiRect>()->size.x = whole * part;
    }
    if (progressText) {
        // The order of the tests counts: a finished review also has all its scores, so it would
        // otherwise be told as still doing its last checks.
        if (finished()) {
            progressText->text = tr("Review complete");
        } else if (_runner->cancelled()) {
            progressText->text = tr("Review stopped");
        } else if (graphPoints() >= _runner->total()) {
            // Every position has its score; the played moves' searches and the deeper looks
            // at likely mistakes are still running.
            progressText->text = tr("Last checks…");
        } else {
            progressText->text = fill(tr("Analysing %1 of %2"), {std::to_string(graphPoints()),
                                                                 std::to_string(_runner->total())});
        }
    }
    if (cancelButton) {
        cancelButton->setActive(running());
    }
    // Tells ReviewOnBoard that the marks in the move log have to be made again.
    ++_revision;
    _drawGraph();
    _writeSummary();
    _writeShownMove();
}

void ReviewPanel::_drawGraph() {
    const std::size_t n     = _known.size();
    const std::size_t shown = std::min<std::size_t>(n, GRAPH_BARS);
    const float width       = shown == 0 ? 0 : GRAPH_SIZE.x / static_cast<float>(shown);
    // With no positions this gives 0, and the b < shown test below then hides every bar.
    auto positionAt = [&](std::size_t bar) { return shown <= 1 ? 0 : bar * (n - 1) / (shown - 1); };
    for (std::size_t b = 0; b < _bars.size(); ++b) {
        GameObject* bar     = _bars[b];
        const std::size_t p = positionAt(b);
        const bool drawn    = b < shown && p < n && _known[p];
        bar->setActive(drawn);
        if (!drawn) {
            continue;
        }
        const float height = GRAPH_SIZE.y * static_cast<float>(_review.whiteWin[p] / 100.0);
        bar->setLocalPosition({GRAPH_AT.x + width * static_cast<float>(b), GRAPH_AT.y, 0});
        // The button covers the graph's full height, so a press above white's part still counts.
        // Its first child is white's part and gets the height worked out above; both are at least
        // 1 wide, however many bars there are.
        bar->getComponent<platform::UiRect>()->size = {std::max(width, 1.0f), GRAPH_SIZE.y};
        if (!bar->children().empty()) {
            bar->children().front()->getComponent<platform::UiRect>()->size = {
                std::max(width, 1.0f), height};
        }
    }

    // A dot for every classed move, on the graph at the position the move led to.
    kit::WidgetBuilder ui(scene(), {{0.5f, 0.5f}, {1, 1, 1, 1}, look::BUTTON, 12});
    // Dots are only ever added; spare ones are hidden below and used again when more moves are
    // marked.
    while (_dots.size() < _dotMoves.size()) {
        const std::size_t index = _dots.size();
        // The dot remembers its place in _dotMoves and not a move, because each refresh may put
        // another move there. The size test in the action covers a list that has become shorter
        // since.
        GameObject& dot = ui.button("ReviewDot", graph, {0, 0}, {10, 10}, "", [this, index] {
            if (index < _dotMoves.size()) {
                showMove(_dotMoves[index]);
            }
        });
        _dots.push_back(&dot);
    }
    for (std::size_t d = 0; d < _dots.size(); ++d) {
        GameObject* dot = _dots[d];
        dot->setActive(d < _dotMoves.size());
        if (d >= _dotMoves.size()) {
            continue;
        }
        const std::size_t m = _dotMoves[d];
        // With 41 positions, the dot for move 19 stands at position 20, halfway along the graph.
        const std::size_t p = m + 1;
        const float x =
            n <= 1 ? GRAPH_AT.x
                   : GRAPH_AT.x + GRAPH_SIZE.x * static_cast<float>(p) / static_cast<float>(n - 1);
        const float y = GRAPH_AT.y + GRAPH_SIZE.y * static_cast<float>(_review.whiteWin[p] / 100.0);
        dot->setLocalPosition({std::clamp(x, GRAPH_AT.x, GRAPH_AT.x + GRAPH_SIZE.x), y, 0});
        // Set on every drawing, since the same dot may now stand for another move or the move's
        // class may have changed.
        dot->getComponent<platform::Button>()->color =
            classColor(_review.moves[m].judgement.moveClass);
    }
}

void ReviewPanel::_writeSummary() {
    const bool whole = finished();
    auto line        = [&](const char* side, const review::SideReview& r) {
        // The totals wait until the review has finished; numbers from part of the game would keep
        // changing as more positions come in.
        if (!whole) {
            return std::string(tr(side)) + ": …";
        }
        // A side can have no moves, as when the game stopped after the first one; there is then no
        // accuracy to print.
        if (!r.accuracy.hasMoves) {
            return fill(tr("%1: no moves"), {tr(side)});
        }
        return fill(tr("%1: accuracy %2%"), {tr(side), oneDecimal(r.accuracy.accuracy)}) + "\n"
               + fill(tr("Inaccuracies %1, mistakes %2, blunders %3"),
                             {std::to_string(r.inaccuracies), std::to_string(r.mistakes),
                       std::to_string(r.blunders)});
    };
    if (whiteLine) {
        whiteLine->text = line("White", _review.white);
    }
    if (blackLine) {
        blackLine->text = line("Black", _review.black);
    }
}

void ReviewPanel::_writeShownMove() {
    if (!moveText) {
        return;
    }
    // Two cases meet here: a move is chosen but one of the positions around it has no score yet,
    // or no move is chosen at all. The text below tells them apart.
    if (!_shown || *_shown >= _review.moves.size() || *_shown + 1 >= _known.size()
        || !_known[*_shown] || !_known[*_shown + 1]) {
        moveText->text =
            _shown ? tr("Not analysed yet.") : tr("Touch the graph or a dot to see a position.");
        return;
    }
    const review::MoveReview& m = _review.moves[*_shown];
    std::string text            = m.moveNumber + " " + m.san
                       + std::string(review::annotationMark(m.judgement.moveClass)) + " "
                       + classLabel(m.judgement.moveClass);
    if (const std::string better = betterMoveSentence(m); !better.empty()) {
        text += "\n" + better;
    }
    moveText->text  = text;
    moveText->color = classColor(m.judgement.moveClass);
}

std::string ReviewPanel::reviewPgn() const {
    if (!finished() || !board) {
        return {};
    }
    const auto* actions = board->gameObject().getComponent<cgGameActions>();
    if (!actions) {
        return {};
    }
    // The game's own PGN is read back to give a record that the review can be written into.
    PgnReading read = readPgn(actions->gamePgn());
    // The review is matched to the record move by move, so a text that can't be read or has
    // another number of moves gives an empty result.
    if (!read.game || read.game->moves.size() != _review.moves.size()) {
        return {};
    }
    return review::reviewedPgn(std::move(*read.game), _review);
}

void ReviewPanel::copyReviewPgn() {
    const std::string text = reviewPgn();
    if (text.empty()) {
        return;
    }
    app().setClipboardText(text);
    if (progressText) {
        // Stays until the next _refresh writes the progress text again.
        progressText->text = tr("The review is on the clipboard as PGN.");
    }
}

void ReviewPanel::showMove(std::size_t move) {
    if (move >= _review.moves.size()) {
        return;
    }
    // Chosen before the board moves, and also without a board, so the text can be shown on its
    // own.
    _shown = move;
    _writeShownMove();
    if (board) {
        board->showPly(static_cast<int>(move) + 1);
        // Read back from the board and not taken as move + 1, so that _followBoard sees no step,
        // whichever ply the board ended on.
        _seenPly = board->shownPly();
    }
}

void ReviewPanel::showPosition(std::size_t position) {
    // The last position is allowed: 40 moves have the positions 0 to 40. Every position but 0 is
    // shown as the move that led to it, so position 40 is move 39.
    if (position > _review.moves.size()) {
        return;
    }
    if (position == 0) {
        _shown.reset();
        _writeShownMove();
        if (board) {
            board->showPly(0);
            _seenPly = board->shownPly();
        }
        return;
    }
    showMove(position - 1);
}

void ReviewPanel::nextMistake() {
    if (!finished()) {
        return;
    }
    // The search goes from the shown move and looks at the player's side; when it finds nothing,
    // the board and the text stay as they are.
    if (auto next = review::nextError(_review, _playerIsWhite(), _shown)) {
        showMove(*next);
    }
}

void ReviewPanel::_place() {
    if (!panel) {
        return;
    }
    // In the band the upper part (title, progress, graph) moves into the left half and the
    // lower part (texts, buttons) into the right half; the evaluation bar runs across the
    // band's top, under the board.
    _placer.place(
        engine().canvasSize(), *panel, backdrop,
        [this](const GameObject& child, platform::Vec3 tall) {
            // The graph's group is named outright because it sits at the panel's origin, so its
            // own y would put it with the lower part. The other children are told apart by their
            // height in the tall layout.
            return &child == graph || tall.y >= GRAPH_AT.y;
        },
        BAND_EVAL_STRIP);
}

// The buttons' actions keep a reference to the component, so it has to live as long as they can be
// pressed.
ReviewPanel& buildReviewPanel(platform::Scene& scene, cgChessBoardScript& board) {
    kit::WidgetBuilder ui(scene, {{0, 0}, {1, 1, 1, 1}, look::BUTTON, 18});
    GameObject& controller = board.gameObject();
    auto& review           = controller.addComponent<ReviewPanel>();
    review.board           = &board;
    GameObject* canvas     = scene.findIncludingInactive("Canvas");

    // Made before the panel on the same canvas, so that the panel is drawn over it.
    GameObject& backdrop =
        ui.image("ReviewBackdrop", canvas, {0, 0}, {1, 1}, "ui.white", PANEL, true);
    backdrop.setActive(false);
    review.backdrop   = &backdrop;
    GameObject& panel = ui.image("ReviewPanel", canvas, {980, 60}, ReviewPanel::PANEL_SIZE,
                                 "ui.white", PANEL, true);
    review.panel      = &panel;
    ui.text("ReviewTitle", &panel, {10, 400}, {172, 32}, "Game review", 18,
            platform::TextAlign::MiddleLeft);
    ui.button(
        "CopyReviewPgn", &panel, {186, 402}, {104, 28}, "Copy PGN",
        [&review] { review.copyReviewPgn(); }, look::BUTTON_QUIET, 15);
    review.track    = &ui.image("ReviewTrack", &panel, {10, 386}, {280, 8}, "ui.white", TRACK);
    // Lies on the track at the same place and starts with no width; _refresh widens it to the
    // share of positions that have a score.
    review.progress = ui.image("ReviewProgress", &panel, {10, 386}, {0, 8}, "ui.white", FILL)
                          .getComponent<platform::Image>();
    review.progressText = ui.text("ReviewProgressText", &panel, {10, 352}, {200, 30}, "", 17,
                                  TEXT_SOFT, platform::TextAlign::MiddleLeft)
                              .getComponent<platform::Text>();
    review.cancelButton = &ui.button(
        "CancelReview", &panel, {215, 352}, {75, 30}, "Stop", [&review] { review.cancelReview(); },
        look::BUTTON_QUIET, 16);

    // The graph's parts are placed in the panel's pixels: the group sits at its origin.
    GameObject& graph = ui.group("ReviewGraph", &panel);
    review.graphBack  = &ui.image("ReviewGraphBack", &graph, ReviewPanel::GRAPH_AT,
                                  ReviewPanel::GRAPH_SIZE, "ui.white", GRAPH_BLACK);
    review.graph      = &graph;
    // Each bar is a column the height of the graph that shows its position's move when
    // touched; white's part of it is drawn inside from the bottom.
    for (int b = 0; b < ReviewPanel::GRAPH_BARS; ++b) {
        GameObject& bar = ui.button(
            "ReviewBar", &graph, ReviewPanel::GRAPH_AT, {1, ReviewPanel::GRAPH_SIZE.y}, "",
            [&review, b] {
                // The count is read at the press, since there is no review yet when the bar is
                // made. A bar beyond shown is hidden by _drawGraph, so b stays in range and p
                // never passes n - 1.
                const std::size_t n     = review.knownPositions().size();
                const std::size_t shown = std::min<std::size_t>(n, ReviewPanel::GRAPH_BARS);
                if (shown == 0) {
                    return;
                }
                const std::size_t p =
                    shown <= 1 ? 0 : static_cast<std::size_t>(b) * (n - 1) / (shown - 1);
                review.showPosition(p);
            },
            GRAPH_BLACK);
        // _drawGraph finds white's part as the bar's first child, so nothing may be added to the
        // bar before it.
        ui.image("ReviewBarWhite", &bar, {0, 0}, {1, 1}, "ui.white", GRAPH_WHITE);
        bar.setActive(false);
        // The order of _bars is the order across the graph: _drawGraph places each bar by its
        // index, which must equal the b in its action.
        review._bars.push_back(&bar);
    }
    // Made after the bars so that the line is drawn over them.
    ui.image("ReviewGraphMiddle", &graph,
             {ReviewPanel::GRAPH_AT.x, ReviewPanel::GRAPH_AT.y + ReviewPanel::GRAPH_SIZE.y / 2},
             {ReviewPanel::GRAPH_SIZE.x, 1}, "ui.white", GRAPH_MIDDLE);

    review.whiteLine = ui.text("ReviewWhite", &panel, {10, 180}, {280, 52}, "", 14,
                               platform::TextAlign::MiddleLeft)
                           .getComponent<platform::Text>();
    review.blackLine = ui.text("ReviewBlack", &panel, {10, 124}, {280, 52}, "", 14,
                               platform::TextAlign::MiddleLeft)
                           .getComponent<platform::Text>();
    review.moveText =
        ui.text("ReviewMove", &panel, {10, 48}, {280, 72}, "", 15, platform::TextAlign::UpperLeft)
            .getComponent<platform::Text>();
    ui.button("ReviewPrev", &panel, {10, 8}, {34, 36}, "<", [&review] {
        const auto& moves = review.currentReview().moves;
        if (!moves.empty()) {
            // With no move shown this counts as move 0, so the first press shows the first move;
            // at move 0 it stays there.
            const std::size_t at = review.shownMove().value_or(0);
            review.showMove(at == 0 ? 0 : at - 1);
        }
    });
    ui.button("ReviewNext", &panel, {48, 8}, {34, 36}, ">", [&review] {
        const auto& moves = review.currentReview().moves;
        if (!moves.empty()) {
            const auto at = review.shownMove();
            // Starts with the first move when none is shown, and stays on the last one: of 40
            // moves, 39 is followed by 39.
            review.showMove(at ? std::min(*at + 1, moves.size() - 1) : 0);
        }
    });
    ui.button(
        "NextMistake", &panel, {86, 8}, {130, 36}, "Next mistake",
        [&review] { review.nextMistake(); }, look::BUTTON, 16);
    ui.button(
        "CloseReview", &panel, {220, 8}, {70, 36}, "Close", [&review] { review.close(); },
        look::BUTTON_QUIET);
    panel.setActive(false);

    // The ways in: the pause panel's top right corner, and under the end banner.
    review.pausePanel = scene.findIncludingInactive("PausePanel");
    // Either way in may be missing from the scene; its button is then left out and the panel still
    // works.
    if (GameObject* pause = review.pausePanel) {
        ui.button("Review", pause, {740, 556}, {108, 40}, "Review",
                  [&review] { review.startReview(); });
    }
    // Under the banner's right end, clear of its headline and its buttons.
    if (GameObject* banner = scene.findIncludingInactive("GameOver")) {
        ui.button(
            "ReviewAfterEnd", banner, {506, -42}, {102, 36}, "Review",
            [&review] { review.startReview(); }, look::BUTTON, 18);
    }
    // Comes last because it is handed the finished review component.
    buildReviewOnBoard(scene, board, review);
    return review;
}

}  // namespace korvane::board
