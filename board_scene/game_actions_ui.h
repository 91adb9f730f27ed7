#pragma once

namespace platform {
class Scene;
}

namespace korvane::board {

class cgChessBoardScript;

// Adds the game actions to a built board scene: resign, offer draw, copy PGN, copy FEN and
// save PGN under the pause panel's buttons, the confirmation and draw-answer panels, a
// notice line, and a clock on each player's panel. Buttons: "Resign", "OfferDraw",
// "CopyPgn", "CopyFen", "SavePgn", "ConfirmResign", "CancelResign", "AcceptDraw",
// "DeclineDraw"; panels "ResignPanel", "DrawOfferPanel"; texts "ActionNotice", "P1Clock",
// "P2Clock".
void buildGameActions(platform::Scene& scene, cgChessBoardScript& board);

}  // namespace korvane::board
