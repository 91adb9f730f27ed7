#pragma once

#include <cstdint>
#include <vector>

// Computes where each kind of piece could go from a square of an empty board of the given
// size. Sliding pieces get rays ordered outwards, each closed by -1; pawns get their
// forward steps, the marker -2, then their capture diagonals. Built for one size and
// discarded once the move tables are made.
class cgMoveGenerator {
public:
    cgMoveGenerator(std::uint8_t width, std::uint8_t height);

    std::vector<int> EmulateRookAt(int pos) const;
    std::vector<int> EmulateBishopAt(int pos) const;
    std::vector<int> EmulateQueenAt(int pos) const;
    std::vector<int> EmulateKnightAt(int indexPosition) const;
    std::vector<int> EmulateKingAt(int indexPosition) const;
    std::vector<int> EmulatePawnAt(int indexPosition, bool white) const;
    std::vector<int> FindRayMoves(const std::vector<int>& directions, int indexPosition) const;

    // Whether one step of offset d from square s stays on the board.
    bool _stepAllowed(int s, int d) const;

    std::int8_t _LEFT;
    std::int8_t _LEFT_DOWN;
    std::int8_t _DOWN;
    std::int8_t _RIGHT_DOWN;
    std::int8_t _RIGHT;
    std::int8_t _RIGHT_UP;
    std::int8_t _UP;
    std::int8_t _LEFT_UP;
    std::vector<int> _leftDir;
    std::vector<int> _rightDir;
    std::vector<int> _rightBorder;
    std::vector<int> _leftBorder;
    std::vector<int> _whitePawnRow;
    std::vector<int> _blackPawnRow;
    std::uint8_t _maxCellIndex;
};
