#include "rules/move_generator.h"

#include <algorithm>

cgMoveGenerator::cgMoveGenerator(std::uint8_t width, std::uint8_t height)
    : _LEFT(-1), _LEFT_DOWN(static_cast<std::int8_t>(width - 1)),
      _DOWN(static_cast<std::int8_t>(width)), _RIGHT_DOWN(static_cast<std::int8_t>(width + 1)),
      _RIGHT(1), _RIGHT_UP(static_cast<std::int8_t>(1 - width)),
      _UP(static_cast<std::int8_t>(-width)), _LEFT_UP(static_cast<std::int8_t>(-width - 1)),
      _leftDir{_LEFT_DOWN, _LEFT, _LEFT_UP}, _rightDir{_RIGHT_DOWN, _RIGHT, _RIGHT_UP},
      _maxCellIndex(static_cast<std::uint8_t>(width * height)) {
    for (int c = 0; c < width; ++c) {
        _blackPawnRow.push_back(width + c);
        _whitePawnRow.push_back((height - 2) * width + c);
    }
    for (int r = 0; r < height; ++r) {
        _rightBorder.push_back(width - 1 + r * width);
        _leftBorder.push_back(r * width);
    }
}

static bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A step leaves the board sideways when it goes left from the left column or right from
// the right column; the index range catches leaving it at the top or bottom.
bool cgMoveGenerator::_stepAllowed(int s, int d) const {
    if (contains(_leftBorder, s) && contains(_leftDir, d)) {
        return false;
    }
    if (contains(_rightBorder, s) && contains(_rightDir, d)) {
        return false;
    }
    int target = s + d;
    return target >= 0 && target < _maxCellIndex;
}

std::vector<int> cgMoveGenerator::FindRayMoves(const std::vector<int>& directions,
                                               int indexPosition) const {
    std::vector<int> result;
    for (int d : directions) {
        int s = indexPosition;
        while (_stepAllowed(s, d)) {
            s += d;
            result.push_back(s);
        }
        result.push_back(-1);
    }
    return result;
}

std::vector<int> cgMoveGenerator::EmulateRookAt(int pos) const {
    return FindRayMoves({_UP, _LEFT, _DOWN, _RIGHT}, pos);
}

std::vector<int> cgMoveGenerator::EmulateBishopAt(int pos) const {
    return FindRayMoves({_LEFT_UP, _RIGHT_UP, _LEFT_DOWN, _RIGHT_DOWN}, pos);
}

std::vector<int> cgMoveGenerator::EmulateQueenAt(int pos) const {
    return FindRayMoves({_LEFT, _LEFT_DOWN, _DOWN, _RIGHT_DOWN, _RIGHT, _RIGHT_UP, _UP, _LEFT_UP},
                        pos);
}

std::vector<int> cgMoveGenerator::EmulateKingAt(int indexPosition) const {
    std::vector<int> result;
    for (int d : {_LEFT, _LEFT_DOWN, _DOWN, _RIGHT_DOWN, _RIGHT, _RIGHT_UP, _UP, _LEFT_UP}) {
        if (_stepAllowed(indexPosition, d)) {
            result.push_back(indexPosition + d);
        }
    }
    return result;
}

// Each knight jump is walked as three single steps so that every step gets the border
// test from the square it starts on.
std::vector<int> cgMoveGenerator::EmulateKnightAt(int indexPosition) const {
    const int paths[8][3] = {
        {_UP, _UP, _LEFT},     {_UP, _UP, _RIGHT},      {_LEFT, _LEFT, _UP},
        {_LEFT, _LEFT, _DOWN}, {_DOWN, _DOWN, _LEFT},   {_DOWN, _DOWN, _RIGHT},
        {_RIGHT, _RIGHT, _UP}, {_RIGHT, _RIGHT, _DOWN},
    };
    std::vector<int> result;
    for (const auto& path : paths) {
        int s        = indexPosition;
        bool allowed = true;
        for (int d : path) {
            if (!_stepAllowed(s, d)) {
                allowed = false;
                break;
            }
            s += d;
        }
        if (allowed) {
            result.push_back(s);
        }
    }
    return result;
}

std::vector<int> cgMoveGenerator::EmulatePawnAt(int indexPosition, bool white) const {
    std::vector<int> result;
    int forward = white ? _UP : _DOWN;
    if (_stepAllowed(indexPosition, forward)) {
        result.push_back(indexPosition + forward);
    }
    // The double step from the start row; on a board too short for it the square is left
    // out, so that no entry ever points off the board.
    if (contains(white ? _whitePawnRow : _blackPawnRow, indexPosition)) {
        if (_stepAllowed(indexPosition, forward)
            && _stepAllowed(indexPosition + forward, forward)) {
            result.push_back(indexPosition + 2 * forward);
        }
        result.push_back(-1);
    }
    result.push_back(-2);
    for (int d : white ? std::vector<int>{_LEFT_UP, _RIGHT_UP}
                       : std::vector<int>{_LEFT_DOWN, _RIGHT_DOWN}) {
        if (_stepAllowed(indexPosition, d)) {
            result.push_back(indexPosition + d);
        }
    }
    return result;
}
