#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/scene.h"

#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Scrollbar;
}  // namespace platform

namespace korvane::board {

// A two-column move list panel: one text per full move, rows spawned downwards in two
// columns. It only shows text: whether a game repeats is the game's own rule (game/), never
// read from the texts of a log.
class gameLog : public platform::Component {
public:
    std::vector<std::string> pMoves;
    std::vector<std::string> p1Moves;
    std::vector<std::string> p2Moves;
    std::vector<std::string> movingPieces = {"", ""};
    std::string TempString;
    int pTurn       = 0;
    int currentTurn = 0;
    float newY      = 0;
    float newY2     = 0;
    platform::Prefab p1log;
    platform::Prefab p2log;
    platform::GameObject* parentDir = nullptr;
    platform::Vec3 baseP1;
    platform::Vec3 baseP2;

    static constexpr float ROW_STEP = 50.0f;

    void start() override;
    void WriteTurn(const std::string& turn);
    void sideChange(int side);
    void pieceMoving(const std::string& piece);
    void clearMoves();
    void spawnRowP1(const std::string& value);
    void spawnRowP2(const std::string& value);

private:
    void _spawnRow(const platform::Prefab& row,
                   const std::string& value,
                   float& offset,
                   platform::Vec3 base);
};

// Makes the continue button usable exactly when a last game is stored.
class CheckLast : public platform::Component {
public:
    std::string LastGame;
    platform::Button* ContBut = nullptr;
    void start() override;
};

// The arrows beside a scrolling list: each one shows while there is more to see its way.
class LogScroll : public platform::Component {
public:
    platform::GameObject* down     = nullptr;
    platform::GameObject* up       = nullptr;
    platform::Scrollbar* scrollbar = nullptr;
    void start() override;
    void ValueChanged();
};

}  // namespace korvane::board
