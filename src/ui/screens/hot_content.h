#pragma once

#include <memory>

#include "engine/assets/template.h"
#include "ui/screens/base_contents.h"

// The hot panel: 10 to 14 sounds drawn at random (with repeats) from every category on the
// panel's first frame, kept until the app restarts.
class HotContent : public BaseContents {
    REFLECT_DERIVED(HotContent, BaseContents, _parentContents, _content)
  public:
    engine::Ref<engine::Transform> _parentContents;
    std::shared_ptr<engine::Template> _content;

    void Start() override;
};
