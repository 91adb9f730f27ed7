/*
 * Asks fontconfig for font files by family, by general sans-serif style or by character. Each
 * query makes sure the library is initialised, builds a pattern, lets fontconfig fill it in and
 * match it, and passes the result through usableFile. Results leave as copied strings while the
 * fontconfig objects are freed on return, so nothing a caller holds depends on fontconfig staying
 * loaded.
 */
#include "platform/sdl/font_config.h"

#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace korvane::sdl {

namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetFree {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// A font file fontconfig names, when it is a file that can be opened.
std::string usableFile(FcPattern* font) {
    // The pattern keeps ownership of this string, so it is copied into path before the pattern
    // goes.
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return {};
    }
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    const std::string path(reinterpret_cast<const char*>(file));
    return std::filesystem::is_regular_file(path, ec) ? path : std::string{};
}

// fontconfig's best match for `pattern`, after its usual substitutions.
Pattern bestMatch(FcPattern* pattern) {
    // The configuration's rules go first; the defaults then fill only what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(nullptr, pattern, &result));
}

// A font may list several family names, such as translated ones, so each index is tried until
// fontconfig reports no more.
bool hasFamily(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string fontconfigFamilyFile(const char* family, bool bold) {
    if (FcInit() == FcFalse) {
        return {};
    }
    Pattern pattern(FcPatternCreate());
    if (!pattern) {
        return {};
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    Pattern match = bestMatch(pattern.get());
    // Fontconfig answers with its nearest font even when the family is not installed, so the match
    // must carry the requested name.
    if (!match || !hasFamily(match.get(), family)) {
        return {};
    }
    return usableFile(match.get());
}

std::string fontconfigAnySansFile() {
    if (FcInit() == FcFalse) {
        return {};
    }
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:scalable=true")));
    if (!pattern) {
        return {};
    }
    Pattern match = bestMatch(pattern.get());
    return match ? usableFile(match.get()) : std::string{};
}

std::optional<std::string> fontconfigFileFor(char32_t c) {
    if (FcInit() == FcFalse) {
        return std::nullopt;
    }
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:scalable=true")));
    std::unique_ptr<FcCharSet, CharSetFree> wanted(FcCharSetCreate());
    if (!pattern || !wanted || FcCharSetAddChar(wanted.get(), c) == FcFalse) {
        return std::nullopt;
    }
    // The pattern takes its own reference to the set, so wanted still releases its own.
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    // The sorted list, not the single best match: the best sans-serif may still lack the
    // character, and the charset of each candidate says which one has it.
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off: fonts that add no new characters to those before them stay in
    // the list as further candidates.
    std::unique_ptr<FcFontSet, FontSetFree> sorted(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) {
        return std::nullopt;
    }
    for (int i = 0; i < sorted->nfont; ++i) {
        // Borrowed from sorted, which frees it along with the list.
        FcPattern* font    = sorted->fonts[i];
        FcCharSet* charset = nullptr;
        FcBool scalable    = FcFalse;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch
            || FcCharSetHasChar(charset, c) == FcFalse) {
            continue;
        }
        // Only a font that says it is not scalable is passed over; one that does not state it
        // stays in.
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch
            && scalable == FcFalse) {
            continue;
        }
        // A font whose file is not usable does not end the search; the next candidate is tried.
        if (std::string file = usableFile(font); !file.empty()) {
            return file;
        }
    }
    return std::nullopt;
}

void releaseFontconfig() {
    FcFini();
}

}  // namespace korvane::sdl
