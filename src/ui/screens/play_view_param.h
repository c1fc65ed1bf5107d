#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "ui/framework/view_mgr.h"

// What the player view is set up with: the sound's name, its clip and its icon.
struct PlayViewParam : ParamView {
    std::string _nameSound;
    std::shared_ptr<engine::AudioClip> _audio;
    std::shared_ptr<engine::Sprite> _icon;
    // A sound the user added: its library id and its tile's character and colour.
    std::string _libraryId;
    std::string _glyph;
    int _paletteIndex = -1;
};
