#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The computer's ten levels, 0 (weakest) to 9, in one table: which engine plays, how deep
// it searches, how often it strays from its best move, how many threads its search uses, and
// the name and measured figure the menu shows. The stored level is "ChessStr".
//
// Header only, so that the menus read the same table without linking the search.

// The two search depths of the first engine (cgEngine): the weak depth for ordinary root
// moves, the strong depth for root moves with a positional gain above 20 (captures,
// castling and strong developing moves).
struct cgSearchDepths {
    std::uint8_t weak;
    std::uint8_t strong;

    friend constexpr bool operator==(const cgSearchDepths&, const cgSearchDepths&) = default;
};

enum class cgLevelEngine : std::uint8_t {
    First,   // cgEngine, the game's own alpha-beta over the rules core
    Second,  // the mailbox engine with its opening book (second_engine/)
    Strong,  // the strong search (strong_search/), by time: see strongLevelSettings
};

struct cgLevel {
    // The name and figure the menu shows: about this strength on Stockfish's UCI_Elo scale,
    // as measured in matches (the names follow the figures, see levelName).
    int figure;
    cgLevelEngine engine;
    // First engine: its depths. Second engine: the depths of the first engine's fallback
    // when the second engine's answer is not a move the board can play.
    cgSearchDepths depths;
    // First engine, after the opening's variety: the chance in percent of playing a weaker
    // listed move, one of the next `weakerMoveSpan` after the best (0: any other move).
    int weakerMovePercent;
    int weakerMoveSpan;
    // First engine, when above 0: every move is drawn from the listed moves by score, a
    // move `d` below the best weighing exp(-d / strayTemperature) (pawn = 1000), in place
    // of the opening's variety and the weaker-move chance.
    int strayTemperature;
    // Whether the level refuses moves that let its queen be taken for a minor piece or
    // less (for levels whose search does not look at the reply).
    bool guardsQueen;
    // Second engine: its deepest iteration and the nodes one move may visit (0: no cap).
    int secondEngineDepth;
    long long secondEngineNodes;
    // The most threads the level's search uses; a shallow search gains nothing from more.
    unsigned searchThreads;
};

// The figures are match results on Stockfish's UCI_Elo scale, rounded to 50: scripts/calibrate
// measures them (the README's "Strength of the levels" has the table) and writes them here.
// Every level, whatever its row says, plays a mate at once when it has one and keeps a won
// game from a draw (opponent/level_guard.h). A new level is a new row: the range of the
// stored level, the menu and korvane-uci's Level option follow the table's size.
inline constexpr auto levelTable = std::to_array<cgLevel>({
    //  figure  engine               depths  weaker% span  temperature  queen  2nd depth  nodes  threads
    {300, cgLevelEngine::First, {1, 1}, 0, 0, 700, true, 0, 0, 1},
    {450, cgLevelEngine::First, {1, 1}, 0, 0, 0, true, 0, 0, 1},
    {800, cgLevelEngine::First, {2, 2}, 0, 0, 0, false, 0, 0, 1},
    {1050, cgLevelEngine::First, {3, 3}, 0, 0, 0, false, 0, 0, 1},
    {1200, cgLevelEngine::First, {4, 4}, 0, 0, 0, false, 0, 0, 2},
    {1350, cgLevelEngine::First, {5, 5}, 0, 0, 0, false, 0, 0, 4},
    {1650, cgLevelEngine::Second, {5, 5}, 0, 0, 0, false, 5, 1500000, 1},
    {1800, cgLevelEngine::Second, {5, 5}, 0, 0, 0, false, 8, 2500000, 1},
    {2000, cgLevelEngine::Strong, {5, 5}, 0, 0, 0, false, 0, 0, 1},
    {2350, cgLevelEngine::Strong, {5, 5}, 0, 0, 0, false, 0, 0, 2},
});

inline constexpr int minLevel     = 0;
inline constexpr int levelCount   = static_cast<int>(levelTable.size());
inline constexpr int maxLevel     = minLevel + levelCount - 1;
inline constexpr int defaultLevel = 3;

// How the levels on the strong search (8 and 9) think. Without a clock every move gets the
// fixed budget; on a clock the search shares out the time left (never more than a tenth of
// it plus the increment on one move), and the cap, when set, bounds every move either way.
// The depth cap and the node cap, when set, hold the level below the full search.
struct cgStrongLevelSettings {
    long long budgetMs;      // thinking time of a move without a clock
    long long maxMoveMs;     // the longest any move may take (0: the clock decides)
    int maxDepth;            // deepest iteration (0: none)
    std::uint64_t maxNodes;  // positions one move may visit (0: none)
    int threads;
    unsigned hashMegabytes;
};

// The settings of a strong level (8 or 9); the top level's for any other value.
constexpr cgStrongLevelSettings strongLevelSettings(int stored) {
    constexpr cgStrongLevelSettings eighth{250, 1000, 0, 150000, 1, 32};
    constexpr cgStrongLevelSettings ninth{900, 0, 0, 0, 2, 64};
    return stored == 8 ? eighth : ninth;
}

// The names of the strength bands, lowest first: a level is named by the band its figure
// falls in, so a recalibrated figure brings its name along.
struct cgStrengthBand {
    int below;  // figures under this value belong to the band
    std::string_view name;
};
inline constexpr std::array<cgStrengthBand, 7> strengthBands{{
    {600, "Beginner"},
    {1000, "Novice"},
    {1400, "Casual"},
    {1800, "Club player"},
    {2100, "Strong club player"},
    {2400, "Expert"},
    {1000000, "Master"},
}};

// The level a stored value selects: the value itself when it is a level, otherwise (a
// hand-edited or foreign preference file) the default level.
constexpr int levelFromStored(int stored) {
    return stored >= minLevel && stored <= maxLevel ? stored : defaultLevel;
}

constexpr const cgLevel& levelFor(int stored) {
    return levelTable[static_cast<std::size_t>(levelFromStored(stored) - minLevel)];
}

constexpr std::string_view levelName(int stored) {
    const int figure = levelFor(stored).figure;
    for (const cgStrengthBand& band : strengthBands) {
        if (figure < band.below) {
            return band.name;
        }
    }
    return strengthBands.back().name;
}

// What the menu shows for a level: its name and its figure rounded to 50, "Casual · about
// 1100".
inline std::string levelLabel(int stored) {
    const int figure  = levelFor(stored).figure;
    const int rounded = (figure + 25) / 50 * 50;
    return std::string(levelName(stored)) + " \u00B7 about " + std::to_string(rounded);
}

// The computer as every screen names it: "Computer · Level 4, about 1100", the level
// counted from 1 for the player and its figure rounded to 50.
inline std::string computerLabel(int stored) {
    const int figure  = levelFor(stored).figure;
    const int rounded = (figure + 25) / 50 * 50;
    return "Computer \u00B7 Level " + std::to_string(levelFromStored(stored) - minLevel + 1)
           + ", about " + std::to_string(rounded);
}

// How a level plays, in words: "first engine, depth 3" or "second engine with its opening
// book, depth 8, at most 2500000 nodes a move".
inline std::string levelDescription(int stored) {
    const cgLevel& level = levelFor(stored);
    if (level.engine == cgLevelEngine::Strong) {
        const cgStrongLevelSettings strong = strongLevelSettings(levelFromStored(stored));
        std::string text =
            "strong search, " + std::to_string(strong.budgetMs) + " ms a move without a clock";
        if (strong.maxNodes > 0) {
            text += ", at most " + std::to_string(strong.maxNodes) + " nodes a move";
        }
        return text + ", " + std::to_string(strong.threads)
               + (strong.threads == 1 ? " thread" : " threads");
    }
    if (level.engine == cgLevelEngine::Second) {
        std::string text =
            "second engine with its opening book, depth " + std::to_string(level.secondEngineDepth);
        if (level.secondEngineNodes > 0) {
            text += ", at most " + std::to_string(level.secondEngineNodes) + " nodes a move";
        }
        return text;
    }
    std::string text = "first engine, depth " + std::to_string(level.depths.weak);
    if (level.depths.strong != level.depths.weak) {
        text += " (" + std::to_string(level.depths.strong) + " for captures and strong moves)";
    }
    if (level.weakerMovePercent > 0) {
        text += ", a weaker move " + std::to_string(level.weakerMovePercent) + "% of the time";
    }
    if (level.strayTemperature > 0) {
        const int t = level.strayTemperature;
        text += ", each move drawn by score (temperature " + std::to_string(t / 1000) + "."
                + std::to_string(t % 1000 / 100) + std::to_string(t % 100 / 10) + " pawn)";
    }
    if (level.guardsQueen) {
        text += ", never leaves its queen to be taken for nothing";
    }
    return text;
}

// The level whose measured figure lies nearest `elo` (the lower one on a tie), for a chess
// program that sets a strength as UCI_Elo.
constexpr int levelForElo(long long elo) {
    int best = minLevel;
    for (int level = minLevel; level <= maxLevel; ++level) {
        const long long d    = elo - levelFor(level).figure;
        const long long dist = d < 0 ? -d : d;
        const long long bd0  = elo - levelFor(best).figure;
        if (dist < (bd0 < 0 ? -bd0 : bd0)) {
            best = level;
        }
    }
    return best;
}

// Depths of the board scene's own difficulty slider 1..4: weak 3 3 4 4, strong 3 4 4 5.
// Any other value gives no depths.
constexpr std::optional<cgSearchDepths> depthsForDifficulty(int difficulty) {
    constexpr std::array<cgSearchDepths, 4> difficultyDepths{{{3, 3}, {3, 4}, {4, 4}, {4, 5}}};
    if (difficulty < 1 || difficulty > static_cast<int>(difficultyDepths.size())) {
        return std::nullopt;
    }
    return difficultyDepths[static_cast<std::size_t>(difficulty - 1)];
}
