// libFuzzer target: any bytes as FEN text through reading, generation and a shallow
// search (see scripts/fuzz-second-engine).
#include "tests/second_engine/fen_fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Vantor::Chess::Engine::ChessEngine engine(false);
    fen_fuzz::checkFenInput(engine, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
