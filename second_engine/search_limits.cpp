#include "second_engine/search_limits.h"

#include "second_engine/chess_engine.h"
#include "second_engine/mailbox_board.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace Vantor::Chess::Engine {

namespace {

// A decimal integer, saturated to the range of long long when it has too many digits;
// nothing for text that is no integer at all.
std::optional<long long> readNumber(std::string_view text) {
    long long value      = 0;
    const auto* end      = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ptr != end) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        return text.front() == '-' ? std::numeric_limits<long long>::min()
                                   : std::numeric_limits<long long>::max();
    }
    if (ec != std::errc{}) {
        return std::nullopt;
    }
    return value;
}

// Any time, negative ones included (a GUI reporting a fallen flag), as 0 .. MAX_GO_TIME_MS.
long long clampTime(long long ms) {
    return std::clamp<long long>(ms, 0, MAX_GO_TIME_MS);
}

// Coordinate text of a move: two squares and an optional piece letter.
bool isMoveText(std::string_view word) {
    const auto square = [](char file, char rank) {
        return file >= 'a' && file <= 'h' && rank >= '1' && rank <= '8';
    };
    return (word.size() == 4 || word.size() == 5) && square(word[0], word[1])
           && square(word[2], word[3])
           && (word.size() == 4
               || std::string_view("nbrqNBRQ").find(word[4]) != std::string_view::npos);
}

}  // namespace

GoLimits readGoLimits(const std::vector<std::string_view>& words) {
    GoLimits limits;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const auto word = words[i];
        // The number after a keyword; a keyword without one keeps the value's default,
        // and the word after it is read as a keyword of its own.
        std::optional<long long> value;
        const auto next = [&] {
            if (i + 1 < words.size()) {
                value = readNumber(words[i + 1]);
            }
            i += value.has_value() ? 1 : 0;
            return value.has_value();
        };
        if (word == "depth" && next()) {
            limits.depth = static_cast<int>(std::clamp<long long>(*value, 0, 100));
        } else if (word == "movetime" && next()) {
            limits.moveTimeMs = clampTime(*value);
        } else if (word == "wtime" && next()) {
            limits.timeLeftMs[LIGHT] = clampTime(*value);
        } else if (word == "btime" && next()) {
            limits.timeLeftMs[DARK] = clampTime(*value);
        } else if (word == "winc" && next()) {
            limits.incrementMs[LIGHT] = clampTime(*value);
        } else if (word == "binc" && next()) {
            limits.incrementMs[DARK] = clampTime(*value);
        } else if (word == "movestogo" && next()) {
            limits.movesToGo = static_cast<int>(std::clamp<long long>(*value, 0, MAX_MOVES_TO_GO));
        } else if (word == "nodes" && next()) {
            limits.nodes = std::clamp<long long>(*value, 0, MAX_GO_NODES);
        } else if (word == "perft") {
            limits.perftDepth =
                next() ? static_cast<int>(std::clamp<long long>(*value, 0, PLY_LIMIT)) : 1;
        } else if (word == "mate" && next()) {
            limits.mate = static_cast<int>(std::clamp<long long>(*value, 0, 100));
        } else if (word == "infinite") {
            limits.infinite = true;
        } else if (word == "ponder") {
            limits.ponder = true;
        } else if (word == "searchmoves") {
            // The moves run up to the next word that is no move.
            while (i + 1 < words.size() && isMoveText(words[i + 1])) {
                if (limits.searchMoves.size() < MAX_SEARCH_MOVES) {
                    limits.searchMoves.emplace_back(words[i + 1]);
                }
                ++i;
            }
        }
    }
    return limits;
}

SearchPlan planSearch(const GoLimits& limits, int us) {
    SearchPlan plan;
    const bool clock     = limits.timeLeftMs[us] >= 0;
    const long long left = limits.timeLeftMs[us];
    if (limits.moveTimeMs >= 0) {
        plan.budgetMs = limits.moveTimeMs;
    } else if (clock) {
        const int movesToGo = limits.movesToGo > 0 ? limits.movesToGo : 30;
        plan.budgetMs =
            std::min(left / movesToGo + limits.incrementMs[us] * 3 / 4, left - CLOCK_MARGIN_MS);
    }
    if ((clock || limits.moveTimeMs >= 0) && plan.budgetMs <= 0) {
        // No time to think: the best move of a depth-1 search, bounded by what is left of
        // the clock in case even that takes long.
        plan.depth    = 1;
        plan.budgetMs = std::max<long long>(1, limits.moveTimeMs >= 0 ? 0 : left);
        return plan;
    }
    if (limits.mate > 0) {
        const int mateDepth = std::min(2 * limits.mate, Settings_Default_ChessEngineMaxDepth);
        plan.depth          = limits.depth > 0 ? std::min(limits.depth, mateDepth) : mateDepth;
    } else if (limits.depth > 0) {
        plan.depth = limits.depth;
    } else if (plan.budgetMs >= 0 || limits.infinite || limits.nodes > 0) {
        plan.depth = Settings_Default_ChessEngineMaxDepth;
    }
    return plan;
}

}  // namespace Vantor::Chess::Engine
