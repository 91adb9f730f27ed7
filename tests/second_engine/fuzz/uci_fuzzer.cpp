// libFuzzer target: any bytes as UCI input lines through one session, a `stop` after each
// `go` (see scripts/fuzz-second-engine).
#include "tests/second_engine/uci_fuzz_input.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.size(), text.find('\n', start));
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    uci_fuzz::runUciLines(lines);
    return 0;
}
