#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/screens/play_view.h"

// What the player shows about its sound: the play button carries a stop symbol while the
// sound plays (a tap then stops it), and the caption above reads "NOW PLAYING" only then.
class PlayButtonFace : public engine::Behaviour {
    REFLECT_DERIVED(PlayButtonFace, engine::Behaviour, _viewPlay, _image, _spritePlay, _spriteStop, _caption)
  public:
    engine::Ref<PlayView> _viewPlay;
    engine::Ref<engine::Image> _image;
    std::shared_ptr<engine::Sprite> _spritePlay;
    std::shared_ptr<engine::Sprite> _spriteStop;
    engine::Ref<engine::Text> _caption;

    void Update() override;
};
