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
