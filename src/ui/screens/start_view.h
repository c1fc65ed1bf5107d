#pragma once

#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "ui/framework/view_mgr.h"
#include "ui/screens/base_contents.h"

// The main screen: four panels (home, hot, favourites, meme) and a bottom tab bar. One panel
// is shown at a time; the selected tab's icon carries the highlight colour, the others are
// white. Becoming the current view hides the banner.
class StartView : public BaseView {
  public:
    // Spelling kept on purpose: see src/NAMES.md.
    enum class Tab { home = 0, hot = 1, favourist = 2, meme = 3 };

    REFLECT_DERIVED(StartView, BaseView, _selectColor, _homeContent, _hotContent, _favourContent,
                    _memeContent, _iconHome, _iconHot, _iconFavourist, _iconMeme, _btnHome, _btnHot,
                    _btnFavourist, _btnMeme, _currentTab)
  public:
    engine::Color _selectColor;
    engine::Ref<BaseContents> _homeContent;
    engine::Ref<BaseContents> _hotContent;
    engine::Ref<BaseContents> _favourContent;
    engine::Ref<BaseContents> _memeContent;
    engine::Ref<engine::Image> _iconHome;
    engine::Ref<engine::Image> _iconHot;
    // Spelling kept on purpose: see src/NAMES.md.
    engine::Ref<engine::Image> _iconFavourist;
    engine::Ref<engine::Image> _iconMeme;
    engine::Ref<engine::Button> _btnHome;
    engine::Ref<engine::Button> _btnHot;
    // Spelling kept on purpose: see src/NAMES.md.
    engine::Ref<engine::Button> _btnFavourist;
    engine::Ref<engine::Button> _btnMeme;
    Tab _currentTab = Tab::home;

    void On_Setup(ParamView* param) override;
    void Start() override;

  private:
    void OnSelectTab(Tab tab);
    BaseContents* ContentOf(Tab tab) const;
    engine::Image* IconOf(Tab tab) const;
};
