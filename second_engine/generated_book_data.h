#pragma once

#include <cstddef>
#include <cstdint>

// The opening-book data written at build time by the book builder from the opening
// lines beside this file: the built-in tables and the bytes of the book resource.
namespace Vantor::Chess::Engine::generated {

extern const std::int32_t bookIndex[];
extern const std::size_t bookIndexSize;
extern const std::int16_t bookMoves[];
extern const std::size_t bookMovesSize;
extern const std::uint8_t bookResource[];
extern const std::size_t bookResourceSize;

}  // namespace Vantor::Chess::Engine::generated
