#include "second_engine/chess_engine.h"

#include <algorithm>

namespace Vantor::Chess::Engine {

ChessEngine::ChessEngine(bool withOpeningBook) : random(makeClockSeededRandom()) {
    if (withOpeningBook) {
        InitializeOpeningBook();
    }
}

void ChessEngine::Initialize(std::string_view fen) {
    ParseFEN(fen);
    ply              = 0;
    moveIndexList[0] = 0;
    for (auto& row : heuristicHistory) {
        row.fill(0);
    }
    for (auto& row : pv) {
        row.fill(Move::Empty());
    }
    pvLength.fill(0);
    nodes = 0;
}

void ChessEngine::InitializeOpeningBook() {
    LoadOpeningBook(findEmbeddedResource(BOOK_RESOURCE_NAME));
}

void ChessEngine::LoadOpeningBook(std::span<const std::uint8_t> bytes) {
    book       = readBookRecords(bytes);
    bookLoaded = true;
    random     = makeClockSeededRandom();
}

std::string ChessEngine::BookMove() {
    if (moves > Settings_Default_OpeningBookMaxMoveNo) {
        return {};
    }
    const int hash = GetHashCode();
    int m          = builtInBook.OBookGet(hash);
    if (m <= 0 && bookLoaded) {
        const auto found = book.find(hash);
        if (found != book.end() && !found->second.empty()) {
            std::uniform_int_distribution<std::size_t> pick(0, found->second.size() - 1);
            m = static_cast<std::uint16_t>(found->second[pick(random)]);
        }
    }
    if (m <= 0) {
        return {};
    }
    const int from = m / 256;
    const int to   = m % 256;
    // A 32-bit key can collide with a position outside the book: only a move that is
    // legal here is answered, otherwise the search decides.
    for (const Move move : legalMoves()) {
        if (move.from == from && move.to == to && move.promote == 0 && allowedAtRoot(move)) {
            return move.ToString();
        }
    }
    return {};
}

std::string ChessEngine::firstLegalMove() {
    for (const Move move : legalMoves()) {
        if (allowedAtRoot(move)) {
            return move.ToString();
        }
    }
    return {};
}

std::string ChessEngine::GetNextMove(std::string_view fen,
                                     std::string_view repetitionMoveCandidate,
                                     int depth) {
    if (thinking.load(std::memory_order_acquire)) {
        return {};
    }
    Initialize(fen);
    _root.clear();
    if (!rootMoves.empty()) {
        for (const Move move : legalMoves()) {
            if (std::find(rootMoves.begin(), rootMoves.end(), move) != rootMoves.end()) {
                _root.push_back(move);
            }
        }
    }
    refusal = unreachableReason();
    std::string answer;
    if (refusal.empty()) {
        answer = BookMove();
    }
    if (refusal.empty() && answer.empty()) {
        repMove = Move::ParseRegularCAN(repetitionMoveCandidate);
        depth   = std::clamp(depth, 1, Settings_Default_ChessEngineMaxDepth);
        thinking.store(true, std::memory_order_release);
        Think(depth);
        thinking.store(false, std::memory_order_release);
        answer = pv[0][0].ToString();
        if (answer.empty()) {
            // A finished search always has a line when there is a legal move, so this one
            // was cut short before its first root move was scored.
            answer = firstLegalMove();
        }
    }
    // A stop is meant for one request: this one has ended.
    ClearStop();
    return answer;
}

}  // namespace Vantor::Chess::Engine
