#include "second_engine/chess_engine.h"
#include "tests/second_engine/fen_fuzz_input.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Vantor::Chess::Engine;
using namespace fen_fuzz;

namespace {

// Random and mutated FEN texts through reading, generation and a shallow search: every
// one must leave a usable engine and a defined answer (run under the sanitizers).
TEST(FenRandomInput, ReadingAndShallowSearchNeverFail) {
    std::mt19937 rng(20261222);
    ChessEngine engine(false);
    for (int i = 0; i < 1500; ++i) {
        const std::string fen = randomFenText(rng);
        checkFenInput(engine, fen);
        ASSERT_EQ(engine.ply, 0) << fen;
        ASSERT_FALSE(engine.thinking.load()) << fen;
    }
}

}  // namespace
