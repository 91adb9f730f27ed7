#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace korvane::match {

// An opening line: coordinate moves played from the start position before the engines
// take over.
using Opening = std::vector<std::string>;

// Reads a file of opening lines: one line per opening, moves in coordinate text
// ("e2e4 e7e5 g1f3") separated by blanks, move numbers ("1.") skipped, `#` starting a
// comment, blank lines ignored. Every line is played out with the full rules; a move
// that is not legal fails the whole file, with `error` naming the line and the move.
std::optional<std::vector<Opening>> readOpenings(std::istream& in, std::string& error);

// The largest openings file read: far more lines than any match plays.
inline constexpr std::size_t MAX_OPENINGS_BYTES = 8 << 20;

// Reads the openings file at `path` as readOpenings does. Only a regular file of at most
// MAX_OPENINGS_BYTES is read, and it is opened without waiting, so a FIFO, a device such
// as /dev/zero or a folder in its place is refused at once; `error` says which it was.
std::optional<std::vector<Opening>> readOpeningsFile(const std::string& path, std::string& error);

}  // namespace korvane::match
