/*
 * Exercises the board without the search: reading and printing FEN, move generation, make and
 * take-back, the hash, move text and the test for positions no game can reach. Tests parse a text
 * into a MailboxBoard and, where moves matter, generate them and play them with Make. Generation
 * is pseudo-legal, so legality is whatever Make returns, and a successful Make is undone by
 * TakeBack before the next candidate is tried. Squares count row by row from a8 = 0 to h1 = 63,
 * which explains raw numbers such as 44 for e3.
 */
#include "second_engine/mailbox_board.h"
#include "second_engine/perft.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Vantor::Chess::Engine;

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Returns a copy of the current ply's slice of moveList, so a caller can loop over it with Make
// and TakeBack without depending on the board's own list, whose bounds follow the ply.
std::vector<ValuedMove> generated(MailboxBoard& board) {
    board.GeneratePlyMoves();
    return {board.moveList.begin() + board.plyBegin(), board.moveList.begin() + board.plyEnd()};
}

TEST(MailboxFen, StartPositionReadsAllFields) {
    MailboxBoard board;
    board.ParseFEN(START);
    EXPECT_EQ(board.side, LIGHT);
    EXPECT_EQ(board.xside, DARK);
    // Each castling right is one bit, and 15 is all four together.
    EXPECT_EQ(board.castle, 15);
    EXPECT_EQ(board.ep, -1);
    EXPECT_EQ(board.fifty, 0);
    EXPECT_EQ(board.moves, 1);
    EXPECT_EQ(board.piece[E1], KING);
    EXPECT_EQ(board.color[E1], LIGHT);
    EXPECT_EQ(board.piece[D8], QUEEN);
    EXPECT_EQ(board.color[D8], DARK);
    EXPECT_EQ(board.ToFEN(), START);

    // 20 moves plus the two castling moves, which Make refuses.
    const auto moves = generated(board);
    EXPECT_EQ(moves.size(), 22U);
    int legal = 0;
    for (const auto& m : moves) {
        // A refused Make leaves nothing to undo, so TakeBack runs only after a success.
        if (board.Make(m.move)) {
            ++legal;
            board.TakeBack();
        }
    }
    EXPECT_EQ(legal, 20);
}

TEST(MailboxFen, EnPassantSquareIsReadWhereACaptureCouldUseIt) {
    MailboxBoard board;
    board.ParseFEN("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    // e3 lies in row 5 from the top and column 4, so 5 * 8 + 4 = 44.
    EXPECT_EQ(board.ep, 44);
    board.ParseFEN("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_EQ(board.ep, -1);
    // No pawn in front of the named square, wrong rank for the side, or off the board.
    for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e3 0 1",
                            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e3 0 1",
                            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq z9 0 1",
                            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e 0 1"}) {
        board.ParseFEN(fen);
        EXPECT_EQ(board.ep, -1) << fen;
    }
}

// Outside text of every malformed kind leaves a board that generation, make and search
// can use, and every array index stays in bounds (run under the sanitizers).
TEST(MailboxFen, MalformedTextLeavesAUsableBoard) {
    // Far more pieces than the 64 squares can take.
    const std::string longText(100000, 'Q');
    const std::vector<std::string> texts = {
        "",
        " ",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRRRRRRRRRRRRRR/pppppppp/8 w",
        "99999999/8/8/8/8/8/8/8 w - - 0 1",
        "xyz!@#/8/8 w KQkq - abc def",
        "8/8/8/8/8/8/8/8 w KQkq - 0 1",
        "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/8/k6K w - - 0 1",
        "PPPPPPPP/8/8/8/8/8/8/pppppppp w - - 0 1",
        "k7/8/8/8/8/8/8/R3K2R w KQkq - 99999999999999999999 -5",
        "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1",
        longText,
    };
    for (const auto& text : texts) {
        // A fresh board for each text, so that no result depends on state left by the text before
        // it.
        MailboxBoard board;
        board.ParseFEN(text);
        // Fields such as "abc", "-5" or a number too long for an int must still end in range: at
        // least 0 for the halfmove count and at least 1 for the move number.
        EXPECT_GE(board.fifty, 0);
        EXPECT_GE(board.moves, 1);
        (void)perft(board, 2);
        // The walk pairs each successful Make with a TakeBack, so ply is back at 0, even on boards
        // without kings.
        EXPECT_EQ(board.ply, 0) << text.substr(0, 60);
    }
}

// Fields may be parted by tabs as well as spaces, the placement field included.
TEST(MailboxFen, TabsPartFieldsLikeSpaces) {
    MailboxBoard board;
    board.ParseFEN("r3k3/8/8/8/8/8/8/4K2R\tb\tKq\t-\t7\t30");
    EXPECT_EQ(board.side, DARK);
    // The letter K gives bit 1 and the letter q gives bit 8.
    EXPECT_EQ(board.castle, 1 | 8);
    EXPECT_EQ(board.fifty, 7);
    EXPECT_EQ(board.moves, 30);
    EXPECT_EQ(board.ToFEN(), "r3k3/8/8/8/8/8/8/4K2R b Kq - 7 30");
}

TEST(MailboxFen, MissingSideLetterKeepsThePreviousSide) {
    MailboxBoard board;
    board.ParseFEN("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    // This text ends after the placement, so DARK can only come from the first parse.
    // checkFenInput relies on the same rule when it copies the engine's side to its own board
    // before parsing.
    board.ParseFEN("4k3/8/8/8/8/8/8/4K3");
    EXPECT_EQ(board.side, DARK);
    EXPECT_EQ(board.xside, LIGHT);
}

TEST(MailboxMoves, PromotionAddsFourMovesInKindOrder) {
    MailboxBoard board;
    board.ParseFEN("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    std::vector<ValuedMove> promotions;
    for (const auto& m : generated(board)) {
        // The white king's moves are generated too; only those of the pawn count here.
        if (m.move.from == A7) {
            promotions.push_back(m);
        }
    }
    ASSERT_EQ(promotions.size(), 4U);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(promotions[i].move.to, A8);
        EXPECT_EQ(promotions[i].move.promote, i + 1);
        // 48 is 16, the flag a plain pawn push carries, plus 32 for the promotion.
        EXPECT_EQ(promotions[i].move.bits, 48);
        // Scores run from 1000010 to 1000040, so the queen, kind 4, ranks highest.
        EXPECT_EQ(promotions[i].score, 1000010 + 10 * i);
    }
}

TEST(MailboxMoves, CapturesScoreByVictimAndQuietMovesByHistory) {
    MailboxBoard board;
    board.ParseFEN("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    // Plants a recognisable value, so that the quiet move's score can be traced to its from-to
    // entry in the history table.
    board.heuristicHistory[E4][E5] = 77;
    bool sawCapture = false, sawQuiet = false;
    for (const auto& m : generated(board)) {
        if (m.move.from == E4 && m.move.to == D5) {
            // A pawn taking a queen scores 1000000 + 40. The base of a million keeps captures
            // ahead of quiet moves as long as history values stay below it.
            EXPECT_EQ(m.score, 1000040);
            // 17 is the pawn flag 16 plus 1 for a capture; the quiet push below has 16 alone.
            EXPECT_EQ(m.move.bits, 17);
            sawCapture = true;
        }
        if (m.move.from == E4 && m.move.to == E5) {
            EXPECT_EQ(m.score, 77);
            EXPECT_EQ(m.move.bits, 16);
            sawQuiet = true;
        }
    }
    EXPECT_TRUE(sawCapture);
    EXPECT_TRUE(sawQuiet);
}

// Generation goes by the castling right alone, so the move appears even with the rook or king
// missing. Make has to do the rest: pieces in place, empty squares between them, and no attack on
// the king's path.
TEST(MailboxMoves, CastlingIsGeneratedButRefusedWhenBlockedAttackedOrInCheck) {
    struct Case {
        const char* fen;
        bool allowed;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", true},
        {"4k3/8/8/8/8/8/8/4KB1R w K - 0 1", false},   // f1 occupied
        {"4k3/8/8/8/8/8/8/4K1NR w K - 0 1", false},   // g1 occupied
        {"4k3/8/8/8/8/8/5r2/4K2R w K - 0 1", false},  // f1 attacked... and the king too
        {"4k3/8/8/8/8/8/6r1/4K2R w K - 0 1", false},  // g1 attacked
        {"4k3/8/8/8/8/8/8/r3K2R w K - 0 1", false},   // king in check
        {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", false},     // no rook for the right
        {"4k3/8/8/8/8/8/8/5K1R w K - 0 1", false},    // no king on e1
    };
    for (const auto& c : cases) {
        MailboxBoard board;
        board.ParseFEN(c.fen);
        const auto moves = generated(board);
        const Move castle{E1, G1, 0, MOVE_CASTLE};
        bool found = false;
        for (const auto& m : moves) {
            // Move equality ignores the flags, so they are compared separately; otherwise an
            // ordinary e1-g1 move would pass as castling.
            found = found || (m.move == castle && m.move.bits == MOVE_CASTLE);
        }
        EXPECT_TRUE(found) << c.fen;
        // Taken before Make, so the last comparison covers both outcomes: a refused move that must
        // change nothing and an accepted one that TakeBack must undo.
        const std::string before = board.ToFEN();
        EXPECT_EQ(board.Make(castle), c.allowed) << c.fen;
        if (c.allowed) {
            EXPECT_EQ(board.piece[F1], ROOK);
            EXPECT_EQ(board.piece[G1], KING);
            board.TakeBack();
        }
        EXPECT_EQ(board.ToFEN(), before) << c.fen;
    }
}

// Random games of make and take-back restore every field and the hash exactly.
TEST(MailboxMoves, MakeAndTakeBackRestoreThePositionAndHash) {
    // The fixed seed makes a failing game repeatable.
    std::mt19937 rng(12345);
    for (const char* fen :
         {START, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
          "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"}) {
        for (int game = 0; game < 20; ++game) {
            MailboxBoard board;
            board.ParseFEN(fen);
            std::vector<std::string> fens;
            std::vector<int> hashes;
            for (int step = 0; step < 30; ++step) {
                board.GeneratePlyMoves();
                std::vector<Move> legal;
                // The bounds are read again on each pass, which works because TakeBack has already
                // returned to the ply this slice belongs to.
                for (int i = board.plyBegin(); i < board.plyEnd(); ++i) {
                    if (board.Make(board.moveList[i].move)) {
                        legal.push_back(board.moveList[i].move);
                        board.TakeBack();
                    }
                }
                if (legal.empty()) {
                    break;
                }
                // Recorded before the move is made, so the last entries always describe the
                // position the next TakeBack must restore.
                fens.push_back(board.ToFEN());
                hashes.push_back(board.GetHashCode());
                ASSERT_TRUE(board.Make(legal[rng() % legal.size()]));
            }
            // Takes the board by value: refreshOccupancy runs on a copy, and its result is
            // compared with what Make and TakeBack kept up to date, without repairing the board
            // under test.
            const auto occupancyInStep = [](MailboxBoard b) {
                const auto kept  = b.occupied;
                const auto kings = b.kings;
                b.refreshOccupancy();
                return kept == b.occupied && kings == b.kings;
            };
            EXPECT_TRUE(occupancyInStep(board));
            // Unwinds the whole game, so a field that is restored wrongly shows up at the ply
            // where it happened.
            while (!fens.empty()) {
                board.TakeBack();
                EXPECT_TRUE(occupancyInStep(board));
                EXPECT_EQ(board.ToFEN(), fens.back());
                EXPECT_EQ(board.GetHashCode(), hashes.back());
                fens.pop_back();
                hashes.pop_back();
            }
        }
    }
}

// White shuffles a rook between a1 and a2, Black the king between e8 and d8, each choosing its
// direction by where the piece stands. These moves stay legal for ever, so only the end of the
// stack can refuse one.
TEST(MailboxMoves, PlyStackRefusesMovesPastItsEnd) {
    MailboxBoard board;
    board.ParseFEN("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    int made = 0;
    for (int i = 0; i < MAX_PLY + 5; ++i) {
        const bool white = board.side == LIGHT;
        const Move shuffle =
            white ? Move{static_cast<std::uint8_t>(board.piece[A1] == ROOK ? A1 : A2),
                         static_cast<std::uint8_t>(board.piece[A1] == ROOK ? A2 : A1), 0, 0}
                  : Move{static_cast<std::uint8_t>(board.piece[E8] == KING ? E8 : D8),
                         static_cast<std::uint8_t>(board.piece[E8] == KING ? D8 : E8), 0, 0};
        // A refusal leaves the side to move unchanged, so the five attempts past the end repeat
        // the same move and are refused again.
        if (board.Make(shuffle)) {
            ++made;
        }
    }
    EXPECT_EQ(made, MAX_PLY);
    EXPECT_EQ(board.ply, MAX_PLY);
}

TEST(MailboxHash, DependsOnSideCastlingAndEnPassant) {
    MailboxBoard a, b;
    a.ParseFEN(START);
    b.ParseFEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());
    // Only White's queen-side right differs from the start position.
    b.ParseFEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kkq - 0 1");
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());
    a.ParseFEN("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    b.ParseFEN("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());
    // The counters are not part of the position.
    b.ParseFEN("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 7 40");
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    // The hash is a signed int and serves as the book key, and book keys are positive.
    EXPECT_GE(a.GetHashCode(), 0);
}

TEST(MoveText, PrintsAndReadsCoordinateText) {
    EXPECT_EQ((Move{E7, E8, 4, 48}).ToString(), "e7e8q");
    EXPECT_EQ((Move{E2, E4, 0, 24}).ToString(), "e2e4");
    EXPECT_EQ(Move::Empty().ToString(), "");
    const Move parsed = Move::ParseRegularCAN("e2e4");
    // e2 is 6 * 8 + 4 = 52 and e4 is 4 * 8 + 4 = 36.
    EXPECT_EQ(parsed.from, 52);
    EXPECT_EQ(parsed.to, 36);
    // Only the two squares are read and the promotion letter is dropped. Since equality does
    // compare the promotion kind, this result would not equal a generated queen promotion.
    EXPECT_EQ(Move::ParseRegularCAN("e7e8q").promote, 0);
    EXPECT_TRUE(Move::ParseRegularCAN("e2e").isEmpty());
    EXPECT_TRUE(Move::ParseRegularCAN("").isEmpty());
    EXPECT_TRUE(Move::ParseRegularCAN("z9e4").isEmpty());
    // Equality ignores the flags.
    EXPECT_EQ((Move{E2, E4, 0, 24}), (Move{E2, E4, 0, 0}));
    EXPECT_FALSE((Move{E7, E8, 4, 0}) == (Move{E7, E8, 1, 0}));
}

}  // namespace

namespace {

// A crowded text of the kind a hostile sweep sends: more pieces than a side can have.
constexpr const char* CROWDED = "2Q22QKKppKpP/2KQ1qqqqPQPK/pqpkpkKpKpQk/KKqP1Q212kkQ/"
                                "k1qP2qpPqpKk/KPqQK22P2PK2/21kkp2QQqp1q/Pkqppkp22Qk1/"
                                "2pqP2ppq11qp b KQkq - 0 1";

// Several faults can hold at once but one is named, so the order of the checks matters. The empty
// board lacks both kings and reports White's; the text with 17 white pieces also has 15 extra
// queens for 8 missing pawns, yet reports the piece count. In the promotion case, two queens
// beside eight pawns make one promoted piece with no pawn gone.
TEST(MailboxFen, PositionsNoGameCanReachAreNamed) {
    struct Case {
        const char* fen;
        const char* reason;
    } cases[] = {
        {"8/8/8/8/8/8/8/8 w - - 0 1", "white has 0 kings, not one"},
        {"garbage", "white has 0 kings, not one"},
        {"4k3/8/8/8/8/8/8/K3K3 w - - 0 1", "white has 2 kings, not one"},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", "black has 0 kings, not one"},
        {"4k3/pppppppp/p7/8/8/8/8/4K3 b - - 0 1", "black has 9 pawns, more than 8"},
        {"QQQQk3/QQQQ4/QQQQ4/QQQQ4/8/8/8/4K3 w - - 0 1", "white has 17 pieces, more than 16"},
        {"4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1",
         "white has 1 promoted pieces but only 0 pawns gone"},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn stands on the first or last rank (a8)"},
        {"4k3/8/8/8/8/8/8/4K2p b - - 0 1", "a pawn stands on the first or last rank (h1)"},
        {"4k3/8/8/8/8/8/8/4K2r b - - 0 1", "white is in check with black to move"},
        {"4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1", "black is in check with white to move"},
        {CROWDED, "a pawn stands on the first or last rank (b1)"},
    };
    for (const Case& c : cases) {
        MailboxBoard board;
        board.ParseFEN(c.fen);
        EXPECT_EQ(board.unreachableReason(), c.reason) << c.fen;
    }
}

// The promotion cases sit exactly on the limit: nine queens are eight promoted pieces with eight
// pawns gone, and three each of knights, bishops and rooks are three promoted pieces with five
// pawns left.
TEST(MailboxFen, EveryReachablePositionIsAccepted) {
    for (const char* fen : {
             START,
             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
             "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
             "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
             "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
             // Promoted pieces up to the pawns gone: nine queens, or three of each.
             "QQQQk3/QQQQ4/Q7/8/8/8/8/4K3 b - - 0 60",
             "NNNB4/BBRRR3/Q7/8/8/8/PPPPP3/k3K3 w - - 0 60",
             // In check from the side that has just moved: the side to move is in check.
             "4k3/8/8/8/8/8/8/4K2r w - - 0 1",
         }) {
        MailboxBoard board;
        board.ParseFEN(fen);
        EXPECT_EQ(board.unreachableReason(), "") << fen;
    }
}

}  // namespace
