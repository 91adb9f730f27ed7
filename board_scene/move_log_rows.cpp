/*
 * Turns the moves stored on a board into numbered rows, pairing White's and Black's half-moves.
 * The pairing is done once, in cells; build joins each row into a string and text joins those
 * strings into lines. Nothing is kept between calls, so the result depends on the arguments alone.
 */
#include "board_scene/move_log_rows.h"

#include "notation/san.h"
#include "rules/board.h"
#include "scene_kit/piece_letters.h"

namespace korvane::board {

std::vector<MoveLogRows::Row> MoveLogRows::cells(const cgBoard& board,
                                                 ::NotationType type,
                                                 int firstMove,
                                                 std::string_view letters) {
    std::vector<std::string> moves;
    if (type == ::NotationType::Coordinate) {
        const auto& names = board.SquareNames;
        for (const cgSimpleMove& m : board.moves) {
            if (m.from < names.size() && m.to < names.size()) {
                moves.push_back(names[m.from] + "-" + names[m.to]);
            }
        }
    } else {
        moves = sanHistory(board);
        // The letters are swapped in the finished strings, so the SAN itself is made the same way
        // for each language.
        if (!letters.empty()) {
            for (std::string& san : moves) {
                san = withPieceLetters(san, letters);
            }
        }
    }
    // Who moved first: the side to move now, turned back once per move played.
    const bool whiteFirst = board.whiteTurnToMove() == (moves.size() % 2 == 0);
    std::vector<Row> rows;
    std::size_t i = 0;
    int number    = firstMove;
    // White to move after three half-moves means Black began. From move 7, e5, Nf3 and Nc6 become
    // "7. … e5" with plies 0 and 1, then "8. Nf3 Nc6" with plies 2 and 3.
    if (!whiteFirst && !moves.empty()) {
        rows.push_back({std::to_string(number) + ".", "\u2026", moves[0], 0, 1});
        i = 1;
        ++number;
    }
    for (; i < moves.size(); i += 2, ++number) {
        Row row{std::to_string(number) + ".", moves[i], {}, static_cast<int>(i + 1), 0};
        // When White moved last, the row keeps an empty black half and ply 0.
        if (i + 1 < moves.size()) {
            row.black    = moves[i + 1];
            row.blackPly = static_cast<int>(i + 2);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> MoveLogRows::build(const cgBoard& board,
                                            ::NotationType type,
                                            int firstMove,
                                            std::string_view letters) {
    const char* between = type == ::NotationType::Coordinate ? " | " : " ";
    std::vector<std::string> rows;
    for (const Row& cell : cells(board, type, firstMove, letters)) {
        std::string row = cell.number + " " + cell.white;
        // Ply 0 means no black move yet, so the row ends after White's without a dangling
        // separator.
        if (cell.blackPly != 0) {
            row += between + cell.black;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string MoveLogRows::text(const cgBoard& board,
                              ::NotationType type,
                              int firstMove,
                              std::string_view letters) {
    std::string out;
    for (const std::string& row : build(board, type, firstMove, letters)) {
        // The break goes before each row but the first, so the text has no trailing newline and a
        // game without moves gives an empty string.
        if (!out.empty()) {
            out += '\n';
        }
        out += row;
    }
    return out;
}

}  // namespace korvane::board
