/*
 * Damages sample games and positions with a seeded random generator, then hands them, and later
 * plain random bytes, to the game lister and the importer. Each text goes through one checking
 * routine: list entries must lie inside the text, a refusal must carry an error message, and an
 * accepted game must survive being written and read again. The accepted game is written twice,
 * first from its board alone and then whole with its annotations, so a fault in either writer
 * shows up separately.
 */
#include "notation/fen.h"
#include "notation/game_import.h"
#include "notation/pgn.h"
#include "notation/pgn_list.h"
#include "notation/san.h"
#include "tests/notation/game_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Random and mutated texts never crash a reader, and whatever one accepts is a game the
// rules allow: it writes out and reads back to the same position.
std::string mutated(std::mt19937& random, std::string text) {
    static const std::string alphabet = "abcdefgh12345678RNBQKPrnbqkpOx-=+!?.{}[]()$;/ \n\r\"#*";
    // One to six edits, so most of a seed's structure tends to survive and the readers get past
    // their first checks.
    const int edits                   = 1 + static_cast<int>(random() % 6);
    // An erase can leave the text empty; the loop must then stop, because the modulo by
    // text.size() below would divide by zero.
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const std::size_t at = random() % text.size();
        switch (random() % 4) {
        case 0:
            text[at] = alphabet[random() % alphabet.size()];
            break;
        case 1:
            text.erase(at, 1 + random() % 8);
            break;
        case 2:
            // Any byte value can be inserted here, including NUL and bytes above 127, which the
            // alphabet does not hold.
            text.insert(at, 1, static_cast<char>(random() % 256));
            break;
        default:
            // Repeats a slice of 0 to 11 characters from elsewhere in the text, which can double a
            // bracket, a tag or a move.
            text.insert(at, text.substr(random() % text.size(), random() % 12));
            break;
        }
    }
    return text;
}

void expectConsistent(const std::string& text) {
    // The list of a many-game file never points outside the text.
    for (const PgnListEntry& e : listPgnGames(text).games) {
        EXPECT_LE(e.offset + e.length, text.size());
        // An empty result for an entry with a length would mean that pgnGameText rejected a range
        // the lister itself produced.
        EXPECT_FALSE(pgnGameText(text, e).empty() && e.length > 0);
    }
    GameImport in = importGame(text);
    if (!in.imported) {
        EXPECT_FALSE(in.error.empty()) << text;
        return;
    }
    const PgnGame& g = in.imported->game;
    // This overload knows nothing of the loaded game, so the starting move counters must be passed
    // in beside the board.
    const std::string again =
        writePgn(g.board, PgnTags{}, g.start.halfMoveClock, g.start.fullMoveNumber);
    PgnReading r = readPgn(again);
    ASSERT_TRUE(r.game) << again << "\nfrom: " << text << "\n" << r.error;
    EXPECT_EQ(r.game->board.squares, g.board.squares) << text;
    EXPECT_EQ(r.game->board.whiteTurnToMove(), g.board.whiteTurnToMove()) << text;
    // Written whole, with its tags and annotations, it reads back to the same game.
    const std::string whole = writePgn(g);
    PgnReading w            = readPgn(whole);
    ASSERT_TRUE(w.game) << whole << "\nfrom: " << text << "\n" << w.error;
    EXPECT_EQ(w.game->board.squares, g.board.squares) << whole;
    // Fatal on a mismatch, because the loop below indexes both move lists with one counter.
    ASSERT_EQ(w.game->moves.size(), g.moves.size()) << whole;
    for (std::size_t i = 0; i < g.moves.size(); ++i) {
        EXPECT_EQ(w.game->moves[i].comments, g.moves[i].comments) << whole;
        EXPECT_EQ(w.game->moves[i].nags, g.moves[i].nags) << whole;
        EXPECT_EQ(w.game->moves[i].variations, g.moves[i].variations) << whole;
    }
    EXPECT_EQ(w.game->leadingComments, g.leadingComments) << whole;
}

// The fixed seed makes the generator give the same number sequence on every run.
TEST(ImportFuzz, MutatedGamesAndPositionsReadSafely) {
    std::mt19937 random(15);
    std::vector<std::string> seeds;
    for (const GameLine& line : gameLines) {
        seeds.push_back("[Event \"x\"]\n\n" + std::string(line.algebraic) + "*");
    }
    // The hand-written seeds cover castling on both wings, an en passant square, two games with
    // nested variations, and under-promotions by both sides.
    seeds.emplace_back("[FEN \"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\"]\n1. O-O O-O-O 2. Rf7 *");
    seeds.emplace_back(STANDARD_START_FEN);
    seeds.emplace_back("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 31");
    seeds.emplace_back("[White \"A\"]\n{c} 1. e4 $1 {x} e5!? (1... c5 {y} (1... e6)) 2. Nf3 ; z\n"
                       "Nc6 1-0\n\n[White \"B\"]\n1. d4 *");
    seeds.emplace_back("[FEN \"4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1\"]\n1. b8=N g1=R+ *");
    for (int round = 0; round < 400; ++round) {
        expectConsistent(mutated(random, seeds[random() % seeds.size()]));
    }
    for (int round = 0; round < 200; ++round) {
        // The length runs from 0 to 299, so an empty text can occur too.
        std::string bytes(random() % 300, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() % 256);
        }
        expectConsistent(bytes);
    }
}

}  // namespace
