/*
 * Builds the PGN text of one game: the tags first, then the moves, notes and result as a list of
 * words that is wrapped at the end. Text placed in tags and comments passes through the two
 * cleaning helpers, which keep it from breaking the format.
 */
#include "match/pgn_writer.h"

#include "match/uci_engine.h"

namespace korvane::match {

namespace {

// A tag value is outside text (engine names come from the engines): control characters
// dropped, quotes and backslashes escaped.
std::string tag(const std::string& name, const std::string& value) {
    std::string escaped;
    for (const char c : printableText(value, 200)) {
        if (c == '"' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return "[" + name + " \"" + escaped + "\"]\n";
}

// A comment's text is outside text too, and braces would end it early.
std::string cleanComment(const std::string& text) {
    std::string clean;
    for (const char c : printableText(text, 200)) {
        if (c != '{' && c != '}') {
            clean += c;
        }
    }
    return clean;
}

}  // namespace

std::string writePgn(const GameRecord& game, const std::string& event) {
    std::string text;
    text += tag("Event", event);
    text += tag("Site", "?");
    text += tag("Date", game.date.empty() ? "????.??.??" : game.date);
    text += tag("Round", std::to_string(game.round));
    text += tag("White", game.white);
    text += tag("Black", game.black);
    text += tag("Result", game.result);
    // One tag can't state two different controls, so unequal ones give "-" here and a tag for each
    // side below.
    text += tag("TimeControl", game.whiteControl == game.blackControl ? game.whiteControl : "-");
    if (game.whiteControl != game.blackControl) {
        text += tag("WhiteTimeControl", game.whiteControl);
        text += tag("BlackTimeControl", game.blackControl);
    }
    text += tag("PlyCount", std::to_string(game.san.size()));
    text += tag("Termination", game.termination);
    text += '\n';

    const std::string comment = cleanComment(game.reason);
    std::vector<std::string> words;
    for (std::size_t ply = 0; ply < game.san.size(); ++ply) {
        // White's moves carry the number: ply 0 gives "1. ", ply 2 gives "2. ". Number and move
        // form one word, so wrapping can't part them.
        std::string word = ply % 2 == 0 ? std::to_string(ply / 2 + 1) + ". " : "";
        words.push_back(word + game.san[ply]);
        // Scans every note for each ply, so notes needn't be sorted, and several on one move keep
        // their order.
        for (const auto& [at, note] : game.notes) {
            if (at == ply) {
                words.push_back("{" + cleanComment(note) + "}");
            }
        }
    }
    if (!comment.empty()) {
        words.push_back("{" + comment + "}");
    }
    words.push_back(game.result);

    std::string line;
    for (const auto& word : words) {
        // The added 1 is the joining blank, which holds a joined line to 79 characters. A longer
        // word, such as a long comment, is not cut and gets a line to itself.
        if (!line.empty() && line.size() + 1 + word.size() > 79) {
            text += line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // The empty line separates this game from the next one appended to the same file.
    text += line + "\n\n";
    return text;
}

}  // namespace korvane::match
