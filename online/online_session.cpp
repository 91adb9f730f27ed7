#include "online/online_session.h"

#include "board_scene/chess_board_script.h"
#include "board_scene/chess_scene.h"
#include "board_scene/game_actions.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "relay/ch_socket.h"
#include "scene_kit/text_fit.h"
#include "scene_kit/translation.h"
#include "scene_kit/widget_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvane::online {

namespace {

using platform::Color;
using platform::Vec2;

constexpr const char* RELAY_OBJECT = "Relay";
constexpr const char* MENU_SCENE   = "Menu_Free";
constexpr Color PANEL{0.16f, 0.17f, 0.21f, 0.97f};
constexpr Color MUTED{0.72f, 0.74f, 0.80f, 1};
constexpr Color BUTTON{0.25f, 0.27f, 0.33f, 1};
// Marks a text for the catalogues; the widget builder shows it in the player's language.
constexpr const char* N_(const char* english) {
    return english;
}
// Failed requests in a row after which the bridge is taken for gone.
constexpr int LOST_AFTER_FAILURES = 12;
// How long news stays over the board.
constexpr double NOTICE_SECONDS = 6;
// The smallest font the server's words on the end banner shrink to before they are cut.
constexpr int RESULT_DETAIL_MIN_FONT = 12;

// The password typed on the online screen: in memory only, for as long as the program
// runs, so that a later visit to the screen logs in with it too.
std::string& sessionPassword() {
    static std::string password;
    return password;
}

bool sameMoves(const game::Game& a, const game::Game& b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const cgSimpleMove& x = a.moves()[i];
        const cgSimpleMove& y = b.moves()[i];
        if (x.from != y.from || x.to != y.to || x.promotion != y.promotion) {
            return false;
        }
    }
    return true;
}

// "Slowmover (1520)": a player as the panels name them; a player without a rating (a guest's
// "++++", an unrated "----") by the name alone.
std::string withRating(const std::string& name, const std::string& rating) {
    const bool rated = !rating.empty() && std::all_of(rating.begin(), rating.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    return rated ? name + " (" + rating + ")" : name;
}

}  // namespace

void OnlineSession::awake() {
    addTextOperation("TcpAccess", [this](const std::string& access) {
        if (access == "YES") {
            if (!_connecting) {
                _connecting = true;
                _say(tr("Connecting to the chess server..."));
                _toRelay("ConnectServer");
            }
        } else {
            _say(tr("Online play is not available: the bridge program korvane-relay-bridge is "
                    "not beside the game."));
        }
    });
    addTextOperation("TcpStatus", [this](const std::string& text) {
        const int before = _relayStatus;
        _relayStatus     = std::atoi(text.c_str());
        if (_relayStatus >= 7 && !_sessionSetUp) {
            // Logged in: positions as 12-field board lines, long lines left whole.
            _sessionSetUp = true;
            _command("set style 12");
            _command("iset nowrap 1");
        }
        if (_relayStatus == 9 && before < 9 && before >= 2) {
            _say(tr("Logged in. Pick a seek, post one, or find a game."));
        }
        if (_relayStatus != before) {
            _refreshPanel();
        }
    });
    addTextOperation("TcpAddMessage", [this](const std::string& text) {
        std::string line = text;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        _line(line);
    });
    addTextOperation("TcpOurColor", [](const std::string&) {});
    addOperation("GoMenu", [this] { engine().loadScene(MENU_SCENE); });
}

void OnlineSession::start() {
    _relay = scene().findComponent<relay::Ch_socket>();
    if (_relay) {
        if (!sessionPassword().empty()) {
            _relay->password = sessionPassword();
        }
        _mask = relay::SecretMask(_relay->password);
    }
    if (platform::GameObject* object = scene().find("ChessBoard")) {
        _board   = object->getComponent<board::cgChessBoardScript>();
        _actions = object->getComponent<board::cgGameActions>();
    }
    _refreshPanel();
}

void OnlineSession::_toRelay(const char* operation, const std::string& argument) {
    scene().sendMessage(RELAY_OBJECT, operation, argument);
}

void OnlineSession::_command(const std::string& text) {
    // A raw command goes out in any state of the relay once it polls.
    _toRelay("SendLinesOUT", "CMD: " + text);
}

void OnlineSession::_say(const std::string& text) {
    _news = text;
    if (notice) {
        // Over the board while a game is there to be seen and its banner does not say it.
        const bool banner = _board && _board->game().over();
        notice->text      = (_game.started() || _lost) && !banner ? text : std::string();
        _noticeShownAt    = time().time();
    }
    _refreshPanel();
}

void OnlineSession::_line(const std::string& line) {
    if (line.empty()) {
        return;
    }
    if (line.rfind("Trying to connect and start a game", 0) == 0) {
        return;  // the relay's greeting for a console
    }
    const std::string shown = _mask.feed(line + "\n");
    // The last line worth reading (not a bare prompt, not a board) shows at the lobby's foot.
    if (shown.find_first_not_of("\n fics%") != std::string::npos
        && shown.find("<12> ") == std::string::npos) {
        _shownLine = shown.substr(0, shown.find_last_not_of('\n') + 1);
        while (_shownLine.rfind("fics% ", 0) == 0) {
            _shownLine.erase(0, 6);
        }
        if (serverLine) {
            constexpr std::size_t SHOWN = 72;
            serverLine->text =
                _shownLine.size() > SHOWN ? _shownLine.substr(0, SHOWN) + "..." : _shownLine;
        }
    }
    if (const auto board = readBoardLine(line)) {
        const OnlineGame::Update update = _game.apply(*board);
        if (update == OnlineGame::Update::Ignored) {
            return;
        }
        if (update == OnlineGame::Update::Started) {
            _saved      = false;
            _restartDue = true;
            _freshGame  = true;
            _seeks.clear();
            // The relay answers no seek while a game is on.
            _toRelay("AutoMode", "OFF");
            _say(fill(_game.playerWhite() ? tr("Game %1: you play white.")
                                          : tr("Game %1: you play black."),
                      {std::to_string(_game.gameNumber())}));
        } else if (update == OnlineGame::Update::Resynced) {
            _restartDue = true;
        }
        _syncDue = true;
        if (_board) {
            game::GameClock& clock = _board->clock();
            if (update == OnlineGame::Update::Started || !clock.enabled()) {
                clock = game::GameClock(game::TimeControl{board->initialMinutes * 60000LL,
                                                          board->incrementSeconds * 1000LL});
            }
            clock.setRemaining(_game.seconds(true) * 1000LL, _game.seconds(false) * 1000LL);
        }
    } else if (const auto start = readGameStart(line)) {
        _game.announce(*start);
    } else if (const auto end = readGameEnd(line)) {
        if (_game.finish(*end)) {
            _endDue  = true;
            _syncDue = true;
            _say(end->why + ".");
        }
    } else if (const auto seek = readSeek(line)) {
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
        if (_actions && _game.active()) {
            _actions->showDrawOffer(*offer);
        }
        _say(fill(tr("%1 offers a draw."), {*offer}));
    } else if (line.rfind("[bridge] The chess server closed", 0) == 0
               || line.rfind("[bridge] The connection to the chess server", 0) == 0
               || line.rfind("[bridge] Cannot reach", 0) == 0) {
        _lose(_mask.feed(line.substr(9)));
    } else if (line.find("Illegal move") != std::string::npos) {
        // The server did not take the move the board played: the board follows the server.
        _restartDue = _game.started();
        _syncDue    = true;
        _say(tr("The server did not take that move."));
    } else if (line.find("declines the draw") != std::string::npos
               || line.find("That seek is not available") != std::string::npos
               || line.find("Your seek has been posted") != std::string::npos) {
        _say(_mask.feed(line));
    }
}

void OnlineSession::_startOnBoard() {
    if (!_board) {
        return;
    }
    game::Game shown = _game.game();
    shown.setTag("White", withRating(_game.name(true), _game.rating(true)));
    shown.setTag("Black", withRating(_game.name(false), _game.rating(false)));
    const bool fresh            = _freshGame;
    _freshGame                  = false;
    const game::GameClock clock = _board->clock();
    _board->startOnlineGame(std::move(shown), _game.playerWhite());
    _board->clock() = clock;
    if (_actions && fresh) {
        _actions->newGameFile();
    }
    showLobby(false);
}

void OnlineSession::_syncBoard() {
    if (!_board || !_game.started()) {
        return;
    }
    const game::Game& server = _game.game();
    const game::Game& shown  = _board->game();
    const std::size_t have   = shown.plies();
    const std::size_t served = server.plies();
    if (!_restartDue) {
        if (!sameMoves(server, shown, std::min(have, served))) {
            _restartDue = true;
        } else if (served == have + 1) {
            // The opponent's move, shown as a move.
            _restartDue = !_board->playServerMove(server.moves().back());
        } else if (served > have + 1 || (have > served + 1)
                   || (have == served + 1 && !shown.whiteToMove() != _game.playerWhite())) {
            // A move the board missed, or one the server never played.
            _restartDue = true;
        }
    }
    if (_restartDue) {
        _restartDue = false;
        _startOnBoard();
    }
}

void OnlineSession::_endOnBoard() {
    const game::Game& server = _game.game();
    if (_board && _actions && server.end() && !_board->game().over()) {
        _actions->endGame(*server.end());
    }
    // The banner says it in the server's words ("GuestABCD resigns").
    if (_board && _board->views().gameOverDetail && !_game.endWords().empty()) {
        platform::Text& detail = *_board->views().gameOverDetail;
        kit::showFitted(detail, _game.endWords(), detail.fontSize, RESULT_DETAIL_MIN_FONT);
    }
    if (notice) {
        notice->text.clear();  // the banner says it
    }
    _saveGame();
    // A game the server ended without a result (aborted, adjourned) has no banner: the
    // lobby comes back with the server's words.
    if (!server.end()) {
        showLobby(true);
    }
}

void OnlineSession::_lose(const std::string& why) {
    if (_lost) {
        return;
    }
    _lost = true;
    // The game as it stood is kept, on the board and in its file.
    if (_game.started()) {
        _saveGame();
    }
    _say(fill(tr("Connection lost: %1"), {why}));
}

void OnlineSession::update() {
    if (_relay && _relay->failedRequests() >= LOST_AFTER_FAILURES && _relayStatus >= 2) {
        _lose(tr("the bridge program does not answer."));
    }
    // A bridge that ends at once could not have the relay's port: another game on this
    // machine holds it.
    if (_relay && _relay->pDrovalink && _relayStatus >= 1 && !_lost && !_leaving
        && !_relay->pDrovalink->running()) {
        _lose(_game.started() ? tr("the bridge program ended.")
                              : tr("the bridge program ended (is another game online here?)."));
    }
    // News over the board gives way to the game after a while; a lost connection stays.
    if (notice && !notice->text.empty() && !_lost
        && time().time() - _noticeShownAt > NOTICE_SECONDS) {
        notice->text.clear();
    }
    // The board follows the server between its own animations.
    if (_board && !_board->moveAnimating()) {
        if (_syncDue) {
            _syncDue = false;
            _syncBoard();
        }
        if (_endDue && !_syncDue) {
            _endDue = false;
            _endOnBoard();
        }
        _board->setOnlinePlaying(_game.active() && !_lost);
    }
}

void OnlineSession::_refreshPanel() {
    if (status) {
        std::string text = _news;
        if (text.empty()) {
            text = _relayStatus < 2 ? tr("Starting the bridge...") : tr("Logging in...");
        }
        status->text = text;
    }
    for (std::size_t i = 0; i < seekButtons.size(); ++i) {
        platform::Button* b = seekButtons[i];
        if (!b) {
            continue;
        }
        if (i < _seeks.size() && !_game.active()) {
            const SeekLine& s = _seeks[i];
            b->label          = s.name + " (" + s.rating + ")  " + std::to_string(s.minutes) + " "
                       + std::to_string(s.increment) + " "
                       + (s.rated ? std::string(tr("rated")) + " " : std::string()) + s.category;
            b->gameObject().setActive(true);
        } else {
            b->gameObject().setActive(false);
        }
    }
    const bool free = !_game.active() && !_lost && _relayStatus >= 9;
    if (findButton) {
        findButton->interactable = free;
    }
    for (platform::Button* choice : seekChoiceButtons) {
        if (choice) {
            choice->interactable = free;
        }
    }
    if (boardButton) {
        boardButton->gameObject().setActive(_game.started() || _board == nullptr);
    }
}

void OnlineSession::showLobby(bool shown) {
    if (lobby) {
        lobby->setActive(shown);
    }
    if (notice) {
        notice->text = shown ? std::string() : _news;
    }
    _refreshPanel();
}

void OnlineSession::chooseLogin(const std::string& name) {
    const bool letters = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (!letters || (!name.empty() && name.size() < 3)) {
        _say(tr("An account name is 3 to 17 letters."));
    } else {
        prefs().setString(ONLINE_LOGIN_KEY, name);
        _say(name.empty() ? std::string(tr("The next connection logs in as a guest."))
                          : fill(tr("The next connection logs in as %1 with the password typed "
                                    "beside it (or from KORVANE_FICS_PASSWORD)."),
                                 {name}));
    }
}

void OnlineSession::choosePassword(const std::string& password) {
    sessionPassword() = password;
    if (_relay) {
        // The relay sends it at the server's password prompt of this connection or a later
        // one; none typed falls back to the setting.
        const char* setting = std::getenv(relay::PASSWORD_VARIABLE);
        _relay->password    = !password.empty() ? password : setting ? setting : "";
        _mask               = relay::SecretMask(_relay->password);
    }
    _say(password.empty() ? tr("No password typed: the one from KORVANE_FICS_PASSWORD is used.")
                          : tr("Password kept in memory for this session only, never stored; "
                               "the account's next login uses it."));
}

void OnlineSession::answerSeek(std::size_t shown) {
    if (shown < _seeks.size() && !_game.active() && !_lost) {
        _command(_seeks[shown].command);
        _say(fill(tr("Answering %1's seek..."), {_seeks[shown].name}));
    }
}

void OnlineSession::postSeek(std::size_t choice) {
    if (choice < SEEK_CHOICES.size() && !_game.active() && !_lost) {
        const SeekChoice c = SEEK_CHOICES[choice];
        _command("seek " + std::to_string(c.minutes) + " " + std::to_string(c.increment));
        _say(fill(tr("Seeking a %1 %2 game..."),
                  {std::to_string(c.minutes), std::to_string(c.increment)}));
    }
}

void OnlineSession::findGame() {
    if (_game.active() || _lost) {
        return;
    }
    // The relay answers the next seek of 10, 15 or 20 minutes.
    _toRelay("AutoMode", "ON");
    _toRelay("StartNextGame");
    _say(tr("Looking for a seek of 10, 15 or 20 minutes..."));
}

void OnlineSession::sendMove(const cgSimpleMove& move) {
    if (_lost) {
        return;
    }
    if (const auto command = _game.moveCommand(move)) {
        _command(*command);
    } else {
        // The board was ahead of the server's game: it follows the server again.
        _restartDue = true;
        _syncDue    = true;
    }
}

void OnlineSession::offerDraw() {
    if (_game.active() && !_lost) {
        _command("draw");
    }
}

void OnlineSession::resign() {
    if (_game.active() && !_lost) {
        _command("resign");
    }
}

void OnlineSession::nextGame() {
    if (_game.active() && !_lost) {
        _say(tr("This game is still on: resign or offer a draw first."));
        return;
    }
    showLobby(true);
}

void OnlineSession::leave() {
    if (_game.started() && !_saved) {
        _saveGame();
    }
    // The bridge ends with the session; the menu follows once the line has gone out.
    _leaving = true;
    _command("EXIT_FICSCALL");
    invoke("GoMenu", 0.5f);
}

void OnlineSession::_saveGame() {
    // An aborted game is over for the server (no longer started) but keeps its moves.
    if (_saved || !_actions || (!_game.started() && _game.game().plies() == 0)) {
        return;
    }
    _saved = true;
    if (const auto file = _actions->saveGameFile(false)) {
        _savedFile = file->string();
    }
}

void buildOnlineScene(platform::Scene& scene, const OnlineSceneOptions& options) {
    board::buildChessScene(scene);
    platform::Engine& engine = scene.engine();
    const Vec2 canvas        = engine.canvasSize();
    kit::WidgetBuilder b(scene, {{0.5f, 0.5f}, {1, 1, 1, 1}, BUTTON, 22});

    auto& front = scene.createObject("Script2").addComponent<OnlineSession>();
    if (platform::GameObject* board = scene.find("ChessBoard")) {
        if (auto* controller = board->getComponent<board::cgChessBoardScript>()) {
            controller->setOnline(&front);
        }
    }
    // The server the bridge reaches names the games' Site.
    if (const char* host = std::getenv("KORVANE_FICS_HOST"); host != nullptr && *host != '\0') {
        front.setServerName(host);
    }
    auto& relay = scene.createObject(RELAY_OBJECT).addComponent<relay::Ch_socket>(options.services);
    relay.bridgePort        = options.bridgePort;
    relay.inlineRequests    = options.inlineRequests;
    const std::string login = engine.prefs().getString(ONLINE_LOGIN_KEY, "");
    if (!login.empty()) {
        relay.login = login;
    }

    // What the server says during a game: over the board's top edge between the side
    // panels on a wide screen, in the band under the top panel on a tall one.
    const float noticeY = canvas.y > canvas.x ? canvas.y - 205 : canvas.y - 16;
    front.notice = b.text("OnlineNotice", nullptr, {canvas.x / 2, noticeY}, {canvas.x - 40, 26}, "",
                          18, {0.98f, 0.84f, 0.40f, 1})
                       .getComponent<platform::Text>();

    // The lobby: a panel over the dimmed board, catching every touch beneath it.
    auto& lobby = b.modalLayer("OnlineLobby", nullptr, {0, 0, 0, 0.55f});
    front.lobby = &lobby;
    const Vec2 size{std::min(canvas.x - 40, 640.0f), std::min(canvas.y - 40, 600.0f)};
    const Vec2 at{(canvas.x - size.x) / 2, (canvas.y - size.y) / 2};
    b.image("OnlinePanel", &lobby, {canvas.x / 2, canvas.y / 2}, size, "ui.white", PANEL);
    const float x     = canvas.x / 2;
    const float width = size.x - 40;
    float y           = at.y + size.y - 34;
    b.text("OnlineTitle", &lobby, {x, y}, {width, 36}, N_("Play online"), 28, {1, 1, 1, 1});
    y -= 44;
    front.status = b.text("OnlineStatus", &lobby, {x, y}, {width, 44}, "", 18, MUTED)
                       .getComponent<platform::Text>();
    y -= 50;
    // The account for the next connection and, beside it, its password (masked, kept in
    // memory for the session; KORVANE_FICS_PASSWORD when none is typed).
    const float accountWidth = std::floor((width - 10) * 0.55f);
    const float secretWidth  = width - 10 - accountWidth;
    auto& account   = b.inputField("OnlineLogin", &lobby, {x - width / 2 + accountWidth / 2, y},
                                   {accountWidth, 36}, N_("Account (empty: a guest)"), 17,
                                   [&front](const std::string& name) { front.chooseLogin(name); });
    auto* field     = account.getComponent<platform::InputField>();
    field->fontSize = 18;
    field->setText(login, false);
    auto& secret      = b.inputField("OnlinePassword", &lobby, {x + width / 2 - secretWidth / 2, y},
                                     {secretWidth, 36}, N_("Password"), 64,
                                     [&front](const std::string& text) { front.choosePassword(text); });
    auto* secretField = secret.getComponent<platform::InputField>();
    secretField->fontSize = 18;
    secretField->masked   = true;
    secretField->setText(sessionPassword(), false);
    y -= 48;
    const float seeksTop = y;

    // From the foot of the panel up: the last server line, the actions and the seek
    // choices; the seeks seen fill what is left between.
    front.serverLine =
        b.text("OnlineServerLine", &lobby, {x, at.y + 16}, {width, 20}, "", 13, MUTED)
            .getComponent<platform::Text>();
    y              = at.y + 54;
    const auto row = [&](std::vector<std::pair<std::string, std::function<void()>>> buttons,
                         const std::vector<std::string>& names) {
        const float gap  = 10;
        const float each = (width - gap * static_cast<float>(buttons.size() - 1))
                           / static_cast<float>(buttons.size());
        std::vector<platform::Button*> made;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const float cx = x - width / 2 + each / 2 + static_cast<float>(i) * (each + gap);
            auto& button   = b.button(names[i], &lobby, {cx, y}, {each, 40}, buttons[i].first,
                                      buttons[i].second, BUTTON, 18);
            made.push_back(button.getComponent<platform::Button>());
        }
        y += 48;
        return made;
    };
    const auto actions = row({{N_("Find a game"), [&front] { front.findGame(); }},
                              {N_("Show the board"), [&front] { front.showLobby(false); }},
                              {N_("Menu"), [&front] { front.leave(); }}},
                             {"OnlineFind", "OnlineShowBoard", "OnlineMenu"});
    front.findButton   = actions[0];
    front.boardButton  = actions[1];
    const auto choices = row({{N_("Seek 5 min"), [&front] { front.postSeek(0); }},
                              {N_("Seek 10 min"), [&front] { front.postSeek(1); }},
                              {N_("Seek 15+10"), [&front] { front.postSeek(2); }}},
                             {"OnlineSeek5", "OnlineSeek10", "OnlineSeek15"});
    std::copy(choices.begin(), choices.end(), front.seekChoiceButtons.begin());
    const float seeksBottom = y - 24;

    y = seeksTop;
    for (std::size_t i = 0; i < OnlineSession::SHOWN_SEEKS && y - 36 >= seeksBottom; ++i) {
        auto& seek = b.button(
            "OnlineSeek" + std::to_string(i), &lobby, {x, y - 18}, {width, 36}, "",
            [&front, i] { front.answerSeek(i); }, {0.22f, 0.30f, 0.42f, 1}, 18);
        front.seekButtons[i] = seek.getComponent<platform::Button>();
        seek.setActive(false);
        y -= 42;
    }
}

namespace {

// Keeps the menu's "Play online" button beside the menu's top bar wherever the menu's
// layout puts that bar: left of the clock button on a wide screen, under the bar on a
// tall one, at the bar's scale.
class OnlineEntryPlacement : public platform::Component {
public:
    platform::GameObject* clock = nullptr;
    platform::GameObject* paste = nullptr;
    float width                 = 160;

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
            at = {c.x - (clockWidth + width) * scale / 2 - 10 * scale, c.y, c.z};
        }
        gameObject().setLocalPosition(at);
        gameObject().setLocalScale(clock->localScale());
    }
};

}  // namespace

void addOnlineEntry(platform::Scene& scene) {
    kit::WidgetBuilder b(scene, {{0.5f, 0.5f}, {1, 1, 1, 1}, BUTTON, 18});
    platform::GameObject* paste  = scene.findIncludingInactive("PasteGame");
    platform::GameObject* parent = paste ? paste->parent() : nullptr;
    platform::Engine& engine     = scene.engine();
    auto& button                 = b.button(
                        "PlayOnline", parent, {830, 672}, {160, 44}, N_("Play online"),
                        [&engine] { engine.loadScene(ONLINE_SCENE_NAME); }, BUTTON, 18);
    auto& placement = button.addComponent<OnlineEntryPlacement>();
    placement.clock = scene.findIncludingInactive("TimeControlButton");
    placement.paste = paste;
}

}  // namespace korvane::online
