#pragma once

#include <memory>
#include <vector>

#include "config/topic_data.h"
#include "engine/assets/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "ui/screens/virtual_grid.h"

// The sounds of one category, in an overlay inside the home panel. Shown by its opacity
// only: the overlay object stays active, and closing it deactivates its items. Only the tiles
// in view exist (a VirtualGrid), so a list of thousands opens as fast as one of ten.
class MiniContent : public engine::Behaviour {
    REFLECT_DERIVED(MiniContent, engine::Behaviour, _canvasGroup, _parentContent, _prefabsItem, _btnBack,
                    _txtTitle)
  public:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Transform> _parentContent;
    std::shared_ptr<engine::Template> _prefabsItem;
    engine::Ref<engine::Button> _btnBack;
    // The overlay's heading; shows the topic's name (may be absent).
    engine::Ref<engine::Text> _txtTitle;

    void Start() override;
    // Follows scrolling, and changes of the user's sounds while their list is open.
    void Update() override;
    // Fills the list with the topic's sounds and fades the overlay in.
    void OnSetup(const TopicData* topicData);
    // Fades the overlay out, then deactivates its items.
    void OnHide();
    // Shown or showing (it takes touches from the moment it starts to show until its hide).
    bool IsOpen() const;

  private:
    void Fill(const TopicData& topicData);
    bool showsMySounds_ = false;
    int shownRevision_ = -1;
    std::unique_ptr<VirtualGrid> grid_;
    std::vector<TopicElement> shown_;
};
