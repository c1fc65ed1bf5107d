/*
 * Polls the player's audio each frame and derives the button's sprite and the caption's visibility
 * from it.
 */
#include "ui/screens/play_button_face.h"

void PlayButtonFace::Update() {
    const PlayView* view = _viewPlay.get();
    const bool playing = view && view->_audio && view->_audio->isPlaying();
    if (engine::Image* image = _image.get()) {
        const auto& wanted = playing ? _spriteStop : _spritePlay;
        // A missing sprite leaves the present one showing.
        if (wanted && image->sprite != wanted) image->sprite = wanted;
    }
    if (engine::Text* caption = _caption.get()) caption->gameObject()->SetActive(playing);
}
