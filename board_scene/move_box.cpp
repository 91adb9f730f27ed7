#include "board_scene/chess_board_script.h"
#include "board_scene/hand_moves.h"
#include "board_scene/typed_move.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scene_kit/translation.h"

namespace korvane::board {

namespace {

// The character a key press types, for the first key of a move (a window delivers typed
// text only while a field has the focus, so that key arrives as a press): letters lower
// case unless Shift is held, digits as they are; "" for any other key.
std::string typedByKey(const platform::Input& in) {
    using platform::Key;
    const bool shift = in.keyHeld(Key::LeftShift) || in.keyHeld(Key::RightShift);
    for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::Z); ++k) {
        if (in.keyPressed(static_cast<Key>(k))) {
            const int offset = k - static_cast<int>(Key::A);
            return std::string(1, static_cast<char>((shift ? 'A' : 'a') + offset));
        }
    }
    for (int k = static_cast<int>(Key::Num0); k <= static_cast<int>(Key::Num9); ++k) {
        if (in.keyPressed(static_cast<Key>(k))) {
            return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Num0))));
        }
    }
    return {};
}

// A move begins with a file, a piece letter or castling's "O" or "0".
bool beginsAMove(char c) {
    return (c >= 'a' && c <= 'h') || std::string_view("KQRBNO0").find(c) != std::string_view::npos;
}

}  // namespace

bool HandMoves::moveBoxOpen() const {
    return _moveBox && _moveBox->activeSelf();
}

void HandMoves::_closeMoveBox() {
    if (_moveField) {
        _moveField->endEdit();
        _moveField->setText("", false);
    }
    if (_moveBox) {
        _moveBox->setActive(false);
    }
}

bool HandMoves::_followMoveBox() {
    platform::Scene& scene = _board.scene();
    if (!_moveBox) {
        _moveBox = scene.findIncludingInactive("MoveBox");
        if (platform::GameObject* field = scene.findIncludingInactive("MoveBoxField")) {
            _moveField = field->getComponent<platform::InputField>();
        }
        if (platform::GameObject* error = scene.findIncludingInactive("MoveBoxError")) {
            _moveError = error->getComponent<platform::Text>();
        }
    }
    if (!_moveBox || !_moveField || !_moveError) {
        return false;
    }
    const platform::Input& in = _board.input();
    if (!_moveBox->activeSelf()) {
        using platform::Key;
        platform::GameObject* pause = scene.findIncludingInactive("PausePanel");
        platform::GameObject* keys  = scene.findIncludingInactive("KeysPanel");
        const bool chord            = in.keyHeld(Key::LeftControl) || in.keyHeld(Key::RightControl)
                           || in.keyHeld(Key::LeftAlt) || in.keyHeld(Key::RightAlt);
        // Another field being edited keeps its typing.
        auto* editing        = dynamic_cast<platform::InputField*>(_board.engine().focusedWidget());
        const bool elsewhere = editing && editing != _moveField && editing->focused()
                               && editing->gameObject().activeInHierarchy();
        if (chord || _board.game().over() || !_board.playerCanMove()
            || (pause && pause->activeSelf()) || (keys && keys->activeSelf()) || elsewhere) {
            return false;
        }
        std::string first = in.typedText();
        if (first.empty()) {
            first = typedByKey(in);
        }
        if (first.empty() || !beginsAMove(first.front())) {
            return false;
        }
        _moveBox->setActive(true);
        _moveError->text = "";
        _moveField->setText(first, false);
        _moveField->focus();
        return true;
    }
    // Escape or a right-click closes the box, the move not played.
    if (in.keyPressed(platform::Key::Escape) || in.secondaryDown()) {
        _closeMoveBox();
        return true;
    }
    if (in.keyPressed(platform::Key::Enter)) {
        _playTypedMove();
    }
    if (_moveBox->activeSelf() && !_moveField->focused()) {
        _moveField->focus();  // the box keeps the keys while it is open
    }
    return true;
}

void HandMoves::_playTypedMove() {
    const game::Game& game = _board.game();
    if (game.over() || !_board.playerCanMove()) {
        _closeMoveBox();
        return;
    }
    if (_board.pieces().moveAnimating() || _board.presentation().boardTurning()) {
        _moveError->text = tr("a move is still being shown");
        return;
    }
    const TypedMove typed = readTypedMove(game.board(), game.legalMoves(), _moveField->text());
    if (typed.moves.empty()) {
        // In the player's language; nothing changes on the board.
        const std::string count = *typed.errorCount != '\0' ? tr(typed.errorCount) : "";
        _moveError->text        = fill(tr(typed.errorPattern), {typed.errorSubject, count});
        return;
    }
    _closeMoveBox();
    _board.pieces().deselect();
    _play(typed.moves);
}

}  // namespace korvane::board
