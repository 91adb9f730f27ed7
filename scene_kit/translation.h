#pragma once
// The game's texts in the player's language. Every text a player reads goes through tr():
// the English text is the key, looked up with gettext in the catalogue of the language the
// environment names (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), and given back unchanged where
// there is no catalogue or no entry, so a missing or broken catalogue leaves the game in
// English. Numbers, dates and the saved files are never touched: only the messages
// category of the locale is set.

#include <initializer_list>
#include <string>
#include <string_view>

namespace korvane {

// Chooses the language from the environment and reads catalogues from `folder`
// (folder/LANG/LC_MESSAGES/korvane.mo). Called once by main() before any scene is built;
// without the call every text stays English.
void useCatalogues(const std::string& folder);

// The language the texts are shown in: "de", "fr", ...; "en" when they stay English.
std::string textLanguage();

const char* tr(const char* english);
std::string tr(const std::string& english);

// A translated text with its parts put in: %1, %2, ... stand for the values in order, so
// that each language may order them as it needs ("%1 wins" / "%1 gewinnt").
std::string fill(std::string_view pattern, std::initializer_list<std::string> values);

}  // namespace korvane
