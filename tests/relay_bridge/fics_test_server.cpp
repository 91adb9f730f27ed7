/*
 * Acts as a small chess server on the loopback address, serving one client at a time from its own
 * thread. serve() cuts the input into lines and hands them to onLine(), which goes by the stage:
 * login, password or confirmation, then session commands. Answers are gathered in _pendingOut and
 * written by the next rounds of serve(). A client's move goes through play(), which sends the
 * board and lets the scripted opponent reply through play() again. The handlers take no lock
 * themselves: they rely on serve() holding _mutex, which also guards what the test's thread reads
 * and queues.
 */
#include "tests/relay_bridge/fics_test_server.h"

#include "notation/san.h"
#include "rules/board.h"
#include "rules/coordinate_move.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane::relaybridgetest {

namespace {

using Clock = std::chrono::steady_clock;

// Telnet command bytes and the echo option, used around the password prompt. The casts are there
// because values above 127 do not fit a signed char.
constexpr char IAC        = static_cast<char>(255);
constexpr char WILL       = static_cast<char>(251);
constexpr char WONT       = static_cast<char>(252);
constexpr char ECHO       = 1;
constexpr int GAME_NUMBER = 42;

// Changes ASCII letters alone, whatever the locale, and works on its own copy of the text.
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

struct FicsTestServer::Game {
    cgBoard board;
    bool clientWhite              = true;
    // Index of the next scripted move. It moves on even when the scripted text cannot be played
    // and another move takes its place.
    std::size_t script            = 0;
    int opponentMoves             = 0;
    int halfMoves                 = 0;  // since the last capture or pawn move
    // File 0 to 7 of a pawn that has just gone two squares, or -1 after other moves.
    int doublePushFile            = -1;
    std::string verbose           = "none";
    std::string pretty            = "none";
    // Both clocks change in play() alone, so a board line shows the time as it stood after the
    // last move.
    double whiteSeconds           = 0;
    double blackSeconds           = 0;
    Clock::time_point turnStarted = Clock::now();
    std::string white;
    std::string black;
};

// Port 0 takes a free port, which getsockname() then reports. If a step fails, the socket is
// closed, _listen is -1 and no thread is started.
FicsTestServer::FicsTestServer(ScriptedOpponent opponent, int port)
    : _opponent(std::move(opponent)) {
    _listen         = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set on the listening socket before listen(), so accepted connections inherit it. With little
    // room here, a client feels it soon when the server stops reading.
    const int small = 4096;
    const int yes   = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_port        = htons(static_cast<std::uint16_t>(port));
    address.sin_family      = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length        = sizeof address;
    if (::bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(_listen, 4) != 0
        || ::getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(_listen);
        _listen = -1;
        return;
    }
    // The thread starts last, when the socket and the port are settled.
    _port   = ntohs(address.sin_port);
    _thread = std::thread([this] { serve(); });
}

FicsTestServer::~FicsTestServer() {
    // serve() waits at most 10 ms in a poll, so it notices the flag soon. The sockets are closed
    // after the join because the thread still uses them until then.
    _stop = true;
    if (_thread.joinable()) {
        _thread.join();
    }
    if (_client >= 0) {
        ::close(_client);
    }
    if (_listen >= 0) {
        ::close(_listen);
    }
}

void FicsTestServer::addAccount(const std::string& name, const std::string& password) {
    std::lock_guard lock(_mutex);
    _accounts[name] = password;
}

// Queues the bytes exactly as given, with no carriage returns added, unlike out(). serve() writes
// them later, and holds them back while the server is silent.
void FicsTestServer::send(const std::string& bytes) {
    std::lock_guard lock(_mutex);
    _pendingOut += bytes;
}

void FicsTestServer::drop() {
    std::lock_guard lock(_mutex);
    // The exchange leaves -1 behind, so serve() finds that its descriptor is no longer the current
    // one and does not close it a second time.
    const int fd = _client.exchange(-1);
    if (fd >= 0) {
        ::close(fd);
    }
}

std::vector<std::string> FicsTestServer::received() {
    std::lock_guard lock(_mutex);
    // A copy made under the lock, since the server's thread goes on appending.
    return _received;
}

// Compares whole lines, after the carriage returns have been removed.
std::size_t FicsTestServer::countReceived(const std::string& line) {
    std::lock_guard lock(_mutex);
    std::size_t n = 0;
    for (const std::string& r : _received) {
        n += r == line ? 1 : 0;
    }
    return n;
}

// Empty before the first game ends and again while a later one is played, so a non-empty text
// means that the latest game is over.
std::string FicsTestServer::result() {
    std::lock_guard lock(_mutex);
    return _result;
}

// Turns a newline into newline plus carriage return, in that order. The caller must hold _mutex.
void FicsTestServer::out(const std::string& text) {
    for (char c : text) {
        _pendingOut += c;
        if (c == '\n') {
            _pendingOut += '\r';
        }
    }
}

void FicsTestServer::prompt() {
    // No newline follows, so the next text would continue on the prompt's line; that is why most
    // answers begin with a newline.
    _pendingOut += "fics% ";
}

// Accepts one client at a time, reads its lines and writes what is pending.
void FicsTestServer::serve() {
    while (!_stop) {
        if (_client < 0) {
            pollfd p{_listen, POLLIN, 0};
            // The short timeout brings the loop back to look at _stop when nobody connects.
            if (::poll(&p, 1, 10) > 0) {
                const int fd = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    std::lock_guard lock(_mutex);
                    // A new client starts at the login with no half line left over from the one
                    // before.
                    _client = fd;
                    _stage  = Stage::Login;
                    _input.clear();
                    // A silent server does not even queue its greeting, so ending the silence
                    // later does not bring it out.
                    if (!_silent) {
                        out("\n\n\tWelcome to the loopback test chess server.\n\nlogin: ");
                    }
                }
            }
            continue;
        }
        // drop() may set _client to -1 from another thread at any moment, so this round works with
        // a copy and compares it again before closing.
        const int fd = _client;
        {
            std::lock_guard lock(_mutex);
            if (!_pendingOut.empty() && !_silent) {
                // The lock is held here, so the call must not block on a client that does not
                // read. MSG_NOSIGNAL keeps a closed connection from ending the whole test process
                // with SIGPIPE.
                const ssize_t n =
                    ::send(fd, _pendingOut.data(), _pendingOut.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n > 0) {
                    // The kernel may take a part of the text. That part is removed and the rest
                    // waits for the next round, so nothing is sent twice.
                    _pendingOut.erase(0, static_cast<std::size_t>(n));
                }
            }
        }
        // While reading is off, no input is asked for, but the poll still paces the loop. Unread
        // bytes stay in the kernel until the sender's side fills up.
        pollfd p{fd, static_cast<short>(_reading ? POLLIN : 0), 0};
        if (::poll(&p, 1, 5) <= 0 || !_reading) {
            continue;
        }
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        std::lock_guard lock(_mutex);
        // 0 means the client has closed, a negative value an error; both make room for the next
        // client.
        if (n <= 0) {
            if (_client == fd) {
                ::close(fd);
                _client = -1;
            }
            continue;
        }
        _input.append(chunk, static_cast<std::size_t>(n));
        // A chunk may hold several lines or part of one. From "e2e4\r\nd2" the line "e2e4" is
        // handled now, and "d2" stays in _input until its newline comes.
        for (std::size_t end; (end = _input.find('\n')) != std::string::npos;) {
            std::string line = _input.substr(0, end);
            _input.erase(0, end + 1);
            std::erase(line, '\r');
            // Recorded before it is handled, so once a test sees the answer, the line is already
            // in received().
            _received.push_back(line);
            onLine(line);
        }
    }
}

void FicsTestServer::onLine(const std::string& line) {
    switch (_stage) {
    case Stage::Login:
        if (line.empty()) {
            out("\nlogin: ");
        } else if (lower(line).rfind("guest", 0) == 0) {
            // The letter after Guest runs from A to Z and then starts again: number 0 gives
            // GuestABCD, number 1 GuestBBCD.
            _player =
                "Guest" + std::string(1, static_cast<char>('A' + _guestNumber++ % 26)) + "BCD";
            out("\nLogging you in as \"" + _player
                + "\"; you may use this name to play unrated games.\n(After logging in, do "
                  "\"help register\" for more info on how to register.)\n\nPress return to "
                  "enter the server as \""
                + _player + "\":\n");
            _stage = Stage::GuestConfirm;
        } else if (_accounts.count(line) != 0) {
            // Kept apart from _player, which takes the name once the password matches.
            _pendingName = line;
            out("\n\"" + line
                + "\" is a registered name.  If it is yours, type the password.\nIf not, just "
                  "hit return to try another name.\n\npassword: ");
            // The server announces that it will do the echoing, which tells a telnet client to
            // stop showing what is typed. The Password stage takes this back, whether the password
            // is right or wrong.
            _pendingOut += std::string{IAC, WILL, ECHO};
            _stage = Stage::Password;
        } else {
            _player = line;
            out("\n\"" + line
                + "\" is not a registered name.\nPress return to enter the server as \"" + line
                + "\":\n");
            _stage = Stage::GuestConfirm;
        }
        return;
    case Stage::Password:
        _pendingOut += std::string{IAC, WONT, ECHO};
        // The name was found in _accounts before this stage was entered, so the lookup adds no new
        // entry.
        if (_accounts[_pendingName] != line) {
            out("\n\n**** Invalid password! ****\n\nlogin: ");
            _stage = Stage::Login;
            return;
        }
        _player = _pendingName;
        [[fallthrough]];
    case Stage::GuestConfirm:
        // Reached by a right password or by the line that confirms a guest; the content of the
        // confirming line does not matter.
        out("\n**** Starting FICS session as " + _player + " ****\n\n");
        prompt();
        _stage = Stage::Session;
        return;
    case Stage::Session:
        sessionCommand(line);
        return;
    }
}

// The index in the quoted play command is the one sessionCommand() accepts.
std::string FicsTestServer::seekAnnouncement() const {
    return _opponent.name + " (" + std::to_string(_opponent.rating) + ") seeking "
           + std::to_string(_opponent.seekMinutes) + " " + std::to_string(_opponent.seekIncrement)
           + " unrated " + _opponent.category + " (\"play " + std::to_string(_opponent.seekIndex)
           + "\" to respond)\n";
}

void FicsTestServer::sessionCommand(const std::string& line) {
    const std::string announce = seekAnnouncement();
    if (line.empty()) {
        prompt();  // as servers of this kind answer an empty line
    } else if (line.rfind("set ", 0) == 0 || line.rfind("iset ", 0) == 0 || line == "style 12") {
        // Repeats what follows the first space: "set shout 0" is answered with "shout 0 set."
        out("\n" + line.substr(line.find(' ') + 1) + " set.\n");
        if (!_game && _result.empty()) {
            // The opponent's seek is announced again after every set-up answer, as a busy
            // server's seeks keep coming.
            out(announce);
        }
        prompt();
    } else if (line.rfind("play ", 0) == 0) {
        // One game at a time, and just the announced index is accepted.
        if (_game || line != "play " + std::to_string(_opponent.seekIndex)) {
            out("\nThat seek is not available.\n");
            prompt();
            return;
        }
        // The client gets the other side: it plays White unless the opponent's colour is "white".
        createGame(_opponent.colour != "white");
    } else if (line.rfind("seek", 0) == 0) {
        // A seek of the client's own is answered by the same opponent at once, unless a game is
        // already running.
        out("\nYour seek has been posted with index 7.\n(1 player(s) saw the seek.)\n");
        if (!_game) {
            createGame(_opponent.colour != "white");
        }
    } else if (line == "resign" && _game) {
        // Copied out first, because endGame() destroys the game.
        const bool clientWhite = _game->clientWhite;
        endGame(_player + " resigns", clientWhite ? "0-1" : "1-0");
    } else if (line == "draw" && _game) {
        if (_opponent.acceptsDraw) {
            endGame("Game drawn by mutual agreement", "1/2-1/2");
        } else {
            out("\n" + _opponent.name + " declines the draw request.\n");
            prompt();
        }
    } else if (line == "quit") {
        // Just the goodbye text: closing the connection is left to the client.
        out("\nThank you for using the loopback test chess server.\n");
    } else if (_game) {
        // During a game, a line that matched nothing above is taken for a move, so an unknown
        // command gets the illegal move answer.
        clientMove(line);
    } else if (!line.empty()) {
        // Names the first word alone: "tell nobody 5" gives "tell: Command not found." Without a
        // space the whole line is named.
        out("\n" + line.substr(0, line.find(' ')) + ": Command not found.\n");
        prompt();
    }
}

void FicsTestServer::createGame(bool clientWhite) {
    _game               = std::make_unique<Game>();
    _game->clientWhite  = clientWhite;
    _game->white        = clientWhite ? _player : _opponent.name;
    _game->black        = clientWhite ? _opponent.name : _player;
    // Both sides start with the same time: 15 minutes give 900 seconds.
    _game->whiteSeconds = _game->blackSeconds = _opponent.seekMinutes * 60.0;
    // Cleared so that the result of an earlier game is not taken for this one's.
    _result.clear();
    const std::string whiteRating = clientWhite ? "++++" : std::to_string(_opponent.rating);
    const std::string blackRating = clientWhite ? std::to_string(_opponent.rating) : "++++";
    out("\nCreating: " + _game->white + " (" + whiteRating + ") " + _game->black + " ("
        + blackRating + ") unrated " + _opponent.category + " "
        + std::to_string(_opponent.seekMinutes) + " " + std::to_string(_opponent.seekIncrement)
        + "\n{Game " + std::to_string(GAME_NUMBER) + " (" + _game->white + " vs. " + _game->black
        + ") Creating unrated " + _opponent.category + " match.}\n\n");
    out(board(clientWhite) + "\n");
    // As White the opponent moves right away, and the prompt comes at the end of its play().
    // Otherwise the client is prompted here.
    if (!clientWhite) {
        opponentMove();
    } else {
        prompt();
    }
}

// The position as a 12-field board line, for the client; `clientToMove` gives the
// relation field (1: the client's move, -1: the opponent's).
std::string FicsTestServer::board(bool clientToMove) const {
    const Game& g                   = *_game;
    std::string line                = "<12>";
    // Indexed by the piece's absolute value, with 0 for an empty square. Black pieces are negative
    // and become lower case: -5 gives Q, then q.
    static constexpr char LETTERS[] = "-PRNBQK";
    for (int row = 0; row < 8; ++row) {
        line += ' ';
        for (int column = 0; column < 8; ++column) {
            const int piece = g.board.squares[static_cast<std::size_t>(row * 8 + column)];
            char c          = LETTERS[piece < 0 ? -piece : piece];
            if (piece < 0) {
                c = static_cast<char>(c - 'A' + 'a');
            }
            line += c;
        }
    }
    const bool whiteToMove = g.board.whiteTurnToMove();
    // Two half moves make one move: after three of them, 3 / 2 + 1 gives move 2.
    const int moveNumber   = static_cast<int>(g.board.moves.size()) / 2 + 1;
    // The order and the single spaces are the format itself, since the reader finds fields by
    // position. Seconds are cut to whole numbers, and the field after the short move text is 0
    // when the client has White, 1 when Black.
    line += std::string(" ") + (whiteToMove ? "W" : "B") + " " + std::to_string(g.doublePushFile)
            + " " + (g.board.shortCastlingRights(true) ? "1" : "0") + " "
            + (g.board.longCastlingRights(true) ? "1" : "0") + " "
            + (g.board.shortCastlingRights(false) ? "1" : "0") + " "
            + (g.board.longCastlingRights(false) ? "1" : "0") + " " + std::to_string(g.halfMoves)
            + " " + std::to_string(GAME_NUMBER) + " " + g.white + " " + g.black + " "
            + (clientToMove ? "1" : "-1") + " " + std::to_string(_opponent.seekMinutes) + " "
            + std::to_string(_opponent.seekIncrement) + " 39 39 "
            + std::to_string(static_cast<int>(g.whiteSeconds)) + " "
            + std::to_string(static_cast<int>(g.blackSeconds)) + " " + std::to_string(moveNumber)
            + " " + g.verbose + " (0:01) " + g.pretty + " " + (g.clientWhite ? "0" : "1") + " 1 0";
    return line;
}

void FicsTestServer::clientMove(const std::string& text) {
    Game& g = *_game;
    // play() moves for whichever side is to move, so the client's turn has to be checked here.
    if (g.board.whiteTurnToMove() != g.clientWhite) {
        out("\nIt is not your move.\n");
        prompt();
        return;
    }
    play(text);
}

void FicsTestServer::play(const std::string& text) {
    Game& g                          = *_game;
    // Coordinates such as e2e4 are tried first, then standard notation. If neither fits, the
    // position and the clocks stay untouched.
    std::optional<cgSimpleMove> move = findCoordinateMove(g.board, text);
    if (!move) {
        move = fromSan(g.board, text);
    }
    if (!move) {
        out("\nIllegal move (" + text + ").\n");
        prompt();
        return;
    }
    // The move's texts before it is played, its clock after.
    const bool white       = g.board.whiteTurnToMove();
    const int piece        = g.board.squares[move->from];
    // In an en passant capture the target square is empty, so it has to be asked for separately.
    const bool capture     = g.board.squares[move->to] != 0 || move->isEnPassant();
    g.pretty               = toSan(g.board, *move);
    const std::string from = g.board.SquareNames[move->from];
    const std::string to   = g.board.SquareNames[move->to];
    // Long castling is tested first, because its text also begins with O-O. Other moves give the
    // piece letter, a slash and both squares.
    g.verbose              = g.pretty.rfind("O-O-O", 0) == 0 ? "o-o-o"
                             : g.pretty.rfind("O-O", 0) == 0
                                 ? "o-o"
                                 : std::string(1, "-PRNBQK"[piece < 0 ? -piece : piece]) + "/" + from + "-" + to;
    // Squares are numbered row by row from a8, so two ranks are 16 apart: e2 to e4 goes from 52 to
    // 36, and 52 % 8 gives file 4.
    g.doublePushFile =
        (piece == 1 || piece == -1)
                && (move->from > move->to ? move->from - move->to : move->to - move->from) == 16
            ? move->from % 8
            : -1;
    g.halfMoves = (piece == 1 || piece == -1 || capture) ? 0 : g.halfMoves + 1;
    g.board.move(*move);
    const double spent = std::chrono::duration<double>(Clock::now() - g.turnStarted).count();
    (white ? g.whiteSeconds : g.blackSeconds) -= spent - _opponent.seekIncrement;
    // The next side's time starts here, after the mover has paid for its thinking and gained its
    // increment: 900 seconds, 5 spent and 3 added leave 898.
    g.turnStarted          = Clock::now();
    const bool clientMoved = white == g.clientWhite;
    // After the client's move the opponent is to move and the relation is -1; after the opponent's
    // it is 1. The final board goes out before the text that ends the game.
    out("\n" + board(!clientMoved) + "\n");
    const bool toMove = g.board.whiteTurnToMove();
    // Without a legal move it is mate if the king is in check, and stalemate if not. endGame()
    // frees the game that g refers to, so the function must return straight after it.
    if (g.board.findStrictLegalMoves(toMove).empty()) {
        if (g.board.isChecked(toMove)) {
            endGame(std::string(toMove ? g.white : g.black) + " checkmated",
                    toMove ? "0-1" : "1-0");
        } else {
            endGame("Game drawn by stalemate", "1/2-1/2");
        }
        return;
    }
    // The reply comes back into play() as the opponent's move and ends in the prompt, so one
    // client move leads to one reply.
    if (clientMoved) {
        opponentMove();
    } else {
        prompt();
    }
}

void FicsTestServer::opponentMove() {
    Game& g = *_game;
    // 0 means it does not resign. With 2 it plays two moves and resigns in place of the third.
    if (_opponent.resignsAfter > 0 && g.opponentMoves >= _opponent.resignsAfter) {
        endGame(_opponent.name + " resigns", g.clientWhite ? "1-0" : "0-1");
        return;
    }
    ++g.opponentMoves;
    std::string text;
    if (g.script < _opponent.moves.size()) {
        text = _opponent.moves[g.script++];
    }
    // When the script has run out or its move does not fit the position, the first legal move is
    // played. There is one, because play() ends the game before asking for a reply when none is
    // left.
    if (text.empty() || !findCoordinateMove(g.board, text)) {
        const auto legal = g.board.findStrictLegalMoves(g.board.whiteTurnToMove());
        text             = coordinateText(g.board, legal.front());
    }
    play(text);
}

// Callers must not touch the game after this: it is destroyed at the end, once its names have gone
// into the text.
void FicsTestServer::endGame(const std::string& why, const std::string& result) {
    out("\n{Game " + std::to_string(GAME_NUMBER) + " (" + _game->white + " vs. " + _game->black
        + ") " + why + "} " + result + "\nNo ratings adjustment done.\n");
    prompt();
    // The opponent is ready for another game.
    out("\n" + seekAnnouncement());
    prompt();
    _result = result;
    _game.reset();
}

}  // namespace korvane::relaybridgetest
