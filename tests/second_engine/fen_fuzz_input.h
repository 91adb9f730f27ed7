#pragma once
// Shared by the random-input test and the libFuzzer target: makes FEN-like text and runs
// one text through reading, generation and a shallow search, checking the answer.

#include "second_engine/chess_engine.h"

#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

namespace fen_fuzz {

inline const char* const SEEDS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
};

// The answer must be empty or one of the position's legal moves.
inline void checkFenInput(Vantor::Chess::Engine::ChessEngine& engine, std::string_view fen) {
    using namespace Vantor::Chess::Engine;
    // Text without a side to move keeps the engine's previous side; the check does too.
    MailboxBoard board;
    board.side  = engine.side;
    board.xside = engine.xside;
    // Positions full of queens can make even a shallow quiescence search huge; a node
    // budget keeps each input quick (the answer may then be empty).
    engine.nodeLimit         = 30000;
    const std::string answer = engine.GetNextMove(fen, "e2e4", 1);
    if (answer.empty()) {
        return;
    }
    board.ParseFEN(fen);
    // A book answer is a plain from-to pair; accept it when it names a legal move.
    for (const Move move : board.legalMoves()) {
        if (move.ToString() == answer || move.ToString().substr(0, 4) == answer) {
            return;
        }
    }
    std::abort();
}

inline std::string randomFenText(std::mt19937& rng) {
    static constexpr std::string_view ALPHABET =
        "pnbrqkPNBRQK12345678/ wb-KQkqabcdefgh0123456789x!\t";
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::string text;
    switch (pick(3)) {
    case 0: {  // a known position with a few characters replaced, inserted or removed
        text = SEEDS[pick(std::size(SEEDS))];
        for (std::size_t edits = 1 + pick(4); edits > 0 && !text.empty(); --edits) {
            const std::size_t at = pick(text.size());
            const char c         = ALPHABET[pick(ALPHABET.size())];
            switch (pick(3)) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c);
                break;
            default:
                text.erase(at, 1);
                break;
            }
        }
        break;
    }
    case 1: {  // random pieces on random squares with random fields
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                text += pick(7) == 0 ? "pnbrqkPNBRQK"[pick(12)] : '1';
            }
            text += row < 7 ? "/" : "";
        }
        text += pick(2) ? " w " : " b ";
        text += std::string("KQkq-").substr(pick(5));
        text += ' ';
        text += static_cast<char>('a' + pick(8));
        text += static_cast<char>('1' + pick(8));
        text += " " + std::to_string(pick(200)) + " " + std::to_string(pick(10));
        break;
    }
    default: {  // characters of the alphabet at random
        for (std::size_t n = pick(120); n > 0; --n) {
            text += ALPHABET[pick(ALPHABET.size())];
        }
        break;
    }
    }
    return text;
}

}  // namespace fen_fuzz
