#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/callbacks.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The item of every list: a tinted background, an icon, a title and one tap action. The
// object also carries the Button that is tapped.
class ActionButton : public engine::Behaviour {
    REFLECT_DERIVED(ActionButton, engine::Behaviour, _title, _icon, _bg, _glyph, _focus)
  public:
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _bg;
    // A large character drawn in place of the icon (the tiles of the user's own sounds).
    engine::Ref<engine::Text> _glyph;
    // The mark of the item chosen with the keyboard (optional).
    engine::Ref<engine::GameObject> _focus;

    void BGColor(const engine::Color& color);
    // Takes any asset; only a sprite shows (icons of the catalogue are held as plain assets).
    void Icon(const std::shared_ptr<engine::Asset>& sprite);
    void Title(const std::string& title);
    // Shows `glyph` in place of the icon; an empty one shows the icon again.
    void Glyph(const std::string& glyph);
    void Focused(bool focused);
    // Replaces the run-time click listeners of the button, so that a reused item runs only
    // the action of the entry it shows now; listeners written in the template stay.
    void CallBack(engine::Action action);

    // The sound a quick click on the item plays at once (middle click, Shift+click), found when
    // clicked (one of My sounds is decoded only then); none for items that are not a sound.
    std::function<std::shared_ptr<engine::AudioClip>()> quickClip;
};
