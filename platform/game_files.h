#pragma once
// Where the player's finished games are kept, and the safe way to write and read one file
// there. A game file is written whole or not at all: a temporary file beside it, flushed
// and fsynced, renamed over the old one, then the folder fsynced, so a crash leaves the
// old file or none, never half of one.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// $KORVANE_DATA_DIR when set, else $XDG_DATA_HOME/korvane/games, else
// $HOME/.local/share/korvane/games; empty when none of them is set. Relative values of the
// XDG variable are ignored, as the XDG rules ask.
std::filesystem::path gamesFolder();

// Writes `bytes` to `path` atomically, creating the folder when missing. False, with a
// reason in `error`, when anything fails; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& path,
                         std::string_view bytes,
                         std::string* error = nullptr);

// Removes what a program killed between a write and its rename leaves in `folder`: the
// hidden temporary files of writeFileAtomically (".<name>.XXXXXX") whose <name> ends in
// `suffix` (".pgn"), last changed more than `age` ago, so that a write still under way in
// another program keeps its file. Only regular files directly in the folder are touched.
// Returns how many were removed.
int removeLeftoverTempFiles(const std::filesystem::path& folder,
                            std::string_view suffix,
                            std::chrono::seconds age);

// The bytes of a regular file of at most `maxBytes`, or nothing (with a reason in `error`)
// when it is missing, not a regular file, unreadable or larger.
std::optional<std::string> readSmallFile(const std::filesystem::path& path,
                                         std::size_t maxBytes,
                                         std::string* error = nullptr);

}  // namespace platform
