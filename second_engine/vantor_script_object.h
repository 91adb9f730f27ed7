#pragma once

#include "platform/component.h"

#include <memory>
#include <string>

namespace platform {
class Text;
}

namespace Vantor::Chess::Engine {

class ChessEngine;

// Puts the second engine behind a text interface for a scripting host. The host sets the
// depth (`JSSetDeep`) and posts a FEN position (`JSRequest`) by operation name; the next
// frame computes the answer, shows it on the object's text label and sends it as
// "EngineAnswer" to the scene object "Script2". The label doubles as a status display.
// A position without a legal move is answered with an empty text and the label
// "No legal move". A request without a position, or for a position no game can reach,
// sends no answer: the label shows "Error: " and the reason, and the developer log gets
// a line.
class VantorScriptObject : public platform::Component {
public:
    std::string Name = "Vantor chess engine script object";
    std::string Request;
    std::string Answer;
    int Deep = 3;
    std::unique_ptr<ChessEngine> Engine1;

    VantorScriptObject();
    ~VantorScriptObject() override;

    void awake() override;
    void start() override;
    void update() override;

    void JSRequest(const std::string& req_string);
    // Shows "Level set to <text>" and takes the text as the depth; text that is not a
    // decimal integer keeps the previous depth (and is noted in the developer log).
    void JSSetDeep(const std::string& text);

    // "e2e4" -> "e2-e4", "e7e8q" -> "e7-e8=Q"; "" for no move.
    static std::string answerText(const std::string& engineMove);

private:
    void showLabel(const std::string& text);
};

}  // namespace Vantor::Chess::Engine
