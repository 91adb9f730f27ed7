/*
 * Runs the online chess screen: it turns text lines from a relay object into a playable board,
 * clocks and seek list, and turns clicks into server commands. Relay messages reach the operations
 * registered in awake; text lines go through _line, which updates _game and the notice, and the
 * two refresh methods then redraw from that state. Commands go back by scene message through
 * _toRelay and _command. update covers what no line announces: a silent or ended bridge, the
 * running clock and an expired resign confirmation. buildOnlineScene creates the objects and fills
 * the widget pointers, which are checked for null because some may stay unset. addOnlineEntry puts
 * the entry button on the menu.
 */
#include "online/online_board.h"

#include "online/promotion_picker.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/frame_time.h"
#include "platform/game_files.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "relay/ch_socket.h"
#include "scene_kit/widget_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace korvane::online {

namespace {

using platform::Color;
using platform::Vec2;

// Both the name the relay object is created under and the address _toRelay sends to, so the two
// uses must stay the same string.
constexpr const char* RELAY_OBJECT = "Relay";
constexpr const char* MENU_SCENE   = "Menu_Free";
constexpr Color LIGHT{0.93f, 0.89f, 0.80f, 1};
constexpr Color DARK{0.70f, 0.55f, 0.42f, 1};
constexpr Color SELECTED{0.86f, 0.78f, 0.35f, 1};
constexpr Color LAST_MOVE{0.80f, 0.80f, 0.52f, 1};
constexpr Color INK{0.08f, 0.08f, 0.10f, 1};
constexpr Color PANEL{0.16f, 0.17f, 0.21f, 1};
constexpr Color MUTED{0.72f, 0.74f, 0.80f, 1};
// How long the first press of Resign stays armed; after that, update disarms it and the next press
// only arms it again.
constexpr double RESIGN_CONFIRM_SECONDS = 4;
// Failed requests in a row after which the bridge is taken for gone.
constexpr int LOST_AFTER_FAILURES = 12;

// The chess symbols of the font: the outlined set for white, the filled set for black.
const char* glyph(int piece) {
    // Indexed by the absolute piece value: 1 pawn, 2 rook, 3 knight, 4 bishop, 5 queen, 6 king.
    // Slot 0 is an empty square. The sign gives the side, so -3 is a black knight.
    static constexpr const char* WHITE[] = {"",       "\u2659", "\u2656", "\u2658",
                                            "\u2657", "\u2655", "\u2654"};
    static constexpr const char* BLACK[] = {"",       "\u265F", "\u265C", "\u265E",
                                            "\u265D", "\u265B", "\u265A"};
    const int kind                       = piece < 0 ? -piece : piece;
    if (kind < 1 || kind > 6) {
        return "";
    }
    return piece > 0 ? WHITE[kind] : BLACK[kind];
}

// Takes the sign off before dividing, since -5 / 60 is 0 and the minus would be lost: -5 gives
// "-0:05". Minutes are not folded into hours, so 75 gives "1:15" and 3600 gives "60:00".
std::string clockText(int seconds) {
    const bool negative       = seconds < 0;
    const int s               = negative ? -seconds : seconds;
    const std::string minutes = std::to_string(s / 60);
    const std::string rest    = std::to_string(s % 60);
    return (negative ? "-" : "") + minutes + ":" + (rest.size() < 2 ? "0" : "") + rest;
}

// Reduces a player name to ASCII letters, digits and underscores for use in a file name, cut at 24
// characters. It works byte by byte, so "Ann-2" becomes "Ann_2" and a two-byte UTF-8 letter
// becomes two underscores. An empty name becomes "player".
std::string fileSafe(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out += keep ? c : '_';
        if (out.size() >= 24) {
            break;
        }
    }
    return out.empty() ? "player" : out;
}

// The password typed on the online screen: in memory only, for as long as the program
// runs, so that a later visit to the screen logs in with it too.
std::string& sessionPassword() {
    static std::string password;
    return password;
}

// Local time as a file name prefix, ending in an underscore so that a name can follow directly.
// The text is 18 characters long and fits the buffer; strftime returns that length, which sizes
// the string.
std::string stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d_%H%M%S_", &local));
}

}  // namespace

// Registers the operations by name; the names are the contract with the sender, so renaming one
// here cuts that message off.
void OnlineBoard::awake() {
    addTextOperation("TcpAccess", [this](const std::string& access) {
        if (access == "YES") {
            // A repeated "YES" must not ask for a second connection.
            if (!_connecting) {
                _connecting = true;
                _notice     = "Connecting to the chess server...";
                _toRelay("ConnectServer");
            }
        } else {
            _notice = "Online play is not available: the bridge program korvane-relay-bridge "
                      "is not beside the game.";
        }
        _refreshPanel();
    });
    addTextOperation("TcpStatus", [this](const std::string& text) {
        const int before = _relayStatus;
        // atoi gives 0 for text that is not a number, which then counts as a relay that has not
        // got anywhere yet.
        _relayStatus     = std::atoi(text.c_str());
        if (_relayStatus >= 7 && !_sessionSetUp) {
            // Logged in: positions as 12-field board lines, long lines left whole.
            _sessionSetUp = true;
            // _sessionSetUp keeps these two commands to one sending, although later status changes
            // pass the same threshold again.
            _command("set style 12");
            _command("iset nowrap 1");
        }
        // Needs a climb to 9 from a status of 2 to 8, so a repeated 9 does not overwrite a newer
        // notice.
        if (_relayStatus == 9 && before < 9 && before >= 2) {
            _notice = "Logged in. Pick a seek, post one, or find a game.";
        }
        if (_relayStatus != before) {
            _refreshPanel();
        }
    });
    addTextOperation("TcpAddMessage", [this](const std::string& text) {
        std::string line = text;
        // Drops line ends in either style, so the prefix tests and readers in _line see the bare
        // text.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        _line(line);
    });
    // The player's side is taken from _game, so this message changes nothing here.
    addTextOperation("TcpOurColor", [](const std::string&) {});
    // Called by leave through a delayed invoke, not directly by the Menu button.
    addOperation("GoMenu", [this] { engine().loadScene(MENU_SCENE); });
}

// Looks the relay up once; without one, _relay stays null and its users here skip their work. A
// password typed on an earlier visit replaces the one the relay holds, and the mask is built
// afterwards so that it covers the password really in use.
void OnlineBoard::start() {
    _relay = scene().findComponent<relay::Ch_socket>();
    if (_relay) {
        if (!sessionPassword().empty()) {
            _relay->password = sessionPassword();
        }
        _mask = relay::SecretMask(_relay->password);
    }
    _refreshBoard();
    _refreshPanel();
}

void OnlineBoard::_toRelay(const char* operation, const std::string& argument) {
    scene().sendMessage(RELAY_OBJECT, operation, argument);
}

void OnlineBoard::_command(const std::string& text) {
    // A raw command goes out in any state of the relay once it polls.
    _toRelay("SendLinesOUT", "CMD: " + text);
}

// Takes one line without its line end. It first updates the foot of the panel, then tries the
// readers in order; the first that recognises the line handles it and the rest are skipped. A line
// that none recognises changes nothing but the foot.
void OnlineBoard::_line(const std::string& line) {
    if (line.empty()) {
        return;
    }
    if (line.rfind("Trying to connect and start a game", 0) == 0) {
        return;  // the relay's greeting for a console
    }
    // Only the copy for display goes through the mask; the readers below parse the line as it
    // came.
    const std::string shown = _mask.feed(line + "\n");
    // The last line worth reading (not a bare prompt, not a board) shows at the foot of
    // the panel.
    if (shown.find_first_not_of("\n fics%") != std::string::npos
        && shown.find("<12> ") == std::string::npos) {
        // The test above found a character other than a newline, so find_last_not_of cannot fail
        // here. Several prompts can stand before the text, hence the loop: "fics% fics% hello"
        // shows as "hello".
        _shownLine = shown.substr(0, shown.find_last_not_of('\n') + 1);
        while (_shownLine.rfind("fics% ", 0) == 0) {
            _shownLine.erase(0, 6);
        }
        if (serverLine) {
            constexpr std::size_t SHOWN = 72;
            // A line of 72 bytes is shown whole; one of 80 is cut to 72 and gets three dots.
            serverLine->text =
                _shownLine.size() > SHOWN ? _shownLine.substr(0, SHOWN) + "..." : _shownLine;
        }
    }
    if (const auto board = readBoardLine(line)) {
        const OnlineGame::Update update = _game.apply(*board);
        if (update == OnlineGame::Update::Ignored) {
            return;
        }
        // Taken at each accepted board line, because update counts the running clock down from
        // this moment.
        _boardTime = time().time();
        if (update == OnlineGame::Update::Started || update == OnlineGame::Update::Resynced) {
            // A new or resynced position makes the old selection and an open picker meaningless,
            // and clearing _saved lets _saveGame write again.
            _saved = false;
            _selected.reset();
            if (picker) {
                picker->cancel();
            }
            _seeks.clear();
            _notice = "Game " + std::to_string(_game.gameNumber()) + ": you play "
                      + (_game.playerWhite() ? "white." : "black.");
            if (banner) {
                banner->text.clear();
            }
            // The relay answers no seek while a game is on.
            _toRelay("AutoMode", "OFF");
        }
        _refreshBoard();
        _refreshPanel();
    } else if (const auto start = readGameStart(line)) {
        _game.announce(*start);
    } else if (const auto end = readGameEnd(line)) {
        // The panel and the file are touched only when _game accepts the ending, so an end line it
        // turns down leaves the screen as it is.
        if (_game.finish(*end)) {
            if (picker) {
                picker->cancel();
            }
            const auto& result = _game.game().end();
            if (banner) {
                banner->text = result ? game::gameEndTitle(*result) : "Game over: " + end->why;
            }
            _notice = end->why + ".";
            // Must come after _notice is set and before the refresh: _saveGame appends its own
            // failure text to the notice, and the panel then shows both.
            _saveGame();
            _refreshBoard();
            _refreshPanel();
        }
    } else if (const auto seek = readSeek(line)) {
        // The command identifies a seek. A repeated one is taken out of its old place and goes to
        // the front, so the list holds no duplicates, has the newest first and drops the oldest
        // beyond SHOWN_SEEKS.
        auto same = std::find_if(_seeks.begin(), _seeks.end(),
                                 [&](const SeekLine& s) { return s.command == seek->command; });
        if (same != _seeks.end()) {
            _seeks.erase(same);
        }
        _seeks.insert(_seeks.begin(), *seek);
        if (_seeks.size() > SHOWN_SEEKS) {
            _seeks.resize(SHOWN_SEEKS);
        }
        _refreshPanel();
    } else if (const auto offer = readDrawOffer(line)) {
        _notice = *offer + " offers a draw: press Draw to accept.";
        _refreshPanel();
    } else if (line.rfind("[bridge] The chess server closed", 0) == 0
               || line.rfind("[bridge] The connection to the chess server", 0) == 0
               || line.rfind("[bridge] Cannot reach", 0) == 0) {
        // Skips the nine characters of "[bridge] " so that the player sees just the reason.
        _lose(line.substr(9));
    } else if (line.find("declines the draw") != std::string::npos
               || line.find("Illegal move") != std::string::npos
               || line.find("That seek is not available") != std::string::npos
               || line.find("Your seek has been posted") != std::string::npos) {
        _notice = line;
        _refreshPanel();
    }
}

// Can be reached from a bridge line and from update in frame after frame. _lost makes the first
// cause stick: later calls return at once, so its text is not replaced and the game is not saved
// again.
void OnlineBoard::_lose(const std::string& why) {
    if (_lost) {
        return;
    }
    _lost   = true;
    _notice = "Connection lost: " + why;
    if (picker) {
        picker->cancel();
    }
    if (banner) {
        banner->text = "Connection lost";
    }
    // The game as it stood is kept.
    if (_game.started()) {
        _saveGame();
    }
    _refreshPanel();
}

void OnlineBoard::update() {
    // The status test keeps failures during the bridge's start-up from being taken for a lost
    // connection.
    if (_relay && _relay->failedRequests() >= LOST_AFTER_FAILURES && _relayStatus >= 2) {
        _lose("the bridge program does not answer.");
    }
    // A bridge that ends at once could not have the relay's port: another game on this
    // machine holds it.
    if (_relay && _relay->pDrovalink && _relayStatus >= 1 && !_lost && !_leaving
        && !_relay->pDrovalink->running()) {
        _lose(_game.started() ? "the bridge program ended."
                              : "the bridge program ended (is another game online here?).");
    }
    if (_resignArmed && time().time() - _resignArmedAt > RESIGN_CONFIRM_SECONDS) {
        _resignArmed = false;
        _refreshPanel();
    }
    if (_game.active()) {
        // The clock of the side to move runs between the server's board lines.
        const bool whiteToMove = _game.game().whiteToMove();
        // Whole seconds since the last board line are taken off the server's value: 300 seconds
        // with 2.7 elapsed gives 298, shown as "4:58". The display stops at 0:00, and the text is
        // written only when it changes.
        const int running =
            _game.seconds(whiteToMove) - static_cast<int>(std::floor(time().time() - _boardTime));
        const std::string shown = clockText(std::max(running, 0));
        platform::Text* clock   = (whiteToMove == _game.playerWhite()) ? playerTime : opponentTime;
        if (clock && clock->text != shown) {
            clock->text = shown;
        }
    }
}

bool OnlineBoard::_squareAtBottom(int) const {
    return !_game.started() || _game.playerWhite();
}

// Redraws all 64 squares from _game and _selected, so it can be called after any change to either.
// View 0 is the top left of the screen; for a black player the index is 63 - view, which turns the
// board by half a turn.
void OnlineBoard::_refreshBoard() {
    const cgBoard& board = _game.game().board();
    const bool flipped   = _game.started() && !_game.playerWhite();
    std::optional<cgSimpleMove> last;
    if (_game.game().plies() > 0) {
        last = _game.game().moves().back();
    }
    for (int view = 0; view < 64; ++view) {
        platform::Button* square = squares[static_cast<std::size_t>(view)];
        if (!square) {
            continue;
        }
        // The player's side at the bottom.
        const int index    = flipped ? 63 - view : view;
        const int piece    = board.squares[static_cast<std::size_t>(index)];
        square->label      = glyph(piece);
        square->labelColor = INK;
        const bool light   = ((index / 8) + (index % 8)) % 2 == 0;
        Color color        = light ? LIGHT : DARK;
        // Later tests win: the selection colour covers the last-move colour, which covers the
        // plain square.
        if (last && (last->from == index || last->to == index)) {
            color = LAST_MOVE;
        }
        if (_selected && *_selected == index) {
            color = SELECTED;
        }
        // The colour goes to the image behind, since the button above it is see-through and
        // carries only the piece.
        if (platform::Image* colour = squareColours[static_cast<std::size_t>(view)]) {
            colour->color = color;
        }
    }
}

// Rebuilds the texts and button states from the current fields, so callers set those first. Before
// a game starts the player is shown as White and the clocks keep their placeholder text.
void OnlineBoard::_refreshPanel() {
    const bool white = _game.started() ? _game.playerWhite() : true;
    const auto who   = [this](bool side) {
        std::string text = _game.name(side);
        if (text.empty()) {
            return std::string(side ? "White" : "Black");
        }
        const std::string& rating = _game.rating(side);
        return rating.empty() ? text : text + " (" + rating + ")";
    };
    if (opponent) {
        opponent->text = who(!white);
    }
    if (player) {
        player->text = who(white);
    }
    if (_game.started()) {
        if (opponentTime) {
            // Writes the server's last values; for the side to move, update puts the running value
            // back.
            opponentTime->text = clockText(_game.seconds(!white));
        }
        if (playerTime) {
            playerTime->text = clockText(_game.seconds(white));
        }
    }
    if (status) {
        std::string text = _notice;
        // An empty notice means that nothing worth telling has happened yet, so the relay's
        // progress stands in for it.
        if (text.empty()) {
            text = _relayStatus < 2 ? "Starting the bridge..." : "Logging in...";
        }
        if (_game.active()) {
            text += _game.playerToMove() ? "  Your move." : "  Waiting for the opponent.";
        }
        status->text = text;
    }
    for (std::size_t i = 0; i < seekButtons.size(); ++i) {
        platform::Button* b = seekButtons[i];
        if (!b) {
            continue;
        }
        // Button i stands for _seeks[i], the same index answerSeek receives. Buttons past the end
        // of the list, and all of them during a game, are hidden.
        if (i < _seeks.size() && !_game.active()) {
            const SeekLine& s = _seeks[i];
            b->label          = s.name + " (" + s.rating + ")  " + std::to_string(s.minutes) + " "
                       + std::to_string(s.increment) + " " + (s.rated ? "rated " : "") + s.category;
            b->gameObject().setActive(true);
        } else {
            b->gameObject().setActive(false);
        }
    }
    if (drawButton) {
        drawButton->interactable = _game.active() && !_lost;
    }
    if (resignButton) {
        resignButton->interactable = _game.active() && !_lost;
        resignButton->label        = _resignArmed ? "Resign?" : "Resign";
    }
    // Seeking needs a finished login (status 9), no game under way and a live connection.
    const bool free = !_game.active() && !_lost && _relayStatus >= 9;
    if (nextButton) {
        nextButton->interactable = free;
    }
    for (platform::Button* choice : seekChoiceButtons) {
        if (choice) {
            choice->interactable = free;
        }
    }
}

// Two clicks make a move. The first selects an own piece; the second, on a square without an own
// piece, tries the move. Clicking another own piece moves the selection there, and clicking an
// empty or enemy square with nothing selected leaves none. Off turn, clicks are ignored.
void OnlineBoard::clickSquare(int view) {
    if (view < 0 || view >= 64 || !_game.playerToMove() || _lost) {
        return;
    }
    const bool flipped   = !_game.playerWhite();
    const int index      = flipped ? 63 - view : view;
    const cgBoard& board = _game.game().board();
    const int piece      = board.squares[static_cast<std::size_t>(index)];
    const bool own       = piece != 0 && (piece > 0) == _game.playerWhite();
    if (_selected && *_selected != index && !own) {
        // Origin and target fit more than one legal move only for a promotion, with one record for
        // each piece.
        std::vector<cgSimpleMove> moves;
        for (const cgSimpleMove& move : _game.game().legalMoves()) {
            if (move.from == *_selected && move.to == index) {
                moves.push_back(move);
            }
        }
        // Dropped whether or not a move was found, so a click on an unreachable square also
        // cancels the selection.
        _selected.reset();
        if (moves.size() > 1 && picker) {
            // A pawn on its last rank: the player picks the piece, or takes the move back.
            _openPicker(view, moves.front());
        } else if (!moves.empty()) {
            _sendMove(moves.front());
        }
    } else {
        _selected = own ? std::optional<int>(index) : std::nullopt;
    }
    _refreshBoard();
}

// moveCommand may give nothing for the move, and then no command goes out.
void OnlineBoard::_sendMove(const cgSimpleMove& move) {
    if (const auto command = _game.moveCommand(move)) {
        _command(*command);
    }
}

void OnlineBoard::_openPicker(int view, const cgSimpleMove& move) {
    platform::Button* square = squares[static_cast<std::size_t>(view)];
    if (!square) {
        return;
    }
    const auto* rect        = square->gameObject().getComponent<platform::UiRect>();
    // The choices take the size of a board square; 60 stands in when the square has no rectangle.
    const float cell        = rect ? rect->size.x : 60;
    const platform::Vec3 at = square->gameObject().localPosition();
    // The last rank is at the top of the screen for the player's side, so the choices run
    // down into the board.
    const bool downward = view < 32;
    // Piece values are positive for white and negative for black, so the sign makes glyph draw the
    // player's own set.
    const int sign      = _game.playerWhite() ? 1 : -1;
    std::array<std::string, PromotionPicker::KINDS.size()> labels;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i] = glyph(sign * PromotionPicker::KINDS[i]);
    }
    // Copied into the callback so that it can tell whether the position it was opened for is still
    // the current one.
    const std::size_t position = _game.game().plies();
    const int gameNumber       = _game.gameNumber();
    picker->open(
        {at.x, at.y}, cell, downward, labels,
        [this, move, position, gameNumber](int kind) {
            // The position may have moved on while the picker was open (a resync).
            if (_game.game().plies() != position || _game.gameNumber() != gameNumber
                || !_game.playerToMove()) {
                return;
            }
            cgSimpleMove chosen = move;
            // Kind 5 is the queen, which the move record stores as 0; rook, knight and bishop keep
            // their own numbers.
            chosen.promotion    = static_cast<std::uint8_t>(kind == 5 ? 0 : kind);
            _sendMove(chosen);
            _refreshBoard();
        },
        [this] { _refreshBoard(); });
}

void OnlineBoard::chooseLogin(const std::string& name) {
    const bool letters = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    // An empty name passes, because all_of is true for an empty range, and it stands for a guest
    // login. One or two letters are refused, and a refused name leaves the stored one untouched.
    if (!letters || (!name.empty() && name.size() < 3)) {
        _notice = "An account name is 3 to 17 letters.";
    } else {
        // buildOnlineScene reads this key when it sets up the relay, so the connection already
        // open keeps its login.
        prefs().setString(ONLINE_LOGIN_KEY, name);
        _notice = name.empty() ? "The next connection logs in as a guest."
                               : "The next connection logs in as " + name
                                     + " with the password typed beside it (or from "
                                       "KORVANE_FICS_PASSWORD).";
    }
    _refreshPanel();
}

void OnlineBoard::choosePassword(const std::string& password) {
    sessionPassword() = password;
    if (_relay) {
        // The relay sends it at the server's password prompt of this connection or a later
        // one; none typed falls back to the setting.
        const char* setting = std::getenv(relay::PASSWORD_VARIABLE);
        // getenv returns null for an unset variable, and a std::string must not be assigned a null
        // pointer, hence the last fallback to empty text.
        _relay->password    = !password.empty() ? password : setting ? setting : "";
        // Rebuilt at once, since the old mask knows only the previous password.
        _mask               = relay::SecretMask(_relay->password);
    }
    _notice = password.empty() ? "No password typed: the one from KORVANE_FICS_PASSWORD is used."
                               : "Password kept in memory for this session only, never stored; "
                                 "the account's next login uses it.";
    _refreshPanel();
}

// The index is checked against the list as it stands now, since it may have shrunk or been cleared
// after the button was drawn.
void OnlineBoard::answerSeek(std::size_t shown) {
    if (shown < _seeks.size() && !_game.active() && !_lost) {
        _command(_seeks[shown].command);
        _notice = "Answering " + _seeks[shown].name + "'s seek...";
        _refreshPanel();
    }
}

// The choice is a position in SEEK_CHOICES. The button labels are written separately in
// buildOnlineScene and must follow the same order.
void OnlineBoard::postSeek(std::size_t choice) {
    if (choice < SEEK_CHOICES.size() && !_game.active() && !_lost) {
        const SeekChoice c = SEEK_CHOICES[choice];
        _command("seek " + std::to_string(c.minutes) + " " + std::to_string(c.increment));
        _notice = "Seeking a " + std::to_string(c.minutes) + " " + std::to_string(c.increment)
                  + " game...";
        _refreshPanel();
    }
}

void OnlineBoard::findGame() {
    if (_game.active() || _lost) {
        return;
    }
    // The relay answers the next seek of 10, 15 or 20 minutes.
    _toRelay("AutoMode", "ON");
    // Sent after AutoMode is switched on; _line switches it off again once a game starts.
    _toRelay("StartNextGame");
    _notice = "Looking for a seek of 10, 15 or 20 minutes...";
    _refreshPanel();
}

// The same command accepts an offer from the opponent, as the notice set in _line tells the
// player.
void OnlineBoard::offerDraw() {
    if (_game.active() && !_lost) {
        _command("draw");
        _notice = "Draw offered.";
        _refreshPanel();
    }
}

// Works in two presses: the first arms the button and changes its label to "Resign?", the second
// within the time limit sends the command.
void OnlineBoard::resign() {
    if (!_game.active() || _lost) {
        return;
    }
    if (!_resignArmed) {
        _resignArmed   = true;
        _resignArmedAt = time().time();
    } else {
        _resignArmed = false;
        _command("resign");
    }
    _refreshPanel();
}

// A game that is still running is saved as it stands before the bridge is told to end.
void OnlineBoard::leave() {
    if (_game.started() && !_saved) {
        _saveGame();
    }
    // The bridge ends with the session; the menu follows once the line has gone out.
    _leaving = true;
    // The half second before GoMenu gives the line time to leave, because loading the menu takes
    // this screen away.
    _command("EXIT_FICSCALL");
    invoke("GoMenu", 0.5f);
}

void OnlineBoard::_saveGame() {
    if (_saved || !_game.started()) {
        return;
    }
    // Set before the attempt, so a missing folder or a failed write is reported once and not tried
    // again for this game.
    _saved                       = true;
    std::filesystem::path folder = app().gamesPath();
    if (folder.empty()) {
        _notice += " (No folder for games: the game is not written.)";
        return;
    }
    // Gives the time stamp, then white's name, "-vs-", black's name and ".pgn", with both names
    // reduced by fileSafe.
    folder /= stamp() + fileSafe(_game.name(true)) + "-vs-" + fileSafe(_game.name(false)) + ".pgn";
    std::string error;
    if (platform::writeFileAtomically(folder, _game.pgn(), &error)) {
        _savedFile = folder.string();
    } else {
        app().log("online game not written: " + error);
        _notice += " (The game could not be written: " + error + ")";
    }
}

// Lays the screen out with y growing upwards. The button callbacks hold a reference to front, so
// that component has to live as long as the buttons do.
void buildOnlineScene(platform::Scene& scene, const OnlineSceneOptions& options) {
    platform::Engine& engine = scene.engine();
    const Vec2 canvas        = engine.canvasSize();
    kit::WidgetBuilder b(scene, {{0.5f, 0.5f}, {1, 1, 1, 1}, {0.25f, 0.27f, 0.33f, 1}, 22});

    auto& front = scene.createObject("Script2").addComponent<OnlineBoard>();
    // The server the bridge reaches names the games' Site.
    if (const char* host = std::getenv("KORVANE_FICS_HOST"); host != nullptr && *host != '\0') {
        front.setServerName(host);
    }
    auto& relay = scene.createObject(RELAY_OBJECT).addComponent<relay::Ch_socket>(options.services);
    relay.bridgePort        = options.bridgePort;
    relay.inlineRequests    = options.inlineRequests;
    const std::string login = engine.prefs().getString(ONLINE_LOGIN_KEY, "");
    // With no stored name, the relay keeps its own default login.
    if (!login.empty()) {
        relay.login = login;
    }

    b.image("OnlineBackground", nullptr, {canvas.x / 2, canvas.y / 2}, canvas, "ui.white",
            {0.10f, 0.11f, 0.14f, 1});
    const bool wide = canvas.x >= canvas.y;
    // A tall screen leaves the panel room under the board.
    const float side  = wide ? canvas.y - 80 : std::min(canvas.x - 40, canvas.y - 700);
    // Whole-unit squares keep the grid even. A 1280 by 720 canvas gives side 640, cell 80 and
    // origin (40, 40); a 720 by 1280 canvas gives side 580, cell 72 and a board 576 wide.
    const float cell  = std::floor(side / 8);
    const Vec2 origin = wide ? Vec2{40, (canvas.y - cell * 8) / 2}
                             : Vec2{(canvas.x - cell * 8) / 2, canvas.y - 40 - cell * 8};
    for (int view = 0; view < 64; ++view) {
        const int row    = view / 8;
        const int column = view % 8;
        // Row 0 is drawn at the top, hence 7 - row. With cell 80 and origin (40, 40), view 0 is
        // centred at (80, 640) and view 63 at (640, 80).
        const Vec2 at{origin.x + (column + 0.5f) * cell, origin.y + (7 - row + 0.5f) * cell};
        // A plain square under a see-through button that carries the piece and the touch.
        auto& colour = b.image("sqColour" + std::to_string(view), nullptr, at, {cell, cell},
                               "ui.white", LIGHT);
        auto& square = b.button(
            "sq" + std::to_string(view), nullptr, at, {cell, cell}, "",
            [&front, view] { front.clickSquare(view); }, {0, 0, 0, 0},
            static_cast<int>(cell * 0.78f));
        front.squares[static_cast<std::size_t>(view)] = square.getComponent<platform::Button>();
        front.squareColours[static_cast<std::size_t>(view)] =
            colour.getComponent<platform::Image>();
    }

    // The panel beside the board (below it on a tall screen).
    const Vec2 panelAt = wide ? Vec2{origin.x + cell * 8 + 30, 40} : Vec2{20, 20};
    const Vec2 panelSize =
        wide ? Vec2{canvas.x - panelAt.x - 30, canvas.y - 80} : Vec2{canvas.x - 40, origin.y - 50};
    b.image("OnlinePanel", nullptr, {panelAt.x + panelSize.x / 2, panelAt.y + panelSize.y / 2},
            panelSize, "ui.white", PANEL);
    const float x     = panelAt.x + panelSize.x / 2;
    const float width = panelSize.x - 40;
    float y           = panelAt.y + panelSize.y - 34;
    // Places one text at y and moves y down by its height plus 6, so the order of the calls is the
    // order on the panel from top to bottom.
    const auto text   = [&](const char* name, const char* content, int size, Color color,
                          float height) {
        auto& t = b.text(name, nullptr, {x, y}, {width, height}, content, size, color);
        y -= height + 6;
        return t.getComponent<platform::Text>();
    };
    front.opponent     = text("OnlineOpponent", "Black", 26, {1, 1, 1, 1}, 34);
    front.opponentTime = text("OnlineOpponentClock", "-:--", 34, {1, 1, 1, 1}, 40);
    front.banner       = text("OnlineResult", "", 28, {0.98f, 0.84f, 0.40f, 1}, 36);
    front.status       = text("OnlineStatus", "", 18, MUTED, 44);
    // The account for the next connection and, beside it, its password (masked, kept in
    // memory for the session; KORVANE_FICS_PASSWORD when none is typed).
    const float accountWidth = std::floor((width - 10) * 0.55f);
    // The password field takes what the account field and the gap of 10 leave: a width of 500
    // gives 269 and 221.
    const float secretWidth  = width - 10 - accountWidth;
    auto& account = b.inputField("OnlineLogin", nullptr, {x - width / 2 + accountWidth / 2, y - 18},
                                 {accountWidth, 36}, "Account (empty: a guest)", 17,
                                 [&front](const std::string& name) { front.chooseLogin(name); });
    auto* field   = account.getComponent<platform::InputField>();
    field->fontSize = 18;
    field->setText(login, false);
    auto& secret = b.inputField(
        "OnlinePassword", nullptr, {x + width / 2 - secretWidth / 2, y - 18}, {secretWidth, 36},
        "Password", 64, [&front](const std::string& text) { front.choosePassword(text); });
    auto* secretField     = secret.getComponent<platform::InputField>();
    secretField->fontSize = 18;
    secretField->masked   = true;
    // Fills in the password typed on an earlier visit, matching what start hands to the relay.
    secretField->setText(sessionPassword(), false);
    y -= 46;
    const float seeksTop = y - 4;

    // From the foot of the panel up: the last server line, the player, the actions and the
    // seek choices; the seeks seen fill what is left between.
    const float bottom = panelAt.y;
    front.serverLine =
        b.text("OnlineServerLine", nullptr, {x, bottom + 14}, {width, 20}, "", 13, MUTED)
            .getComponent<platform::Text>();
    // Set by hand before each text from here on, because text moves y down while this part is
    // stacked upwards.
    y                = bottom + 52;
    front.player     = text("OnlinePlayer", "White", 26, {1, 1, 1, 1}, 30);
    y                = bottom + 92;
    front.playerTime = text("OnlinePlayerClock", "-:--", 34, {1, 1, 1, 1}, 40);
    y                = bottom + 146;
    // A row of equal buttons at the height y.
    const auto row = [&](std::vector<std::pair<std::string, std::function<void()>>> buttons,
                         const std::vector<std::string>& names) {
        const float gap  = 10;
        // Four buttons in a width of 500 share 470 after three gaps, 117.5 each. An empty list
        // would divide by zero.
        const float each = (width - gap * static_cast<float>(buttons.size() - 1))
                           / static_cast<float>(buttons.size());
        std::vector<platform::Button*> made;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const float cx = x - width / 2 + each / 2 + static_cast<float>(i) * (each + gap);
            auto& button   = b.button(names[i], nullptr, {cx, y}, {each, 40}, buttons[i].first,
                                      buttons[i].second, {0.25f, 0.27f, 0.33f, 1}, 18);
            made.push_back(button.getComponent<platform::Button>());
        }
        // Moves up for the next row: 40 for the button and 8 of space.
        y += 48;
        return made;
    };
    const auto actions = row({{"Find a game", [&front] { front.findGame(); }},
                              {"Draw", [&front] { front.offerDraw(); }},
                              {"Resign", [&front] { front.resign(); }},
                              {"Menu", [&front] { front.leave(); }}},
                             {"OnlineFind", "OnlineDraw", "OnlineResign", "OnlineMenu"});
    front.nextButton   = actions[0];
    front.drawButton   = actions[1];
    front.resignButton = actions[2];
    const auto choices = row({{"Seek 5 min", [&front] { front.postSeek(0); }},
                              {"Seek 10 min", [&front] { front.postSeek(1); }},
                              {"Seek 15+10", [&front] { front.postSeek(2); }}},
                             {"OnlineSeek5", "OnlineSeek10", "OnlineSeek15"});
    // Copies three pointers, so seekChoiceButtons must have room for at least that many.
    std::copy(choices.begin(), choices.end(), front.seekChoiceButtons.begin());
    // y is already one row step above the last row; 24 less leaves a gap of 4 above its buttons.
    const float seeksBottom = y - 24;

    y = seeksTop;
    // Stops when the next button would reach into the rows below, and the remaining seekButtons
    // stay unset. On a 1280 by 720 canvas the space runs from 418 down to 258, which holds three
    // buttons at a step of 42.
    for (std::size_t i = 0; i < OnlineBoard::SHOWN_SEEKS && y - 36 >= seeksBottom; ++i) {
        auto& seek = b.button(
            "OnlineSeek" + std::to_string(i), nullptr, {x, y - 18}, {width, 36}, "",
            [&front, i] { front.answerSeek(i); }, {0.22f, 0.30f, 0.42f, 1}, 18);
        front.seekButtons[i] = seek.getComponent<platform::Button>();
        // Hidden until _refreshPanel has a seek to put on it.
        seek.setActive(false);
        y -= 42;
    }

    // Over everything else, so that a touch anywhere beside its choices reaches it.
    front.picker = &buildPromotionPicker(scene, canvas);
}

namespace {

// Keeps the menu's "Play online" button beside the menu's top bar wherever the menu's
// layout puts that bar: left of the clock button on a wide screen, under the bar on a
// tall one, at the bar's scale.
class OnlineEntryPlacement : public platform::Component {
public:
    platform::GameObject* clock = nullptr;
    platform::GameObject* paste = nullptr;
    // Must match the width addOnlineEntry gives the button, since the gap to the clock button is
    // worked out from it.
    float width                 = 160;

    // Repeats the placement each frame, so the button follows when the bar moves or changes scale.
    // Without both anchors it stays where it was created.
    void lateUpdate() override {
        if (!clock || !paste) {
            return;
        }
        const platform::Vec3 c      = clock->localPosition();
        const platform::Vec3 p      = paste->localPosition();
        const float scale           = clock->localScale().x;
        const auto* rect            = clock->getComponent<platform::UiRect>();
        const float clockWidth      = rect ? rect->size.x : 180;
        const platform::Vec2 canvas = engine().canvasSize();
        platform::Vec3 at;
        if (canvas.y > canvas.x) {
            at = {(c.x + p.x) / 2, c.y - 44 * scale - 14, c.z};
        } else {
            // Half of both widths plus a gap of 10, all scaled: a clock button 180 wide at x 1000
            // and scale 1 puts this one at 820.
            at = {c.x - (clockWidth + width) * scale / 2 - 10 * scale, c.y, c.z};
        }
        gameObject().setLocalPosition(at);
        gameObject().setLocalScale(clock->localScale());
    }
};

}  // namespace

// Adds the entry button under the same parent as the PasteGame button, or without a parent if that
// button is not found. The position given here holds until OnlineEntryPlacement first moves it.
void addOnlineEntry(platform::Scene& scene) {
    kit::WidgetBuilder b(scene, {{0.5f, 0.5f}, {1, 1, 1, 1}, {0.25f, 0.27f, 0.33f, 1}, 18});
    platform::GameObject* paste  = scene.findIncludingInactive("PasteGame");
    platform::GameObject* parent = paste ? paste->parent() : nullptr;
    platform::Engine& engine     = scene.engine();
    auto& button                 = b.button(
                        "PlayOnline", parent, {830, 672}, {160, 44}, "Play online",
                        [&engine] { engine.loadScene(ONLINE_SCENE_NAME); }, {0.25f, 0.27f, 0.33f, 1}, 18);
    auto& placement = button.addComponent<OnlineEntryPlacement>();
    // Searched among inactive objects too, so a hidden button still serves as an anchor.
    placement.clock = scene.findIncludingInactive("TimeControlButton");
    placement.paste = paste;
}

}  // namespace korvane::online
