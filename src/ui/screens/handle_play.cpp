/*
 * Forwards presses, releases and submits on the button to the play view, doing nothing without
 * one.
 */
#include "ui/screens/handle_play.h"

void HandlePlay::OnPointerDown(engine::PointerEventData&) {
    if (_viewPlay) _viewPlay->OnPlaying();
}

void HandlePlay::OnPointerUp(engine::PointerEventData&) {
    if (_viewPlay) _viewPlay->OnStopping();
}

void HandlePlay::OnSubmit() {
    if (!_viewPlay) return;
    _viewPlay->OnPlaying();
    _viewPlay->OnStopping();
}
