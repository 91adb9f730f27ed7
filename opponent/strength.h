#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The computer's eight levels, 0 (weakest) to 7, in one table: which engine plays, how deep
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
    // Second engine: its deepest iteration and the nodes one move may visit (0: no cap).
    int secondEngineDepth;
    long long secondEngineNodes;
    // The most threads the level's search uses; a shallow search gains nothing from more.
    unsigned searchThreads;
};

inline constexpr int minLevel     = 0;
inline constexpr int maxLevel     = 7;
inline constexpr int defaultLevel = 3;
inline constexpr int levelCount   = maxLevel - minLevel + 1;

// The figures are match results on Stockfish's UCI_Elo scale, rounded to 50: scripts/calibrate
// measures them (the README's "Strength of the levels" has the table) and writes them here.
// Levels 6 and 7 measure alike against Stockfish (1806 and 1763, the intervals overlapping)
// while level 7 beats level 6 22-1-1, so their figures are ordered by that match.
inline constexpr std::array<cgLevel, levelCount> levelTable{{
    //  figure  engine                 depths  weaker%  span  2nd depth  2nd nodes  threads
    {550, cgLevelEngine::First, {1, 1}, 50, 0, 0, 0, 1},
    {750, cgLevelEngine::First, {1, 1}, 0, 0, 0, 0, 1},
    {900, cgLevelEngine::First, {2, 2}, 0, 0, 0, 0, 1},
    {1100, cgLevelEngine::First, {3, 3}, 0, 0, 0, 0, 1},
    {1300, cgLevelEngine::First, {4, 4}, 0, 0, 0, 0, 2},
    {1450, cgLevelEngine::First, {5, 5}, 0, 0, 0, 0, 4},
    {1750, cgLevelEngine::Second, {5, 5}, 0, 0, 5, 1500000, 1},
    {1800, cgLevelEngine::Second, {5, 5}, 0, 0, 8, 2500000, 1},
}};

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

// The level a stored value selects: the value itself when it is 0..7, otherwise (a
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
    return text;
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
