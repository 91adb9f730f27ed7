#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace korvane::relaybridgetest {

// The opponent that waits on the test server: it seeks a game, answers moves from its
// script (then with its first legal move), and answers draw offers as told.
struct ScriptedOpponent {
    std::string name     = "Slowmover";
    int rating           = 1520;
    int seekMinutes      = 15;
    int seekIncrement    = 0;
    std::string category = "blitz";
    int seekIndex        = 12;
    // The colour the opponent plays when it accepts a game: "black" or "white".
    std::string colour = "black";
    // Its moves in order, in coordinate form ("e7e5"); once used up it plays its first
    // legal move.
    std::vector<std::string> moves;
    bool acceptsDraw = false;
    // After this many of its own moves it resigns instead of moving (0: never).
    int resignsAfter = 0;
};

// A loopback chess server of the FICS kind, enough to play whole games against the
// bridge: the login prompts (guest names, registered names with a password asked under
// telnet's echo commands), the set-up commands, seek announcements, game creation, the
// board of every position as a 12-field line ("<12> ..."), the clocks, and the game's end
// (mate, stalemate, resignation, agreed draw). It speaks as that kind of server does:
// lines ended by "\n\r", a "fics% " prompt after each answer. One client at a time; tests
// also make it send what they want, drop the connection or stop reading.
class FicsTestServer {
public:
    // Listens on 127.0.0.1:`port`; 0 picks a free one (see port(), 0 when it failed).
    explicit FicsTestServer(ScriptedOpponent opponent = {}, int port = 0);
    ~FicsTestServer();
    FicsTestServer(const FicsTestServer&)            = delete;
    FicsTestServer& operator=(const FicsTestServer&) = delete;

    int port() const { return _port; }
    // Registered accounts: name and password.
    void addAccount(const std::string& name, const std::string& password);
    // Sends nothing at all, not even the greeting.
    void setSilent(bool silent) { _silent = silent; }
    // Stops or resumes reading the client (a server that takes lines slowly). The
    // connection's receive buffer is kept small so that it fills soon.
    void setReading(bool reading) { _reading = reading; }
    // Raw bytes to the client, now.
    void send(const std::string& bytes);
    // Closes the client's connection at once.
    void drop();

    // Every line received, in order (carriage returns removed).
    std::vector<std::string> received();
    // The lines received that equal `line`.
    std::size_t countReceived(const std::string& line);
    // Whether a client is connected.
    bool connected() const { return _client >= 0; }
    // The game's result once it ended ("1-0", "0-1", "1/2-1/2"), else "".
    std::string result();

private:
    struct Game;
    void serve();
    void onLine(const std::string& line);
    void sessionCommand(const std::string& line);
    void createGame(bool clientWhite);
    void clientMove(const std::string& text);
    // Plays `text` for the side to move and answers with the new board.
    void play(const std::string& text);
    void opponentMove();
    void endGame(const std::string& why, const std::string& result);
    std::string board(bool clientToMoveRelation) const;
    void out(const std::string& text);  // lines with "\n" become "\n\r"
    void prompt();
    std::string seekAnnouncement() const;

    ScriptedOpponent _opponent;
    std::map<std::string, std::string> _accounts;
    std::atomic<bool> _silent{false};
    std::atomic<bool> _reading{true};
    std::atomic<bool> _stop{false};
    std::atomic<int> _client{-1};
    int _listen = -1;
    int _port   = 0;
    std::mutex _mutex;  // guards everything below and the writes to the client
    enum class Stage {
        Login,
        GuestConfirm,
        Password,
        Session
    } _stage = Stage::Login;
    std::string _player;
    std::string _pendingName;
    std::vector<std::string> _received;
    std::string _input;
    std::string _pendingOut;
    std::unique_ptr<Game> _game;
    std::string _result;
    int _guestNumber = 0;
    std::thread _thread;
};

}  // namespace korvane::relaybridgetest
