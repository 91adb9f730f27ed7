#pragma once
// The system's fonts as fontconfig knows them.

#include <optional>
#include <string>

namespace korvane::sdl {

// The file of `family` ("DejaVu Sans"), bold or not, when fontconfig has that family;
// empty when it has not (its best match of another family does not count).
std::string fontconfigFamilyFile(const char* family, bool bold);

// The file of fontconfig's best sans-serif font of any family: the last resort for the UI
// font. Empty when fontconfig knows no font.
std::string fontconfigAnySansFile();

// The file of the best sans-serif font that has a glyph for `c` (fontconfig's charset
// query), preferring outline fonts; nothing when no font on the system has it.
std::optional<std::string> fontconfigFileFor(char32_t c);

// Frees what fontconfig holds (its configuration and caches, which it otherwise keeps to
// the process's end); the next query loads them again. Called when the last font library
// goes, so that nothing of it is left behind.
void releaseFontconfig();

}  // namespace korvane::sdl
