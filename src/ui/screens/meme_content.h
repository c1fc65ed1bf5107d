#pragma once

#include <memory>

#include "config/topic_data.h"
#include "engine/assets/template.h"
#include "ui/screens/base_contents.h"

// The meme panel: every sound of the meme topic, built once on the panel's first frame.
class MemeContent : public BaseContents {
    REFLECT_DERIVED(MemeContent, BaseContents, memeData, _parentContents, _content)
  public:
    std::shared_ptr<TopicData> memeData;
    engine::Ref<engine::Transform> _parentContents;
    std::shared_ptr<engine::Template> _content;

    void Start() override;
};
