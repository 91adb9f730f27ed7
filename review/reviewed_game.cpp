/*
 * Rewinds a copy of the board to its start and replays the history move by move, recording what a
 * review needs. Each replayed move adds one SAN, one coordinate text and one FEN, so the FEN list
 * stays one longer than the move lists.
 */
#include "review/reviewed_game.h"

#include "notation/san.h"
#include "rules/coordinate_move.h"

namespace korvane::review {

std::string ReviewedGame::moveNumberText(std::size_t move) const {
    // With black moving first at number 5, move 0 gives plies 1 and "5...", and move 1 gives plies
    // 2 and "6.".
    const std::size_t plies  = move + (whiteMovesFirst ? 0 : 1);
    const std::size_t number = static_cast<std::size_t>(firstMoveNumber) + plies / 2;
    return std::to_string(number) + (moverIsWhite(move) ? "." : "...");
}

ReviewedGame reviewedGameFrom(const cgBoard& board, const GameStart& start) {
    cgBoard copy                          = board.duplicate();
    // The history is saved first because revertToStart takes it back from the copy.
    const std::vector<cgSimpleMove> moves = copy.moves;
    copy.revertToStart();

    ReviewedGame game;
    game.whiteMovesFirst = copy.whiteTurnToMove();
    game.firstMoveNumber = start.fullMoveNumber;
    game.fens.push_back(writeFen(copy, start.halfMoveClock, start.fullMoveNumber));
    for (cgSimpleMove m : moves) {
        if (copy.isNullMove(m)) {
            continue;  // a side without moves passed; nothing to review
        }
        // Both texts are made before the move is played, since they read the position it starts
        // from.
        game.sans.push_back(toSan(copy, m));
        game.coordinates.push_back(coordinateText(copy, m));
        copy.move(m);
        game.fens.push_back(writeFen(copy, start.halfMoveClock, start.fullMoveNumber));
    }
    const bool white = copy.whiteTurnToMove();
    if (copy.findStrictLegalMoves(white).empty()) {
        game.endsInMate      = copy.isChecked(white);
        game.endsInStalemate = !game.endsInMate;
    }
    return game;
}

}  // namespace korvane::review
