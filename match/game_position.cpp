#include "match/game_position.h"

#include "game/material.h"
#include "second_engine/mailbox_board.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace korvane::match {

namespace Eng = Vantor::Chess::Engine;

namespace {

std::unique_ptr<Eng::MailboxBoard> boardAt(const std::string& fen) {
    auto board = std::make_unique<Eng::MailboxBoard>();
    board->ParseFEN(fen);
    return board;
}

// Fields of FEN text split at blanks.
std::vector<std::string> fenFields(const std::string& fen) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (pos < fen.size()) {
        const auto end = std::min(fen.find(' ', pos), fen.size());
        if (end > pos) {
            fields.push_back(fen.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    return fields;
}

// The position as the game's piece codes (1 pawn, 2 rook, 3 knight, 4 bishop, 5 queen,
// 6 king; white positive), square 0 = a8 as on the mailbox board.
std::array<std::int8_t, 64> pieceCodes(const Eng::MailboxBoard& board) {
    constexpr std::array<std::int8_t, 6> CODE{1, 3, 4, 2, 5, 6};  // by the mailbox's kinds
    std::array<std::int8_t, 64> codes{};
    for (int sq = 0; sq < Eng::SQUARE_NO; ++sq) {
        const int kind = board.piece[sq];
        if (kind >= Eng::PAWN && kind <= Eng::KING) {
            codes[sq] =
                static_cast<std::int8_t>(board.color[sq] == Eng::LIGHT ? CODE[kind] : -CODE[kind]);
        }
    }
    return codes;
}

std::string squareText(int square) {
    return {static_cast<char>('a' + square % 8), static_cast<char>('8' - square / 8)};
}

}  // namespace

GamePosition::GamePosition() : GamePosition(std::string(START_FEN)) {}

GamePosition::GamePosition(std::string fen) {
    // The text is read once and written back, so that every later position is the
    // board's own canonical text.
    const auto board = boardAt(fen);
    _fen             = board->ToFEN();
    _fullMove        = board->moves;
    refresh();
}

void GamePosition::refresh() {
    auto board = boardAt(_fen);
    _legalMoves.clear();
    _legal.clear();
    const int nextFullMove = board->side == Eng::DARK ? _fullMove + 1 : _fullMove;
    for (const auto& move : board->legalMoves()) {
        board->Make(move);
        auto fields = fenFields(board->ToFEN());
        if (fields.size() == 6) {
            fields[5] = std::to_string(nextFullMove);
        }
        std::string next;
        for (const auto& field : fields) {
            next += (next.empty() ? "" : " ") + field;
        }
        board->TakeBack();
        _legalMoves.push_back({move, move.ToString(), next});
        _legal.push_back(move.ToString());
    }
    _keys.push_back(repetitionKey());
}

std::string GamePosition::repetitionKey() const {
    const auto fields = fenFields(_fen);
    std::string key;
    for (std::size_t i = 0; i < 3 && i < fields.size(); ++i) {
        key += fields[i] + ' ';
    }
    const bool enPassant = std::any_of(_legalMoves.begin(), _legalMoves.end(), [](const auto& m) {
        return (m.move.bits & Eng::MOVE_EN_PASSANT) != 0;
    });
    key += enPassant && fields.size() > 3 ? fields[3] : "-";
    return key;
}

bool GamePosition::play(std::string_view coordinates) {
    if (coordinates.size() < 4 || coordinates.size() > 5) {
        return false;
    }
    std::string text(coordinates);
    if (text.size() == 5 && text[4] >= 'A' && text[4] <= 'Z') {
        text[4] = static_cast<char>(text[4] - 'A' + 'a');
    }
    const auto found = std::find_if(_legalMoves.begin(), _legalMoves.end(),
                                    [&](const auto& m) { return m.text == text; });
    if (found == _legalMoves.end()) {
        return false;
    }
    _fen = found->nextFen;
    if (whiteToMove()) {
        ++_fullMove;
    }
    _moves.push_back(text);
    refresh();
    return true;
}

std::string GamePosition::san(std::string_view coordinates) const {
    const auto found = std::find_if(_legalMoves.begin(), _legalMoves.end(),
                                    [&](const auto& m) { return m.text == coordinates; });
    if (found == _legalMoves.end()) {
        return {};
    }
    const auto board = boardAt(_fen);
    const auto move  = found->move;
    const int kind   = board->piece[move.from];
    const bool takes = (move.bits & Eng::MOVE_CAPTURE) != 0;
    std::string text;
    if (move.bits & Eng::MOVE_CASTLE) {
        text = move.to % 8 == 6 ? "O-O" : "O-O-O";
    } else if (kind == Eng::PAWN) {
        if (takes) {
            text += static_cast<char>('a' + move.from % 8);
            text += 'x';
        }
        text += squareText(move.to);
        if (move.promote != 0) {
            text += '=';
            text += "NBRQ"[move.promote - 1];
        }
    } else {
        text += "PNBRQK"[kind];
        // Name the from-file, else the from-rank, else both, when another piece of the
        // same kind could also move to the same square.
        bool rivals = false, sameFile = false, sameRank = false;
        for (const auto& other : _legalMoves) {
            if (other.move.to != move.to || other.move.from == move.from
                || board->piece[other.move.from] != kind) {
                continue;
            }
            rivals = true;
            sameFile |= other.move.from % 8 == move.from % 8;
            sameRank |= other.move.from / 8 == move.from / 8;
        }
        const auto from = squareText(move.from);
        if (rivals && (!sameFile || sameRank)) {
            text += from[0];
        }
        if (rivals && sameFile) {
            text += from[1];
        }
        if (takes) {
            text += 'x';
        }
        text += squareText(move.to);
    }
    auto after = boardAt(found->nextFen);
    if (after->InCheck(after->side)) {
        text += after->legalMoves().empty() ? '#' : '+';
    }
    return text;
}

bool GamePosition::whiteToMove() const {
    const auto fields = fenFields(_fen);
    return fields.size() < 2 || fields[1] != "b";
}

bool GamePosition::inCheck() const {
    const auto board = boardAt(_fen);
    return board->InCheck(board->side);
}

bool GamePosition::cannotMate(bool white) const {
    return !game::canMate(pieceCodes(*boardAt(_fen)), white);
}

PositionState GamePosition::state() const {
    if (_legalMoves.empty()) {
        return inCheck() ? PositionState::Checkmate : PositionState::Stalemate;
    }
    const auto board = boardAt(_fen);
    if (game::isInsufficientMaterial(pieceCodes(*board))) {
        return PositionState::InsufficientMaterial;
    }
    if (board->fifty >= 100) {
        return PositionState::FiftyMoves;
    }
    if (std::count(_keys.begin(), _keys.end(), _keys.back()) >= 3) {
        return PositionState::ThreefoldRepetition;
    }
    return PositionState::Playing;
}

}  // namespace korvane::match
