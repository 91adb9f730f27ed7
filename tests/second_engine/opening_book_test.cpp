/*
 * Checks the opening book in both its forms: the built-in tables read by OBookGet, and the map
 * filled from the records of the embedded resource. Both are keyed by the position hash and hold
 * moves packed as from * 256 + to. BookMove answers only at early move numbers and with legal
 * moves; when it has nothing, GetNextMove falls back to the search.
 */
#include "second_engine/chess_engine.h"
#include "second_engine/opening_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace Vantor::Chess::Engine;

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// OBookGet gives one move per call, so many calls with the same key collect the choices stored for
// it. The set stays empty when the key is unknown, because 0 means no move.
std::set<std::string> builtInMovesOf(const char* fen) {
    ChessEngine engine(false);
    engine.Initialize(fen);
    const int key = engine.GetHashCode();
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) {
        const int m = engine.builtInBook.OBookGet(key);
        if (m > 0) {
            // For example, 13348 splits into 52 and 36, which is e2e4.
            seen.insert(
                Move{static_cast<std::uint8_t>(m / 256), static_cast<std::uint8_t>(m % 256), 0, 0}
                    .ToString());
        }
    }
    return seen;
}

TEST(OpeningBook, StartPositionHoldsExactlyTheSevenFirstMoves) {
    const std::set<std::string> expected = {"g2g3", "c2c4", "d2d3", "d2d4", "e2e4", "f2f4", "g1f3"};
    EXPECT_EQ(builtInMovesOf(START), expected);
    ChessEngine engine(true);
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(expected.count(engine.GetNextMove(START, "", 1))) << i;
    }
}

TEST(OpeningBook, BuiltInKeysAscendAndArePositive) {
    OBookMem book;
    ASSERT_GT(book.ob_idx.size(), 600U);
    long long key = 0, previous = 0;
    std::size_t moves = 0;
    // The index holds pairs: the step from the previous key, then the number of moves for this
    // key. Keys are therefore running sums, added up in a long long so that the total cannot
    // overflow an int.
    for (std::size_t pair = 0; 2 * pair + 1 < book.ob_idx.size(); ++pair) {
        key += book.ob_idx[2 * pair];
        EXPECT_GT(key, previous);
        EXPECT_GE(book.ob_idx[2 * pair + 1], 1);
        EXPECT_LE(book.ob_idx[2 * pair + 1], 9);
        moves += static_cast<std::size_t>(book.ob_idx[2 * pair + 1]);
        previous = key;
    }
    EXPECT_EQ(moves, book.ob_moves.size());
    // Outside the keys, below the first, above the last and between two: no move.
    EXPECT_EQ(book.OBookGet(0), 0);
    EXPECT_EQ(book.OBookGet(-5), 0);
    EXPECT_EQ(book.OBookGet(book.ob_idx[0] - 1), 0);
    // Capped at the largest int, because OBookGet takes an int key.
    EXPECT_EQ(book.OBookGet(static_cast<int>(std::min<long long>(key + 1, 0x7fffffff))), 0);
    EXPECT_EQ(book.OBookGet(static_cast<int>(book.ob_idx[0] + book.ob_idx[2] / 2)), 0);
}

// MailboxBoard hashes these two texts differently, so finding one says nothing about the other.
TEST(OpeningBook, BothSpellingsOfAnUnusableEnPassantSquareFindTheBook) {
    EXPECT_FALSE(
        builtInMovesOf("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1").empty());
    EXPECT_FALSE(
        builtInMovesOf("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1").empty());
}

TEST(OpeningBook, SixthMoveAndLaterIsNeverAnsweredFromTheBook) {
    ChessEngine engine(true);
    // The move number is not part of the hash, so both texts here share one key and only the
    // counter decides.
    engine.Initialize("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 6");
    EXPECT_EQ(engine.BookMove(), "");
    engine.Initialize("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 5");
    EXPECT_NE(engine.BookMove(), "");
}

TEST(OpeningBook, ResourceHoldsTheSamePositionsAsTheBuiltInBook) {
    const auto bytes = findEmbeddedResource(BOOK_RESOURCE_NAME);
    ASSERT_EQ(bytes.size() % BOOK_RECORD_BYTES, 0U);
    const auto book = readBookRecords(bytes);
    OBookMem mem;
    // One map entry per key against two index numbers per key; below, one record per move.
    EXPECT_EQ(book.size() * 2, mem.ob_idx.size());
    EXPECT_EQ(bytes.size() / BOOK_RECORD_BYTES, mem.ob_moves.size());
    ChessEngine engine(true);
    engine.Initialize(START);
    ASSERT_TRUE(engine.book.count(engine.GetHashCode()));
    EXPECT_EQ(engine.book.at(engine.GetHashCode()).size(), 7U);
}

TEST(OpeningBook, ShortOrCutResourceLoadsOnlyWholeRecords) {
    const auto bytes = findEmbeddedResource(BOOK_RESOURCE_NAME);
    // The longest cut is 63 bytes, so the resource must hold at least that many.
    const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{5}, std::size_t{6}, std::size_t{6 * 10 + 3}}) {
        const auto book     = readBookRecords(std::span(copy.data(), length));
        std::size_t records = 0;
        for (const auto& [key, moves] : book) {
            records += moves.size();
        }
        // 63 bytes give 10 records with 3 bytes ignored; 5 bytes give none.
        EXPECT_EQ(records, length / 6) << length;
    }
    ChessEngine engine(false);
    engine.LoadOpeningBook({});
    EXPECT_TRUE(engine.book.empty());
    EXPECT_FALSE(
        engine.GetNextMove("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 6", "", 2)
            .empty());
    EXPECT_TRUE(findEmbeddedResource("no such resource").empty());
}

}  // namespace

namespace {

TEST(OpeningBook, ABookMoveThatIsIllegalHereIsNotAnswered) {
    ChessEngine engine(false);
    const char* fen = "4k3/8/8/8/8/8/4P3/R3K3 w Q - 0 3";
    engine.Initialize(fen);
    ASSERT_EQ(engine.BookMove(), "");
    // As if a colliding key named a move of another position: a1-a8 through nothing is
    // fine, e2-e5 is not a move at all.
    engine.bookLoaded                 = true;
    // 52 * 256 + 28 = 13340. The largest packed move, 63 * 256 + 63 = 16191, still fits 16 bits.
    engine.book[engine.GetHashCode()] = {static_cast<std::int16_t>(E2 * 256 + E5)};
    EXPECT_EQ(engine.BookMove(), "");
    engine.book[engine.GetHashCode()] = {static_cast<std::int16_t>(A1 * 256 + A8)};
    EXPECT_EQ(engine.BookMove(), "a1a8");
    EXPECT_EQ(engine.GetNextMove(fen, "", 1), "a1a8");
}

}  // namespace
