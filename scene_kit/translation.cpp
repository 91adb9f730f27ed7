#include "scene_kit/translation.h"

#include <clocale>
#include <cstdlib>
#include <libintl.h>

namespace korvane {

namespace {

constexpr const char* DOMAIN = "korvane";
bool catalogues              = false;

// The first of the variables a locale's messages follow that is set, as setlocale reads them.
std::string wantedLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "";
}

bool isPlainLocale(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX";
}

}  // namespace

void useCatalogues(const std::string& folder) {
    const char* chosen = std::setlocale(LC_MESSAGES, "");
    if (chosen == nullptr || isPlainLocale(chosen)) {
        // The locale the environment asks for is not installed here (a machine often has
        // only C.UTF-8): the texts still follow its language. gettext reads LANGUAGE
        // under any locale but plain C, so the language is named there and the messages
        // run under C.UTF-8.
        const std::string wanted = wantedLocale();
        if (isPlainLocale(wanted)) {
            std::setlocale(LC_MESSAGES, "C");
        } else {
            const std::string language = wanted.substr(0, wanted.find_first_of(".@"));
            setenv("LANGUAGE", language.c_str(), 0);  // 0: a LANGUAGE the user set stays
            std::setlocale(LC_MESSAGES, "C.UTF-8");
        }
    }
    bindtextdomain(DOMAIN, folder.c_str());
    bind_textdomain_codeset(DOMAIN, "UTF-8");
    catalogues = true;
}

std::string textLanguage() {
    // The catalogue's header names its language; an English text has no catalogue.
    if (!catalogues) {
        return "en";
    }
    const std::string header = dgettext(DOMAIN, "");
    const auto at            = header.find("Language: ");
    if (at == std::string::npos) {
        return "en";
    }
    const auto start = at + 10;
    return header.substr(start, header.find_first_of("_\n", start) - start);
}

const char* tr(const char* english) {
    if (!catalogues || english == nullptr || *english == '\0') {
        return english;
    }
    return dgettext(DOMAIN, english);
}

std::string tr(const std::string& english) {
    return tr(english.c_str());
}

std::string fill(std::string_view pattern, std::initializer_list<std::string> values) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const auto slot = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && slot < values.size()) {
            out += *(values.begin() + slot);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace korvane
