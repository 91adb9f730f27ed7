/*
 * Feeds 3000 generated texts to the notation reader and checks that what it takes from them is a
 * playable game. The rounds rotate between random characters, damaged copies of real games and
 * streams of tiny tokens. Each result is replayed move by move on a fresh board, then loaded and
 * written out again.
 */
#include "notation/notation.h"
#include "tests/notation/game_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Every move Read produced must be a strictly legal move of the replay board, in order.
void expectLegalReplay(const cgNotation& n, const std::string& text) {
    cgBoard replay;
    for (const cgSimpleMove& m : n.moves) {
        bool legal = false;
        for (cgSimpleMove& candidate : replay.findStrictLegalMoves(replay.whiteTurnToMove())) {
            if (candidate.from == m.from && candidate.to == m.to && candidate.kind == m.kind) {
                // The candidates belong to the position before this move, so the loop must end
                // once one of them is played.
                replay.move(candidate);
                legal = true;
                break;
            }
        }
        ASSERT_TRUE(legal) << "illegal move read from: " << text;
    }
    cgBoard restored;
    ASSERT_EQ(LoadGame(restored, n), n.moves.size());
    // The game read can be written again.
    cgNotation again(restored);
    again.headerDate = "today";
    again.writeFullNotation(NotationType::Algebraic, FormatType::PGN);
    again.getLogFriendlyNotation();
}

// About a quarter of the characters are arbitrary bytes, zero included; the rest come from
// notation symbols. An empty text is possible.
std::string randomText(std::mt19937& random) {
    static const std::string alphabet = "abcdefgh12345678RNBQKOx-=+!?.{}[] \n\"#";
    std::uniform_int_distribution<std::size_t> length(0, 200);
    std::string text(length(random), ' ');
    for (char& c : text) {
        c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                              : alphabet[random() % alphabet.size()];
    }
    return text;
}

std::string mutated(std::string text, std::mt19937& random) {
    static const std::string inserts = " {}[].=+!?xO-\n";
    const int edits                  = 1 + static_cast<int>(random() % 6);
    // Stops once the text is empty, since random() % 0 is undefined. In the edits below, erase and
    // substr cut short a count that runs past the end.
    for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = random() % text.size();
        switch (random() % 5) {
        case 0:
            text.erase(at, 1 + random() % 4);
            break;
        case 1:
            text.insert(at, 1, inserts[random() % inserts.size()]);
            break;
        case 2:
            text[at] = static_cast<char>(random() % 256);
            break;
        case 3:
            text.insert(at, text.substr(at, random() % 12));
            break;
        case 4:
            text.insert(at, std::string(300 + random() % 3000, 'Q'));
            break;
        }
    }
    return text;
}

TEST(NotationReaderFuzz, NeverCrashesLoopsOrReadsAnIllegalMove) {
    // The fixed seed makes a failure repeatable with the same build.
    std::mt19937 random(3141);
    std::vector<std::string> sources;
    for (const GameLine& g : gameLines) {
        sources.emplace_back(g.algebraic);
    }
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        switch (round % 3) {
        case 0:
            text = randomText(random);
            break;
        case 1:
            text = mutated(sources[random() % sources.size()], random);
            break;
        case 2: {
            // Tokens of one character and tokens of one repeated letter.
            for (int t = 0; t < 40; ++t) {
                // The literal has ten characters, so an index from 0 to 9 never picks its closing
                // zero.
                text += static_cast<char>("a1{[}]. \nQ"[random() % 10]);
                text += ' ';
            }
            break;
        }
        }
        cgNotation n(cgBoard{});
        n.Read(text);
        expectLegalReplay(n, text);
        // A failed ASSERT in the helper leaves only the helper, so the test has to stop itself.
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
