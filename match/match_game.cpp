/*
 * Plays one game between two engines and records it. playGame replays the opening on its own
 * GamePosition, brings both engines to readiness, then loops: it builds a go command from the
 * mover's time control, waits for the answer, checks the move against the position and stores its
 * text. That position decides legality and the end of the game by rule; the engines are merely
 * asked for moves. Each way out fills result, termination and reason first, through finish, draw
 * or directly, and clock[side] carries the remaining time from one turn to the next.
 */
#include "match/match_game.h"

#include "match/game_position.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string_view>

namespace korvane::match {

namespace {

using std::chrono::milliseconds;

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y.%m.%d", &parts);
    return text;
}

// Makes sure an engine is running and ready for a new game; false with its failure set.
bool ready(UciEngine& engine, const ArbiterSettings& settings) {
    // An engine still running from an earlier game is kept. The limit is given to startUp and to
    // newGame separately, so the two together may take twice as long.
    if (!engine.running() && !engine.startUp(settings.startupLimit)) {
        return false;
    }
    return engine.newGame(settings.startupLimit);
}

void finish(GameRecord& record,
            bool whiteLoses,
            const std::string& termination,
            const std::string& reason) {
    record.result      = whiteLoses ? "0-1" : "1-0";
    record.termination = termination;
    record.reason      = reason;
}

void draw(GameRecord& record, const std::string& reason) {
    record.result      = "1/2-1/2";
    record.termination = "normal";
    record.reason      = reason;
}

// Ends the game when the position itself decides it; false while play goes on.
bool decided(const GamePosition& position, GameRecord& record) {
    switch (position.state()) {
    case PositionState::Playing:
        return false;
    case PositionState::Checkmate:
        // The side to move is the one that is mated, so it is the loser.
        finish(record, position.whiteToMove(), "normal",
               position.whiteToMove() ? "Black mates" : "White mates");
        return true;
    case PositionState::Stalemate:
        draw(record, "Draw by stalemate");
        return true;
    case PositionState::ThreefoldRepetition:
        draw(record, "Draw by threefold repetition");
        return true;
    case PositionState::FiftyMoves:
        draw(record, "Draw by the fifty-move rule");
        return true;
    case PositionState::InsufficientMaterial:
        draw(record, "Draw by insufficient material");
        return true;
    }
    return false;
}

}  // namespace

GameRecord playGame(UciEngine& white,
                    UciEngine& black,
                    const std::vector<std::string>& opening,
                    const ArbiterSettings& settings) {
    GameRecord record;
    record.white        = white.engineSpec().name.empty() ? white.name() : white.engineSpec().name;
    record.black        = black.engineSpec().name.empty() ? black.name() : black.engineSpec().name;
    record.whiteControl = white.engineSpec().control.pgn();
    record.blackControl = black.engineSpec().control.pgn();
    record.date         = today();

    GamePosition position;
    for (const auto& move : opening) {
        // san describes a move from the position before it, so it has to be asked before play; the
        // text is dropped if the move turns out illegal.
        const auto text = position.san(move);
        if (!position.play(move)) {
            // An illegal opening move ends the opening, and the game goes on from the position
            // reached so far.
            break;
        }
        record.san.push_back(text);
        record.coordinates.push_back(move);
    }
    record.openingPlies = static_cast<int>(record.coordinates.size());
    // An opening may already end the game, in which case no engine is started.
    if (decided(position, record)) {
        return record;
    }

    const std::array<UciEngine*, 2> engines{&white, &black};
    const std::array<const char*, 2> sides{"White", "Black"};
    for (int side = 0; side < 2; ++side) {
        if (!ready(*engines[side], settings)) {
            // The failure text is read before stop is called. White is tried first, so if neither
            // engine can start, White gets the loss.
            finish(record, side == 0, "abandoned",
                   std::string(sides[side]) + " " + engines[side]->failure());
            engines[side]->stop();
            return record;
        }
    }

    // Milliseconds left for White and Black; the value is used just for a side whose control is
    // Clock.
    std::array<long long, 2> clock{white.engineSpec().control.baseMs,
                                   black.engineSpec().control.baseMs};
    for (;;) {
        const int side        = position.whiteToMove() ? 0 : 1;
        UciEngine& engine     = *engines[side];
        const auto& control   = engine.engineSpec().control;
        const std::string who = sides[side];
        std::string go;
        milliseconds limit{0};
        switch (control.kind) {
        case TimeControl::Kind::Depth:
            go    = "go depth " + std::to_string(control.depth);
            limit = settings.depthLimit;
            break;
        case TimeControl::Kind::MoveTime:
            go    = "go movetime " + std::to_string(control.moveTimeMs);
            limit = milliseconds(control.moveTimeMs) + settings.margin;
            break;
        case TimeControl::Kind::Clock: {
            // An opponent without a clock is shown the same time as the side to move.
            const auto& other       = engines[1 - side]->engineSpec().control;
            const bool otherClocked = other.kind == TimeControl::Kind::Clock;
            // If White has 60000 ms and Black plays to a fixed depth, White is sent 60000 as both
            // wtime and btime.
            const long long whiteMs = side == 0 || !otherClocked ? clock[side] : clock[0];
            const long long blackMs = side == 1 || !otherClocked ? clock[side] : clock[1];
            const int whiteInc =
                side == 0 || !otherClocked ? control.incrementMs : other.incrementMs;
            const int blackInc =
                side == 1 || !otherClocked ? control.incrementMs : other.incrementMs;
            go = "go wtime " + std::to_string(whiteMs) + " btime " + std::to_string(blackMs)
                 + " winc " + std::to_string(whiteInc) + " binc " + std::to_string(blackInc);
            limit = milliseconds(clock[side]) + settings.margin;
            break;
        }
        }

        const auto answer = engine.think(position.moves(), go, limit);
        if (answer.status == UciEngine::Answer::Status::Crashed) {
            finish(record, side == 0, "abandoned", who + " engine crashed (" + answer.detail + ")");
            return record;
        }
        if (answer.status == UciEngine::Answer::Status::TimedOut) {
            // side == 1 names the opponent: when Black overruns, the question is whether White
            // could mate. Overrunning a move time or depth limit loses whatever the opponent has
            // left.
            if (control.kind == TimeControl::Kind::Clock && position.cannotMate(side == 1)) {
                record.result      = "1/2-1/2";
                record.termination = "time forfeit";
                record.reason      = who + " lost on time, but the other side cannot mate";
            } else {
                const std::string what = control.kind == TimeControl::Kind::Clock
                                             ? " lost on time ("
                                             : " engine did not move in time (";
                finish(record, side == 0, "time forfeit", who + what + answer.detail + ")");
            }
            engine.stop();
            return record;
        }
        std::string move = answer.move;
        // san compares the text exactly, so capitals such as E7E8Q are lowered here before the
        // lookup.
        for (char& c : move) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        if (settings.queenPromotionsOnly && move.size() == 5
            && std::string_view("nbr").find(move[4]) != std::string_view::npos) {
            // The move is not yet recorded, so san.size() is the index it will have. The note
            // keeps the letter as sent, so it is written before the change.
            record.notes.push_back({record.san.size(), "sent " + move + ", played as a queen"});
            move[4] = 'q';
        }
        const auto text = position.san(move);
        if (text.empty() || !position.play(move)) {
            // The reason shows the engine's text from the answer, not the lowered or changed copy.
            const auto shown = answer.move.empty() ? std::string("an empty bestmove")
                                                   : "an illegal move: " + answer.move;
            finish(record, side == 0, "rules infraction", who + " engine sent " + shown);
            engine.stop();
            return record;
        }
        record.san.push_back(text);
        record.coordinates.push_back(move);
        if (control.kind == TimeControl::Kind::Clock) {
            // The margin lets an answer come a little late, so the clock stops at 0 before the
            // increment: 1000 ms left, 1200 used and 2000 added leaves 2000.
            clock[side] = std::max(0LL, clock[side] - answer.elapsed.count()) + control.incrementMs;
        }
        if (decided(position, record)) {
            return record;
        }
    }
}

}  // namespace korvane::match
