#pragma once

#include <memory>

#include "config/config_mini_game.h"
#include "ui/screens/base_contents.h"
#include "ui/screens/mini_content.h"

// The home panel: one item per sound category, built on the panel's first frame, with the
// user's own sounds ("My sounds") first once they hold anything (the list is built again when
// that changes). Tapping a category opens its sounds in the overlay list.
class HomeContent : public BaseContents {
    REFLECT_DERIVED(HomeContent, BaseContents, _config, _parentContent, _prefabsItem, _miniContent)
  public:
    // The category table shown; when not authored, the one the configuration manager loaded.
    std::shared_ptr<ConfigMiniGame> _config;
    engine::Ref<engine::Transform> _parentContent;
    // The first item, authored inside the container; the others are copies of it.
    engine::Ref<engine::GameObject> _prefabsItem;
    engine::Ref<MiniContent> _miniContent;

    void Start() override;
    void Update() override;
    // Closes the category overlay together with the panel.
    void OnHide() override;

  private:
    void Build();
    bool showsMySounds_ = false;
};
