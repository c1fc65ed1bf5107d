/*
 * Four panels are switched from a tab bar. Start connects the buttons that are set, and a click
 * reaches OnSelectTab, which recolours the icons, hides the old panel and shows the new one.
 * ContentOf and IconOf translate a tab into its widgets and give null for an unset one, which is
 * then skipped.
 */
#include "ui/screens/start_view.h"

#include "ads/ad_mgr.h"

namespace {
// OnSelectTab recolours only the tabs listed here, so a new Tab value needs an entry too.
constexpr StartView::Tab kTabs[] = {StartView::Tab::home, StartView::Tab::hot, StartView::Tab::favourist,
                                    StartView::Tab::meme};
}  // namespace

void StartView::On_Setup(ParamView* param) {
    BaseView::On_Setup(param);
    if (AdMgr* ads = AdMgr::Instance()) ads->OnBannerView(false);
}

void StartView::Start() {
    engine::Ref<StartView> self = this;
    auto wire = [self](engine::Button* button, Tab tab) {
        if (!button) return;
        button->onClick.AddListener([self, tab] {
            if (self) self->OnSelectTab(tab);
        });
    };
    wire(_btnHome.get(), Tab::home);
    wire(_btnFavourist.get(), Tab::favourist);
    wire(_btnHot.get(), Tab::hot);
    wire(_btnMeme.get(), Tab::meme);
}

void StartView::OnSelectTab(Tab tab) {
    for (Tab each : kTabs) {
        if (engine::Image* icon = IconOf(each))
            icon->color = each == tab ? _selectColor : engine::Color::White();
    }
    // Choosing the current tab again skips the hiding, but its panel still gets another OnShow.
    if (_currentTab != tab) {
        if (BaseContents* current = ContentOf(_currentTab)) current->OnHide();
    }
    if (BaseContents* chosen = ContentOf(tab)) chosen->OnShow();
    // Written last, because the hiding step above needs the previous tab.
    _currentTab = tab;
}

BaseContents* StartView::ContentOf(Tab tab) const {
    switch (tab) {
        case Tab::home:
            return _homeContent.get();
        case Tab::hot:
            return _hotContent.get();
        case Tab::favourist:
            return _favourContent.get();
        case Tab::meme:
            return _memeContent.get();
    }
    return nullptr;
}

engine::Image* StartView::IconOf(Tab tab) const {
    switch (tab) {
        case Tab::home:
            return _iconHome.get();
        case Tab::hot:
            return _iconHot.get();
        case Tab::favourist:
            return _iconFavourist.get();
        case Tab::meme:
            return _iconMeme.get();
    }
    return nullptr;
}
