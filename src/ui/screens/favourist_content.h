#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/topic_data.h"
#include "engine/assets/template.h"
#include "ui/screens/base_contents.h"

// The favourites panel: rebuilt from the stored favourites each time it is enabled, its items
// deactivated each time it is disabled. A placeholder shows while there are none. Entries
// whose topic or sound is no longer in the catalogue get no item.
// Spelling kept on purpose: see src/NAMES.md.
class FavouristContent : public BaseContents {
    REFLECT_DERIVED(FavouristContent, BaseContents, _memeTopic, _parentContents, _content, _noFavor,
                    _lstFavour)
  public:
    // The topic of entries named "Meme" (the meme list's own topic).
    std::shared_ptr<TopicData> _memeTopic;
    engine::Ref<engine::Transform> _parentContents;
    std::shared_ptr<engine::Template> _content;
    engine::Ref<engine::GameObject> _noFavor;
    // The favourites as last read.
    std::vector<std::string> _lstFavour;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Build();
    const TopicElement* FindElement(const std::string& entry, std::string& topicName) const;
};
