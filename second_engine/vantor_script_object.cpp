/*
 * Connects named text operations to the chess engine through a one-place mailbox. JSRequest only
 * stores the position in Request; the next update runs the search, empties the mailbox, and then
 * shows and sends the result. JSSetDeep changes the depth that update reads when it searches, so
 * it also applies to a request already waiting. Each stage writes its state to the label.
 */
#include "second_engine/vantor_script_object.h"

#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "second_engine/chess_engine.h"

#include <cctype>
#include <charconv>

namespace Vantor::Chess::Engine {

namespace {

constexpr const char* NO_MOVE_LABEL = "No legal move";
constexpr const char* ERROR_LABEL   = "Error: ";

bool isBlank(const std::string& text) {
    for (const char c : text) {
        // The cast matters because isspace is undefined for negative char values. Empty text
        // counts as blank.
        if (!std::isspace(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// A decimal integer with optional surrounding blanks and sign, as a number format
// would accept it; nothing for anything else (including values out of range).
std::optional<int> readDecimal(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    // from_chars accepts a minus sign but neither a leading plus nor blanks, so those are removed
    // first: " +4 " is read as 4.
    if (begin < end && text[begin] == '+') {
        ++begin;
    }
    int value            = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    // The whole text must be used up, so "4x" is rejected although from_chars reads the 4.
    if (begin == end || ec != std::errc{} || ptr != text.data() + end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

VantorScriptObject::VantorScriptObject() : Engine1(std::make_unique<ChessEngine>(true)) {}

// Defined where ChessEngine is a complete type, as the unique_ptr member needs to delete it.
VantorScriptObject::~VantorScriptObject() = default;

void VantorScriptObject::awake() {
    addTextOperation("JSRequest", [this](const std::string& text) { JSRequest(text); });
    addTextOperation("JSSetDeep", [this](const std::string& text) { JSSetDeep(text); });
}

void VantorScriptObject::start() {
    showLabel("Waiting...");
}

void VantorScriptObject::JSRequest(const std::string& req_string) {
    if (isBlank(req_string)) {
        // Nothing to compute: the request is answered now, so the label never waits.
        Request.clear();
        showLabel(std::string(ERROR_LABEL) + "no position given");
        app().log("JSRequest: no FEN position given");
        return;
    }
    showLabel("Calculating request...");
    // A second request before the next frame replaces the first, which then gets no answer.
    Request = req_string;
}

void VantorScriptObject::JSSetDeep(const std::string& text) {
    showLabel("Level set to " + text);
    if (const auto depth = readDecimal(text)) {
        Deep = *depth;
    } else {
        app().log("JSSetDeep: '" + text + "' is not a decimal integer; the depth stays "
                  + std::to_string(Deep));
    }
}

std::string VantorScriptObject::answerText(const std::string& engineMove) {
    if (engineMove.size() < 4) {
        // Text too short to hold two squares, such as the engine's empty answer, counts as no
        // move.
        return {};
    }
    std::string text = engineMove.substr(0, 2) + "-" + engineMove.substr(2, 2);
    if (engineMove.size() > 4) {
        text += '=';
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(engineMove[4])));
    }
    return text;
}

void VantorScriptObject::update() {
    if (Request.empty()) {
        return;
    }
    // The search runs inside the frame, so the frame lasts until the engine answers.
    Answer = Engine1->GetNextMove(Request, "", Deep);
    // Emptied before the refusal check, so a refused position is not searched again on every
    // frame.
    Request.clear();
    if (!Engine1->refusal.empty()) {
        showLabel(ERROR_LABEL + Engine1->refusal);
        app().log("JSRequest: refused position: " + Engine1->refusal);
        return;
    }
    const std::string text = answerText(Answer);
    showLabel(text.empty() ? NO_MOVE_LABEL : text);
    // An empty text is sent too, so the receiver learns that there is no legal move. The label is
    // already up to date when the message arrives.
    scene().sendMessage("Script2", "EngineAnswer", text);
}

void VantorScriptObject::showLabel(const std::string& text) {
    // Without a text component on the object, the status is dropped and the request still runs.
    if (auto* label = gameObject().getComponent<platform::Text>()) {
        label->text = text;
    }
}

}  // namespace Vantor::Chess::Engine
