#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/sprite_ref.h"
#include "engine/assets/asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/reflect/reflect.h"

// One sound of a topic. Loading a topic opens each clip's header only; the samples are
// decoded when the clip is first played.
struct TopicElement {
    REFLECT(TopicElement, NameElement, Icon, Audio)

    std::string NameElement;  // display name, unique within its topic (the lookup key)
    SpriteRef Icon;
    std::shared_ptr<engine::AudioClip> Audio;

    // A sound the user added (never authored): its id in the library, the character its tile
    // shows on palette colour `PaletteIndex` in place of an icon, and the gain it plays at.
    // Its clip is opened on first play, from the library.
    std::string LibraryId;
    std::string Glyph;
    int PaletteIndex = -1;
    float Gain = 1.0f;
};

// A named list of sounds, in display order. Asset file:
//   {"type": "TopicData", "nameTocpic": "Animals",
//    "_topics": [{"NameElement": "Cow", "Icon": "Sprites/Sounds/cow", "Audio": "Sounds/Animals/cow"}]}
class TopicData : public engine::Asset {
    REFLECT_DERIVED(TopicData, engine::Asset, nameTocpic, _topics)
  public:
    // Spelling kept on purpose: see src/NAMES.md.
    std::string nameTocpic;
    std::vector<TopicElement> _topics;

    // The first element whose NameElement equals `nameStr` exactly (case-sensitive), or null.
    const TopicElement* OnGetTopicWithName(const std::string& nameStr) const;
};
