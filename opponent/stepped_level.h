#pragma once

#include "opponent/engine.h"
#include "opponent/strength.h"

#include <chrono>
#include <memory>
#include <optional>

// A first-engine level searched on the caller's frame loop, for a board whose searches run
// without threads. Without a deadline it is the level's one ranking at its depths, one
// root move a step, as cgEngine::makeMoveMono searches it. With a deadline (the computer's
// share of its clock) it deepens one ply at a time up to the level's depths, each ranking
// whole, a step going on through root moves for a few milliseconds (the shallow rankings
// take a frame or two); once the deadline passes it answers with the deepest ranking it
// finished. The depth-1 ranking is never cut short, so there is always an answer, and a
// root move being searched when the deadline passes gives up at once. A level whose depths
// fit in the share plays exactly as without a clock.
//
// `done` receives the ranked moves, best first, as makeMoveMono's callback does (it is not
// called when the side has no legal move); progress runs from above 0 to 1.
std::unique_ptr<cgSteppedRoutine>
cgSteppedLevelSearch(cgSearchDepths depths,
                     int endgameDepth,
                     cgBoard board,
                     bool moveAsWhite,
                     std::optional<std::chrono::steady_clock::time_point> deadline,
                     cgCompleteCallback done,
                     cgProgressCallback progress = {});
