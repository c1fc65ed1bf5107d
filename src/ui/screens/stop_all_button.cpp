/*
 * Polls the board each frame and switches the button's object only when its state differs, taking
 * a missing board as nothing playing.
 */
#include "ui/screens/stop_all_button.h"

#include "engine/core/game_object.h"
#include "ui/screens/board_voices.h"

void StopAllButton::OnClickStopAll() {
    if (BoardVoices* board = BoardVoices::Instance()) board->StopAll();
}

void StopAllButton::Update() {
    if (!_button) return;
    BoardVoices* board = engine::FindObjectOfType<BoardVoices>();
    const bool show = board && board->AnyPlaying();
    if (_button->activeSelf() != show) _button->SetActive(show);
}
