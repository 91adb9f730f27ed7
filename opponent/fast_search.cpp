#include "opponent/fast_search.h"

#include "opponent/engine.h"
#include "rules/evaluation_terms.h"
#include "rules/move_placement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <vector>

namespace {

using Bits = std::uint64_t;

constexpr int SquareCount       = 64;
constexpr std::uint8_t NoSquare = 65;  // illegalCellIndex of the 8x8 board
// Room for the moves of one side on any 8x8 board, set-up boards included: with k pieces
// of its own a side reaches at most min(27, 64 - k) squares with each, which never exceeds
// 999 in all, plus two castlings.
constexpr int MaxMoves = 1024;

constexpr Bits bit(int s) {
    return Bits{1} << s;
}

// Ray directions as (row step, column step); row 0 is rank 8. The first four run towards
// higher indices (their nearest piece is the lowest set bit), the last four towards lower.
struct Direction {
    int dr;
    int dc;
};
constexpr std::array<Direction, 8> directions{{
    {1, 0},    // down
    {0, 1},    // right
    {1, -1},   // left-down
    {1, 1},    // right-down
    {-1, 0},   // up
    {0, -1},   // left
    {-1, -1},  // left-up
    {-1, 1},   // right-up
}};
constexpr bool ascending(int d) {
    return d < 4;
}
constexpr bool orthogonal(int d) {
    return d == 0 || d == 1 || d == 4 || d == 5;
}

constexpr int knightSteps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {1, -2},
                                   {2, -1},  {2, 1},  {-1, 2},  {1, 2}};

// Rays, knight steps and king steps of every square, computed at compile time.
struct Geometry {
    std::array<std::array<Bits, SquareCount>, 8> rays{};
    std::array<Bits, SquareCount> knight{};
    std::array<Bits, SquareCount> king{};

    constexpr Geometry() {
        for (int s = 0; s < SquareCount; ++s) {
            const int r = s / 8, c = s % 8;
            for (int d = 0; d < 8; ++d) {
                for (int rr = r + directions[d].dr, cc = c + directions[d].dc;
                     rr >= 0 && rr < 8 && cc >= 0 && cc < 8;
                     rr += directions[d].dr, cc += directions[d].dc) {
                    rays[d][s] |= bit(rr * 8 + cc);
                }
            }
            for (const auto& k : knightSteps) {
                const int rr = r + k[0], cc = c + k[1];
                if (rr >= 0 && rr < 8 && cc >= 0 && cc < 8) {
                    knight[s] |= bit(rr * 8 + cc);
                }
            }
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const int rr = r + dr, cc = c + dc;
                    if ((dr != 0 || dc != 0) && rr >= 0 && rr < 8 && cc >= 0 && cc < 8) {
                        king[s] |= bit(rr * 8 + cc);
                    }
                }
            }
        }
    }
};

constexpr Geometry GEOMETRY{};

constexpr const Geometry& geometry() {
    return GEOMETRY;
}

int nearest(int d, Bits blockers) {
    return ascending(d) ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
}

using Kind = cgMoveKind;

// A move of the search: the rules' record in a compact form, plus an ordering key.
struct Move {
    std::uint8_t from     = 0;
    std::uint8_t to       = 0;
    Kind kind             = Kind::Simple;
    std::uint8_t second   = 0;  // castling: rook's origin; en passant: the captured pawn's square
    std::uint8_t secondTo = 0;
    std::int8_t captured  = 0;
    bool queened          = false;
    std::int32_t key      = 0;
};

int absCode(int code) {
    return code < 0 ? -code : code;
}

// Material and table value of every piece code (index code + 6) on every square, from
// white's point of view: the rules' own terms, tabulated at compile time.
struct PieceValues {
    std::array<std::array<std::int32_t, SquareCount>, 13> byCode{};

    constexpr PieceValues() {
        for (int code = -6; code <= 6; ++code) {
            for (int s = 0; s < SquareCount; ++s) {
                byCode[static_cast<std::size_t>(code + 6)][static_cast<std::size_t>(s)] =
                    cgEvaluationTerms::pieceValue(static_cast<std::int8_t>(code),
                                                  static_cast<std::size_t>(s), true);
            }
        }
    }

    constexpr std::int32_t value(int code, int s) const {
        return byCode[static_cast<std::size_t>(code + 6)][static_cast<std::size_t>(s)];
    }
};

constexpr PieceValues PIECE_VALUES{};

// Material worth for move ordering only.
constexpr std::array<int, 7> orderWorth{0, 1, 5, 3, 3, 9, 100};

}  // namespace

struct cgFastSearch::State {
    // Position: piece codes, and bitboards by colour (0 white, 1 black) and kind (1..6).
    std::array<std::int8_t, SquareCount> sq{};
    std::array<std::array<Bits, 7>, 2> pieces{};
    std::array<Bits, 2> occ{};
    std::int32_t material = 0;  // sum of PIECE_VALUES over the board

    // Bookkeeping copied from cgBoard, in the rules' own castling shape.
    bool whiteTurn       = true;
    bool whiteHasCastled = false, blackHasCastled = false;
    cgCastlingSides castling;
    bool castlingAllowed = true;

    std::vector<Move> history;
    std::vector<std::array<Move, MaxMoves>> plyMoves;
    std::array<std::array<std::int32_t, SquareCount>, SquareCount> historyScore{};
    std::vector<std::array<Move, 2>> killers;
    std::uint64_t nodes                     = 0;
    const std::function<void()>* pausePoint = nullptr;  // the owner's, called now and then
    const std::atomic<bool>* const* stop    = nullptr;  // the owner's stop flag, when set
    bool stopped                            = false;    // the stop flag was seen raised

    explicit State(const cgBoard& b) {
        // Only boards that supports() accepts are searched; anything else still reads safely.
        for (int i = 0; i < SquareCount; ++i) {
            const auto at          = static_cast<std::size_t>(i);
            const std::int8_t code = at < b.squares.size() ? b.squares[at] : 0;
            put(i, code >= -6 && code <= 6 ? code : 0);
        }
        whiteTurn       = b._whiteTurnToMove;
        whiteHasCastled = b.whiteHasCastled;
        blackHasCastled = b.blackHasCastled;
        castling        = b._castling;
        castlingAllowed = b.castlingAllowed;
        history.reserve(512);
        // The last move of the game decides the en-passant square of the first generation;
        // before the first move, the start position's own chance stands for that move.
        if (!b.moves.empty()) {
            const cgSimpleMove& last = b.moves.back();
            Move m;
            m.from = last.from;
            m.to   = last.to;
            history.push_back(m);
        } else if (b._startEnPassantCapturesOn < SquareCount) {
            Move m;
            m.to   = b._startEnPassantCapturesOn;
            m.from = static_cast<std::uint8_t>(m.to < 32 ? m.to - 16 : m.to + 16);
            history.push_back(m);
        }
    }

    // --- position updates ------------------------------------------------------------
    std::int8_t at(std::uint8_t s) const { return sq[s]; }
    void put(int s, std::int8_t code) {
        const std::int8_t old = sq[static_cast<std::size_t>(s)];
        if (old != 0) {
            const int side = old > 0 ? 0 : 1;
            pieces[side][absCode(old)] &= ~bit(s);
            occ[side] &= ~bit(s);
            material -= PIECE_VALUES.value(old, s);
        }
        sq[static_cast<std::size_t>(s)] = code;
        if (code != 0) {
            const int side = code > 0 ? 0 : 1;
            pieces[side][absCode(code)] |= bit(s);
            occ[side] |= bit(s);
            material += PIECE_VALUES.value(code, s);
        }
    }

    // The rook and king counters after a move (+1) or before taking it back (-1), as the
    // rules count them: the piece that stands on `p`'s square moved from m.from.
    void countMove(const Move& m, std::int8_t p, int delta) {
        cgCountCastlingMove(castling, p, m.from, m.to, m.captured, m.kind == Kind::Simple, delta);
    }

    // The squares of the search's move in the rules' shape, for the shared piece moves.
    static cgMovePlaces places(const Move& m) {
        return {m.kind, m.from, m.to, m.second, m.secondTo};
    }

    void make(Move m) {
        if (++nodes % cgFastSearch::pauseInterval == 0) {
            if (pausePoint && *pausePoint) {
                (*pausePoint)();
            }
            if (stop && *stop && (*stop)->load(std::memory_order_relaxed)) {
                stopped = true;
            }
        }
        if (m.to >= SquareCount) {
            history.push_back(m);
            return;
        }
        if (m.kind == Kind::Castling) {
            (whiteTurn ? whiteHasCastled : blackHasCastled) = true;
        }
        cgPlacePieces(*this, places(m), 8, 56, m.captured, m.queened);
        countMove(m, sq[m.to], +1);
        history.push_back(m);
        whiteTurn = !whiteTurn;
    }

    void unmake() {
        const Move m = history.back();
        history.pop_back();
        if (m.to >= SquareCount) {
            return;
        }
        if (m.kind == Kind::Castling) {
            (whiteTurn ? blackHasCastled : whiteHasCastled) = false;
        }
        cgUnplacePieces(*this, places(m), m.captured, m.queened);
        countMove(m, sq[m.from], -1);
        whiteTurn = !whiteTurn;
    }

    // --- evaluation -------------------------------------------------------------------
    std::int32_t evaluate() const {
        return material
               + cgEvaluationTerms::pairBonus(
                   std::popcount(pieces[0][4]), std::popcount(pieces[1][4]),
                   std::popcount(pieces[0][2]), std::popcount(pieces[1][2]))
               + cgEvaluationTerms::castlingTerms(castling, whiteHasCastled, blackHasCastled);
    }

    // --- attacks ----------------------------------------------------------------------
    Bits sliderAttacks(int s, int d, Bits all) const {
        const Geometry& g = geometry();
        Bits ray          = g.rays[d][s];
        Bits blockers     = ray & all;
        if (blockers != 0) {
            ray &= ~g.rays[d][nearest(d, blockers)];
        }
        return ray;
    }

    // Whether a piece of `side` reaches square s: sliders as the first piece on a line,
    // knights and kings by their steps, pawns by their diagonals when withPawns.
    bool attacked(int s, int side, bool withPawns) const {
        const Geometry& g = geometry();
        const auto& p     = pieces[side];
        if ((g.knight[s] & p[3]) != 0 || (g.king[s] & p[6]) != 0) {
            return true;
        }
        const Bits all      = occ[0] | occ[1];
        const Bits straight = p[2] | p[5];
        const Bits diagonal = p[4] | p[5];
        for (int d = 0; d < 8; ++d) {
            const Bits lineMovers = orthogonal(d) ? straight : diagonal;
            if ((g.rays[d][s] & lineMovers) == 0) {
                continue;
            }
            const Bits blockers = g.rays[d][s] & all;
            if (blockers != 0 && (bit(nearest(d, blockers)) & lineMovers) != 0) {
                return true;
            }
        }
        if (withPawns) {
            const int r = s / 8, c = s % 8;
            // A white pawn attacks s from the row below it, a black pawn from the row above.
            const int pr = side == 0 ? r + 1 : r - 1;
            if (pr >= 0 && pr < 8) {
                if (c > 0 && (p[1] & bit(pr * 8 + c - 1)) != 0) {
                    return true;
                }
                if (c < 7 && (p[1] & bit(pr * 8 + c + 1)) != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    // --- generation -------------------------------------------------------------------
    // The en-passant square and the square of the pawn it removes, from the last move.
    void enPassantState(std::uint8_t& square, std::uint8_t& capturesOn) const {
        square = capturesOn = NoSquare;
        if (history.empty()) {
            return;
        }
        const Move& m = history.back();
        if (m.to >= SquareCount) {
            return;
        }
        square = cgPassedSquare(m.from, m.to, sq[m.to], 8, 32, NoSquare);
        if (square != NoSquare) {
            capturesOn = m.to;
        }
    }

    // Exactly the moves of cgBoard::findLegalMoves(asWhite), in an order of our own.
    int generate(bool asWhite, Move* out, int ply) {
        const Geometry& g         = geometry();
        const int us              = asWhite ? 0 : 1;
        const int them            = 1 - us;
        const Bits own            = occ[us];
        const Bits enemy          = occ[them];
        const Bits all            = own | enemy;
        const std::int8_t ownKing = asWhite ? 6 : -6;

        // Pieces pinned to their king by an enemy slider may only move along the line,
        // capture the pinner or capture a king.
        std::array<Bits, SquareCount> allowed;
        Bits pinned         = 0;
        const Bits straight = pieces[them][2] | pieces[them][5];
        const Bits diagonal = pieces[them][4] | pieces[them][5];
        for (Bits sliders = straight | diagonal; sliders != 0; sliders &= sliders - 1) {
            const int a = std::countr_zero(sliders);
            for (int d = 0; d < 8; ++d) {
                if ((bit(a) & (orthogonal(d) ? straight : diagonal)) == 0) {
                    continue;
                }
                const Bits blockers = g.rays[d][a] & all;
                if (blockers == 0) {
                    continue;
                }
                const int first     = nearest(d, blockers);
                const std::int8_t x = sq[static_cast<std::size_t>(first)];
                if ((x > 0) != asWhite || absCode(x) == 6) {
                    continue;
                }
                const Bits beyond = g.rays[d][first] & all;
                if (beyond == 0) {
                    continue;
                }
                const int behind = nearest(d, beyond);
                if (sq[static_cast<std::size_t>(behind)] != ownKing) {
                    continue;
                }
                const Bits line = (g.rays[d][a] & ~g.rays[d][behind] & ~bit(behind)) | bit(a);
                if ((pinned & bit(first)) == 0) {
                    pinned |= bit(first);
                    allowed[first] = ~Bits{0};
                }
                allowed[first] &= line;
            }
        }
        const Bits kings = pieces[0][6] | pieces[1][6];

        int n    = 0;
        auto add = [&](int from, int to, Kind kind, std::uint8_t second) {
            if ((pinned & bit(from)) != 0 && (allowed[from] & bit(to)) == 0
                && (kings & bit(to)) == 0) {
                return;
            }
            Move& m  = out[n++];
            m        = Move{};
            m.from   = static_cast<std::uint8_t>(from);
            m.to     = static_cast<std::uint8_t>(to);
            m.kind   = kind;
            m.second = second;
        };

        std::uint8_t epSquare, epCaptures;
        enPassantState(epSquare, epCaptures);

        // Pawns.
        for (Bits b = pieces[us][1]; b != 0; b &= b - 1) {
            const int s   = std::countr_zero(b);
            const int c   = s % 8;
            const int f   = asWhite ? -8 : 8;
            const int one = s + f;
            if (one >= 0 && one < SquareCount && sq[static_cast<std::size_t>(one)] == 0) {
                add(s, one, Kind::Simple, 0);
                const bool startRow = asWhite ? (s >= 48 && s < 56) : (s >= 8 && s < 16);
                if (startRow && sq[static_cast<std::size_t>(one + f)] == 0) {
                    add(s, one + f, Kind::Simple, 0);
                }
            }
            for (int dc : {-1, 1}) {
                const int t = one + dc;
                if ((dc < 0 && c == 0) || (dc > 0 && c == 7) || t < 0 || t >= SquareCount) {
                    continue;
                }
                if ((enemy & bit(t)) != 0) {
                    add(s, t, Kind::Simple, 0);
                } else if (sq[static_cast<std::size_t>(t)] == 0 && t == epSquare) {
                    add(s, t, Kind::EnPassant, epCaptures);
                }
            }
        }
        // Knights, bishops, rooks, queens, kings.
        for (int kind = 2; kind <= 6; ++kind) {
            for (Bits b = pieces[us][kind]; b != 0; b &= b - 1) {
                const int s  = std::countr_zero(b);
                Bits targets = 0;
                if (kind == 3) {
                    targets = g.knight[s];
                } else if (kind == 6) {
                    targets = g.king[s];
                } else {
                    for (int d = 0; d < 8; ++d) {
                        if ((kind == 2 && !orthogonal(d)) || (kind == 4 && orthogonal(d))) {
                            continue;
                        }
                        targets |= sliderAttacks(s, d, all);
                    }
                }
                for (Bits t = targets & ~own; t != 0; t &= t - 1) {
                    const int to = std::countr_zero(t);
                    if (kind == 6 && sq[static_cast<std::size_t>(to)] == 0
                        && attacked(to, them, false)) {
                        continue;
                    }
                    add(s, to, Kind::Simple, 0);
                }
            }
        }
        n = addCastling(asWhite, out, n);
        if (n == 0) {
            Move& m = out[n++];
            m       = Move{};
            m.from = m.to = NoSquare;
            return n;
        }
        orderMoves(out, n, ply);
        return n;
    }

    int addCastling(bool asWhite, Move* out, int n) const {
        if (!castlingAllowed) {
            return n;
        }
        const int them = asWhite ? 1 : 0;
        cgForEachOpenCastling(
            *this, SquareCount, castling[asWhite ? 0 : 1], asWhite,
            asWhite ? whiteHasCastled : blackHasCastled,
            [&](std::uint8_t s) { return attacked(s, them, true); },
            [&](const cgCastlingWing& wing, std::uint8_t rookFrom) {
                Move& m    = out[n++];
                m          = Move{};
                m.from     = castling[asWhite ? 0 : 1].kingStart;
                m.to       = wing.kingTo;
                m.kind     = Kind::Castling;
                m.second   = rookFrom;
                m.secondTo = wing.rookTo;
            });
        return n;
    }

    // Captures of the most valuable piece by the least valuable first (a king capture
    // before anything), then the two killer moves of this ply, then quiet moves by how
    // often they caused cut-offs.
    void orderMoves(Move* list, int n, int ply) const {
        const auto& k = killers[static_cast<std::size_t>(ply)];
        for (int i = 0; i < n; ++i) {
            Move& m          = list[i];
            const int victim = m.kind == Kind::EnPassant ? 1 : absCode(sq[m.to]);
            if (victim != 0) {
                m.key = 1000000 + orderWorth[static_cast<std::size_t>(victim)] * 1000
                        - orderWorth[static_cast<std::size_t>(absCode(sq[m.from]))];
            } else if (m.from == k[0].from && m.to == k[0].to) {
                m.key = 900000;
            } else if (m.from == k[1].from && m.to == k[1].to) {
                m.key = 899999;
            } else {
                m.key = historyScore[m.from][m.to];
                if (m.kind == Kind::Castling) {
                    m.key += 1000;
                }
            }
        }
    }

    void noteCutoff(const Move& m, int ply, int depth) {
        if (m.to >= SquareCount || absCode(sq[m.to]) != 0 || m.kind == Kind::EnPassant) {
            return;
        }
        auto& k = killers[static_cast<std::size_t>(ply)];
        if (!(k[0].from == m.from && k[0].to == m.to)) {
            k[1] = k[0];
            k[0] = m;
        }
        std::int32_t& h = historyScore[m.from][m.to];
        h               = std::min<std::int32_t>(h + depth * depth, 800000);
    }

    // Picks the best remaining move to the front of list[i..n).
    static void pickNext(Move* list, int i, int n) {
        int best = i;
        for (int j = i + 1; j < n; ++j) {
            if (list[j].key > list[best].key) {
                best = j;
            }
        }
        if (best != i) {
            std::swap(list[i], list[best]);
        }
    }

    std::uint64_t countLeaves(bool asWhite, int depth, int ply) {
        if (depth == 0) {
            return 1;
        }
        Move* list           = plyMoves[static_cast<std::size_t>(ply)].data();
        const int n          = generate(asWhite, list, ply);
        std::uint64_t leaves = 0;
        for (int i = 0; i < n; ++i) {
            make(list[i]);
            leaves += countLeaves(!asWhite, depth - 1, ply + 1);
            unmake();
        }
        return leaves;
    }

    // Whether some king of `side` stands on a square the other side attacks.
    bool kingAttacked(int side) const {
        for (Bits k = pieces[side][6]; k != 0; k &= k - 1) {
            if (attacked(std::countr_zero(k), 1 - side, true)) {
                return true;
            }
        }
        return false;
    }

    // The side to move is not in check and every move it has leaves a king capturable (or
    // it has none): cgEngine::_stalemated on the copy. Trial moves are not counted as nodes.
    bool stalemated(bool asWhite, const Move* list, int n) {
        const int us = asWhite ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            if (list[i].to >= SquareCount) {
                continue;
            }
            make(list[i]);
            const bool safe = !kingAttacked(us);
            unmake();
            --nodes;
            if (safe) {
                return false;
            }
        }
        return !kingAttacked(us);
    }

    // --- search -----------------------------------------------------------------------
    // The value cgEngine::_alfaBeta gives: make `node`, score the tree `depth` plies below
    // it, take `node` back. Cut-offs at alpha >= beta keep every full-window value exact.
    // `ply` counts from 0 at the root move, so node lies ply + 1 half-moves from the root.
    std::int32_t alphaBeta(const Move& node,
                           int depth,
                           std::int32_t alpha,
                           std::int32_t beta,
                           bool maximizing,
                           int ply) {
        make(node);
        const std::int8_t captured = history.back().captured;
        std::int32_t value;
        if (captured == 6 || captured == -6) {
            const std::int32_t win = cgEngine::KingCaptureScore - (ply + 1);
            value                  = captured < 0 ? win : -win;
        } else if (depth == 0) {
            value = evaluate();
        } else {
            Move* list  = plyMoves[static_cast<std::size_t>(ply)].data();
            const int n = generate(maximizing, list, ply);
            if (stalemated(maximizing, list, n)) {
                unmake();
                return 0;
            }
            value = maximizing ? cgEngine::MinScore : cgEngine::MaxScore;
            for (int i = 0; i < n; ++i) {
                pickNext(list, i, n);
                const Move child = list[i];
                const std::int32_t v =
                    alphaBeta(child, depth - 1, alpha, beta, !maximizing, ply + 1);
                if (maximizing) {
                    value = std::max(value, v);
                    alpha = std::max(alpha, value);
                } else {
                    value = std::min(value, v);
                    beta  = std::min(beta, value);
                }
                if (alpha >= beta) {
                    noteCutoff(child, ply, depth);
                    break;
                }
                if (stopped) {
                    break;  // the value is meaningless now: the whole search unwinds
                }
            }
        }
        unmake();
        return value;
    }
};

// The copy keeps pieces in bitboards by kind, so it takes only boards whose every code is
// a piece code; the plain search serves anything else.
bool cgFastSearch::supports(const cgBoard& board) {
    return board.boardWidth == 8 && board.boardHeight == 8 && board.squares.size() == 64
           && board.illegalCellIndex == NoSquare
           && std::all_of(board.squares.begin(), board.squares.end(),
                          [](std::int8_t code) { return code >= -6 && code <= 6; });
}

cgFastSearch::cgFastSearch(const cgBoard& board) : _state(std::make_unique<State>(board)) {
    _state->pausePoint = &pausePoint;
    _state->stop       = &stop;
}

bool cgFastSearch::stopped() const {
    return _state->stopped;
}

cgFastSearch::~cgFastSearch() = default;

std::int32_t cgFastSearch::scoreRootMove(const cgSimpleMove& m, int depth, bool maximizing) {
    State& s = *_state;
    if (s.plyMoves.size() < static_cast<std::size_t>(depth) + 1) {
        s.plyMoves.resize(static_cast<std::size_t>(depth) + 1);
        s.killers.resize(static_cast<std::size_t>(depth) + 1);
    }
    Move root;
    root.from = m.from;
    root.to   = m.from < SquareCount ? m.to : NoSquare;  // a record off the board: null move
    if (m.isCastling()) {
        root.kind     = Kind::Castling;
        root.second   = m.secondFrom;
        root.secondTo = m.secondTo;
    } else if (m.isEnPassant()) {
        root.kind   = Kind::EnPassant;
        root.second = m.attackingSquare;
    }
    const std::uint64_t before = s.nodes;
    const std::int32_t score =
        s.alphaBeta(root, depth, cgEngine::MinScore, cgEngine::MaxScore, maximizing, 0);
    nodes += s.nodes - before;
    return score;
}

namespace {

cgSimpleMove toRecord(const Move& m) {
    switch (m.kind) {
    case Kind::Castling:
        return cgCastlingMove(m.from, m.to, 30, m.second, m.secondTo);
    case Kind::EnPassant:
        return cgEnPassantMove(m.from, m.to, 127, m.second);
    case Kind::Simple:
        break;
    }
    return cgSimpleMove(m.from, m.to, 0);
}

}  // namespace

std::vector<cgSimpleMove> cgFastSearch::generatedMoves(bool asWhite) {
    State& s = *_state;
    s.plyMoves.resize(std::max<std::size_t>(s.plyMoves.size(), 1));
    s.killers.resize(std::max<std::size_t>(s.killers.size(), 1));
    Move* list  = s.plyMoves[0].data();
    const int n = s.generate(asWhite, list, 0);
    std::vector<cgSimpleMove> result;
    for (int i = 0; i < n; ++i) {
        result.push_back(toRecord(list[i]));
    }
    return result;
}

std::int32_t cgFastSearch::evaluate() const {
    return _state->evaluate();
}

std::uint64_t cgFastSearch::countLeaves(bool asWhite, int depth) {
    State& s = *_state;
    if (s.plyMoves.size() < static_cast<std::size_t>(depth) + 1) {
        s.plyMoves.resize(static_cast<std::size_t>(depth) + 1);
        s.killers.resize(static_cast<std::size_t>(depth) + 1);
    }
    return s.countLeaves(asWhite, depth, 0);
}
