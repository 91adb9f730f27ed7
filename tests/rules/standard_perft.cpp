/*
 * Generates, tests and plays chess moves on a 64-square array and counts the leaves of the legal
 * move tree. Piece codes are signed, white positive and black negative, and multiplying by the
 * mover's sign lets one set of tests serve both colours. pseudoMoves proposes moves that may leave
 * the king attacked; legalMoves plays each with after and keeps those whose king passes attacked.
 * play and standardPerft both start from legalMoves, so they agree on what is legal. Positions are
 * copied, not undone, so no state is shared between branches.
 */
#include "tests/rules/standard_perft.h"

#include <cstdlib>
#include <string>

namespace {

int fileOf(int sq) {
    return sq % 8;
}
// Row 0 is rank 8 and row 7 is rank 1, so white pawns move towards smaller indices.
int rankRow(int sq) {
    return sq / 8;
}
bool onBoard(int file, int row) {
    return file >= 0 && file < 8 && row >= 0 && row < 8;
}
int squareAt(int file, int row) {
    return row * 8 + file;
}

// The two flags tell after() that a square besides from and to must change.
struct Move {
    int from, to;
    bool castle = false, enPassant = false;
    int promote = 5;  // the piece a pawn reaching the last rank becomes
};

// Reads the piece on its origin square, so p must be the position before the move. No colour test
// is needed, since a pawn can reach only the last row ahead of it.
bool promotes(const StandardPosition& p, const Move& m) {
    return std::abs(p.squares[m.from]) == 1 && (m.to < 8 || m.to >= 56);
}

// Whether `sq` is attacked by the side given (true = white).
bool attacked(const StandardPosition& p, int sq, bool byWhite) {
    const int sign = byWhite ? 1 : -1;
    const int f = fileOf(sq), r = rankRow(sq);
    // Pawns: a white pawn attacks towards lower rows.
    int pawnRow = byWhite ? r + 1 : r - 1;
    // For e4 (square 36, row 4) white attackers stand on row 5: d3 (43) and f3 (45). onBoard must
    // come first, or a file of -1 would index a square at the end of the neighbouring row.
    for (int df : {-1, 1}) {
        if (onBoard(f + df, pawnRow) && p.squares[squareAt(f + df, pawnRow)] == sign) {
            return true;
        }
    }
    static const int knight[8][2] = {{1, 2},  {2, 1},  {-1, 2},  {-2, 1},
                                     {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
    for (auto& d : knight) {
        if (onBoard(f + d[0], r + d[1]) && p.squares[squareAt(f + d[0], r + d[1])] == 3 * sign) {
            return true;
        }
    }
    for (int df = -1; df <= 1; ++df) {
        for (int dr = -1; dr <= 1; ++dr) {
            if ((df || dr) && onBoard(f + df, r + dr)
                && p.squares[squareAt(f + df, r + dr)] == 6 * sign) {
                return true;
            }
        }
    }
    // The four straight directions come first; the i < 4 test below depends on that order.
    static const int lines[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                    {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int i = 0; i < 8; ++i) {
        int x = f + lines[i][0], y = r + lines[i][1];
        while (onBoard(x, y)) {
            int code = p.squares[squareAt(x, y)] * sign;
            if (code != 0) {
                bool straight = i < 4;
                if (code == 5 || (straight && code == 2) || (!straight && code == 4)) {
                    return true;
                }
                // The first piece met ends the ray, whichever side owns it, because it shields
                // whatever stands behind.
                break;
            }
            x += lines[i][0];
            y += lines[i][1];
        }
    }
    return false;
}

// Appends to out without clearing it. A move into check is still listed here; legalMoves filters
// it.
void pseudoMoves(const StandardPosition& p, std::vector<Move>& out) {
    const int sign = p.whiteToMove ? 1 : -1;
    for (int sq = 0; sq < 64; ++sq) {
        int code = p.squares[sq] * sign;
        if (code <= 0) {
            continue;
        }
        const int f = fileOf(sq), r = rankRow(sq);
        auto target = [&](int x, int y) -> int {  // 0 empty, 1 enemy, 2 own or off board
            if (!onBoard(x, y)) {
                return 2;
            }
            int t = p.squares[squareAt(x, y)] * sign;
            return t == 0 ? 0 : (t < 0 ? 1 : 2);
        };
        if (code == 1) {
            int forward = p.whiteToMove ? -1 : 1;
            // The double step is nested here because it needs both squares empty, the one passed
            // over as well as the landing square.
            if (target(f, r + forward) == 0) {
                out.push_back({sq, squareAt(f, r + forward)});
                int startRow = p.whiteToMove ? 6 : 1;
                if (r == startRow && target(f, r + 2 * forward) == 0) {
                    out.push_back({sq, squareAt(f, r + 2 * forward)});
                }
            }
            for (int df : {-1, 1}) {
                if (!onBoard(f + df, r + forward)) {
                    continue;
                }
                int to = squareAt(f + df, r + forward);
                if (target(f + df, r + forward) == 1) {
                    // An en passant target square is empty, so it fails the enemy test and is
                    // matched by index instead. With no target p.enPassant is -1, which equals no
                    // square.
                    out.push_back({sq, to});
                } else if (to == p.enPassant) {
                    out.push_back({sq, to, false, true});
                }
            }
        } else if (code == 3 || code == 6) {
            static const int knight[8][2] = {{1, 2},  {2, 1},  {-1, 2},  {-2, 1},
                                             {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
            static const int king[8][2]   = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                             {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
            for (auto& d : code == 3 ? knight : king) {
                if (target(f + d[0], r + d[1]) < 2) {
                    out.push_back({sq, squareAt(f + d[0], r + d[1])});
                }
            }
        } else {
            static const int lines[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                            {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
            // Bishops (4) take directions 4 to 7, rooks (2) take 0 to 3, and queens (5) take all
            // eight.
            int first = code == 4 ? 4 : 0, last = code == 2 ? 4 : 8;
            for (int i = first; i < last; ++i) {
                int x = f + lines[i][0], y = r + lines[i][1];
                while (target(x, y) < 2) {
                    out.push_back({sq, squareAt(x, y)});
                    // A capture is recorded before the ray stops; an own piece or the edge stops
                    // it without a move.
                    if (target(x, y) == 1) {
                        break;
                    }
                    x += lines[i][0];
                    y += lines[i][1];
                }
            }
        }
    }
    // Castling: rights kept, squares between king and rook empty, and the king neither in
    // check nor crossing or landing on an attacked square.
    const bool white = p.whiteToMove;
    // Squares 60 and 4 are e1 and e8.
    const int kingSq = white ? 60 : 4;
    if (p.squares[kingSq] == 6 * sign && !attacked(p, kingSq, !white)) {
        int rights = white ? 0 : 2;
        if (p.castle[rights] && p.squares[kingSq + 3] == 2 * sign && !p.squares[kingSq + 1]
            && !p.squares[kingSq + 2] && !attacked(p, kingSq + 1, !white)
            && !attacked(p, kingSq + 2, !white)) {
            out.push_back({kingSq, kingSq + 2, true});
        }
        // The square next to the rook (b1 or b8) must be empty but may be attacked, since the king
        // never crosses it.
        if (p.castle[rights + 1] && p.squares[kingSq - 4] == 2 * sign && !p.squares[kingSq - 1]
            && !p.squares[kingSq - 2] && !p.squares[kingSq - 3] && !attacked(p, kingSq - 1, !white)
            && !attacked(p, kingSq - 2, !white)) {
            out.push_back({kingSq, kingSq - 2, true});
        }
    }
}

// Expects a move generated for p and does not check it. The copy carries over the castling rights
// and allPromotions.
StandardPosition after(const StandardPosition& p, const Move& m) {
    StandardPosition n = p;
    std::int8_t piece  = n.squares[m.from];
    n.squares[m.to]    = piece;
    n.squares[m.from]  = 0;
    if (m.enPassant) {
        // The captured pawn stands beside the origin, not on the target: white e5 (28) takes on d6
        // (19) and clears d5 (19 + 8 = 27).
        n.squares[m.to + (p.whiteToMove ? 8 : -8)] = 0;
    }
    if (m.castle) {
        // White short castling moves the rook from 63 to 61, long castling from 56 to 59.
        bool kingSide       = m.to > m.from;
        int rookFrom        = kingSide ? m.from + 3 : m.from - 4,
            rookTo          = kingSide ? m.from + 1 : m.from - 1;
        n.squares[rookTo]   = n.squares[rookFrom];
        n.squares[rookFrom] = 0;
    }
    if (piece == 1 && m.to < 8) {
        n.squares[m.to] = static_cast<std::int8_t>(m.promote);
    }
    if (piece == -1 && m.to >= 56) {
        n.squares[m.to] = static_cast<std::int8_t>(-m.promote);
    }
    // A double step spans 16 indices, so the mean is the square passed over: d7 (11) to d5 (27)
    // gives d6 (19). Any other move resets it to -1.
    n.enPassant =
        (std::abs(piece) == 1 && std::abs(m.to - m.from) == 16) ? (m.to + m.from) / 2 : -1;
    // A right ends when the king moves, or when anything leaves or lands on the rook's square.
    auto touch = [&](int sq) {
        if (sq == 60)
            n.castle[0] = n.castle[1] = false;
        if (sq == 4)
            n.castle[2] = n.castle[3] = false;
        if (sq == 63)
            n.castle[0] = false;
        if (sq == 56)
            n.castle[1] = false;
        if (sq == 7)
            n.castle[2] = false;
        if (sq == 0)
            n.castle[3] = false;
    };
    // Both ends count: a rook going from h1 to h8 ends white's short right and black's too.
    touch(m.from);
    touch(m.to);
    n.whiteToMove = !p.whiteToMove;
    return n;
}

void legalMoves(const StandardPosition& p, std::vector<Move>& out) {
    std::vector<Move> pseudo;
    pseudoMoves(p, pseudo);
    out.clear();
    for (const Move& m : pseudo) {
        StandardPosition n = after(p, m);
        int king           = -1;
        for (int sq = 0; sq < 64; ++sq) {
            if (n.squares[sq] == (p.whiteToMove ? 6 : -6)) {
                king = sq;
            }
        }
        // n has the opponent to move, so n.whiteToMove names the attacking side. Without a king on
        // the board every pseudo-move is kept.
        if (king < 0 || !attacked(n, king, n.whiteToMove)) {
            out.push_back(m);
            // The other pieces need no king test of their own: whichever piece appears, it blocks
            // the same square.
            if (p.allPromotions && promotes(p, m)) {
                for (int piece : {2, 3, 4}) {
                    Move under    = m;
                    under.promote = piece;
                    out.push_back(under);
                }
            }
        }
    }
}

// Square 52 gives file 4 and row 6, so 'e' and '8' - 6 = '2': "e2".
std::string name(int sq) {
    return std::string{static_cast<char>('a' + fileOf(sq)), static_cast<char>('8' - rankRow(sq))};
}

}  // namespace

StandardPosition StandardPosition::start() {
    StandardPosition p;
    // Rook 2, knight 3, bishop 4, queen 5, king 6, from file a to file h.
    const std::int8_t back[8] = {2, 3, 4, 5, 6, 4, 3, 2};
    for (int f = 0; f < 8; ++f) {
        p.squares[f]      = static_cast<std::int8_t>(-back[f]);
        p.squares[8 + f]  = -1;
        p.squares[48 + f] = 1;
        p.squares[56 + f] = back[f];
    }
    p.castle[0] = p.castle[1] = p.castle[2] = p.castle[3] = true;
    return p;
}

bool StandardPosition::play(std::string_view text) {
    std::vector<Move> moves;
    legalMoves(*this, moves);
    for (const Move& m : moves) {
        std::string coordinate = name(m.from) + name(m.to);
        if (promotes(*this, m)) {
            // Promotion codes 2 to 5 pick 'r', 'n', 'b', 'q' at indices 1 to 4; the leading space
            // is never reached.
            coordinate += " rnbq"[m.promote - 1];
        }
        if (text == coordinate
            || (promotes(*this, m) && m.promote == 5 && std::string(text) + "q" == coordinate)) {
            *this = after(*this, m);
            // Must return at once: the remaining moves belong to the position just replaced. When
            // nothing matches, the position stays unchanged.
            return true;
        }
    }
    return false;
}

// Depth must not be negative, as the countdown stops at 0 or 1.
std::uint64_t standardPerft(const StandardPosition& position, int depth) {
    if (depth == 0) {
        return 1;
    }
    std::vector<Move> moves;
    legalMoves(position, moves);
    // The legal moves are themselves the leaves here, so counting them saves playing each one. A
    // mated or stalemated side contributes 0.
    if (depth == 1) {
        return moves.size();
    }
    std::uint64_t total = 0;
    for (const Move& m : moves) {
        total += standardPerft(after(position, m), depth - 1);
    }
    return total;
}
