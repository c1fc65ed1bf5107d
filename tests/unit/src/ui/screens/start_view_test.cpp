/*
 * Checks how the start view switches between its four tabs, by tapping buttons and advancing game
 * time through the cross-fade. The fixture maps each Tab to its panel, icon and button, and
 * ExpectOnly states the settled condition that a switch must end in. Tests therefore look twice:
 * during the fade, when two panels are active, and after it, when one is left. The later tests
 * cover the return from the player view and the replacement of an item's click action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "support/screens_fixture.h"
#include "ui/screens/action_button.h"
#include "ui/screens/home_content.h"
#include "ui/screens/meme_content.h"
#include "ui/screens/play_view.h"

using namespace engine;
using screens_test::ScreensTest;

namespace {

using Tab = StartView::Tab;

class StartViewTest : public ScreensTest {
  protected:
    void SetUp() override { Boot(); }

    // Returns the base type, so tests that need panel-specific fields cast the result themselves.
    // The null after the switch is reached only by a value outside the four enumerators.
    BaseContents* Panel(Tab tab) const {
        switch (tab) {
            case Tab::home:
                return start_->_homeContent.get();
            case Tab::hot:
                return start_->_hotContent.get();
            case Tab::favourist:
                return start_->_favourContent.get();
            case Tab::meme:
                return start_->_memeContent.get();
        }
        return nullptr;
    }
    Image* Icon(Tab tab) const {
        switch (tab) {
            case Tab::home:
                return start_->_iconHome.get();
            case Tab::hot:
                return start_->_iconHot.get();
            case Tab::favourist:
                return start_->_iconFavourist.get();
            case Tab::meme:
                return start_->_iconMeme.get();
        }
        return nullptr;
    }
    Button* TabButton(Tab tab) const {
        switch (tab) {
            case Tab::home:
                return start_->_btnHome.get();
            case Tab::hot:
                return start_->_btnHot.get();
            case Tab::favourist:
                return start_->_btnFavourist.get();
            case Tab::meme:
                return start_->_btnMeme.get();
        }
        return nullptr;
    }

    // Exactly `shown` is active and opaque, and only its icon carries the highlight.
    void ExpectOnly(Tab shown) {
        for (Tab tab : {Tab::home, Tab::hot, Tab::favourist, Tab::meme}) {
            const std::string what = "tab " + std::to_string(static_cast<int>(tab));
            BaseContents* panel = Panel(tab);
            // A failed ASSERT leaves this helper but not the calling test, which carries on with
            // its next statement.
            ASSERT_NE(panel, nullptr) << what;
            EXPECT_EQ(panel->gameObject()->activeSelf(), tab == shown) << what;
            // Fade values are checked for the shown panel alone; the others must be switched off,
            // and their leftover alpha does not matter.
            if (tab == shown) {
                EXPECT_FLOAT_EQ(panel->_canvasGroup->alpha, 1.0f) << what;
                EXPECT_TRUE(panel->_canvasGroup->interactable) << what;
                EXPECT_TRUE(panel->_canvasGroup->blocksRaycasts) << what;
            }
            ExpectColor(Icon(tab)->color, tab == shown ? start_->_selectColor : Color::White(),
                        what + " icon");
        }
        EXPECT_EQ(start_->_currentTab, shown);
    }
};

TEST_F(StartViewTest, OpensOnHomeWithOnlyItsIconHighlighted) {
    ExpectOnly(Tab::home);
    // The streamed message is evaluated only when the check fails, that is when problems_ has an
    // entry, so indexing [0] is in range.
    EXPECT_TRUE(problems_.empty()) << problems_[0];
}

TEST_F(StartViewTest, EachTabInTurnShowsOnlyItsPanel) {
    Tab previous = Tab::home;
    // Ending on home makes the cycle close: every tab is entered once from a different one,
    // including the return to the tab that was open at the start.
    for (Tab tab : {Tab::hot, Tab::favourist, Tab::meme, Tab::home}) {
        Tap(TabButton(tab));
        // The new panel is in (0.1 s) while the old one is still going (0.15 s).
        Advance(0.11);
        EXPECT_FLOAT_EQ(Panel(tab)->_canvasGroup->alpha, 1.0f);
        // At 0.11 s the old panel's 0.15 s fade is unfinished, so it must still be active and
        // partly visible, yet already deaf to input.
        EXPECT_TRUE(Panel(previous)->gameObject()->activeSelf());
        EXPECT_GT(Panel(previous)->_canvasGroup->alpha, 0.0f);
        EXPECT_FALSE(Panel(previous)->_canvasGroup->interactable);
        // Brings the total to 0.21 s, past the 0.15 s fade-out, so the old panel must now be
        // switched off.
        Advance(0.1);
        ExpectOnly(tab);
        previous = tab;
    }
}

TEST_F(StartViewTest, TappingTheCurrentTabChangesNothing) {
    Tap(TabButton(Tab::meme));
    Advance(0.3);
    Tap(TabButton(Tab::meme));
    // One frame is enough to expose a restarted fade-in, whose alpha would be below 1 here but
    // back at 1 after 0.1 s.
    Frame();
    EXPECT_FLOAT_EQ(Panel(Tab::meme)->_canvasGroup->alpha, 1.0f);
    // A fade-out wrongly started by the second tap would have finished by now and switched the
    // panel off.
    Advance(0.3);
    ExpectOnly(Tab::meme);
}

TEST_F(StartViewTest, APanelBeingHiddenTakesNoTouchFromTheStart) {
    GameObject* tile = ActiveChildren(static_cast<HomeContent*>(Panel(Tab::home))->_parentContent.get())[0];
    // The point is taken before the switch, while the home panel is fully shown and its tile is in
    // place.
    const Vector2 onTile = Centre(tile);
    Tap(TabButton(Tab::hot));
    CanvasGroup* home = Panel(Tab::home)->_canvasGroup.get();
    // Without this the raycast check could pass for the wrong reason, since a panel that is
    // already inactive would take no hits.
    ASSERT_TRUE(Panel(Tab::home)->gameObject()->activeSelf()) << "still fading";
    EXPECT_FALSE(home->interactable);
    EXPECT_FALSE(home->blocksRaycasts);
    // Looks at every hit under the point, not just the topmost, so a home tile covered by the
    // incoming panel is noticed too.
    for (const RaycastResult& hit : EventSystem::current().RaycastAll(onTile)) {
        EXPECT_FALSE(hit.gameObject->transform()->IsChildOf(Panel(Tab::home)->transform()))
            << hit.gameObject->path() << " of the hidden panel is still hit";
    }
}

TEST_F(StartViewTest, APanelShownAgainWhileFadingOutStaysShown) {
    Tap(TabButton(Tab::hot));
    Frames(2);
    Tap(TabButton(Tab::home));
    // Long enough for the interrupted fade-out to have run its course; if its ending still took
    // effect, home would be switched off by now.
    Advance(0.5);
    ExpectOnly(Tab::home);
}

// The banner shows while the player is current and goes each time the start view comes back.
TEST_F(StartViewTest, ComingBackFromThePlayerKeepsTheTabAndHidesTheBanner) {
    using ads_test::AdFormat;
    // The count so far is the baseline, because opening the start view has already hidden the
    // banner; coming back must add exactly one.
    const int hides = ads_->Count("banner-hide");
    EXPECT_GE(hides, 1) << "the first showing hides the banner";
    Tap(TabButton(Tab::meme));
    Advance(0.3);
    auto* meme = static_cast<MemeContent*>(Panel(Tab::meme));
    Tap(meme->_parentContents->GetChild(0)->gameObject());
    Advance(0.4);
    // The cast gives null if another view, or none, is current, and the assertion then stops the
    // test before _btnBack is used.
    auto* player = dynamic_cast<PlayView*>(views_->currentView());
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(start_->gameObject()->activeSelf());
    EXPECT_EQ(ads_->Count("banner-show"), 1);
    Tap(player->_btnBack.get());
    Advance(0.4);
    EXPECT_EQ(views_->currentView(), start_);
    EXPECT_EQ(ads_->Count("banner-hide"), hides + 1);
    ExpectOnly(Tab::meme);
}

// A reused item runs only the action of the entry it shows now; listeners written in the
// template stay.
TEST_F(StartViewTest, AnItemGivenANewActionRunsOnlyThatOne) {
    GameObject* marker = GameObject::Create("Marker");
    GameObject* item = CreateUiObject("Item", nullptr);
    auto* button = item->AddComponent<Button>();
    // Stands for a listener saved in the template. It switches the marker off, which leaves a
    // visible trace that it ran.
    PersistentCall written;
    written.target = marker;
    written.method = "SetActive";
    written.boolArgument = false;
    button->onClick.persistentCalls.push_back(written);
    auto* action = item->AddComponent<ActionButton>();

    std::vector<std::string> ran;
    action->CallBack([&ran] { ran.push_back("first"); });
    action->CallBack([&ran] { ran.push_back("second"); });
    button->Press();
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_FALSE(marker->activeSelf()) << "the template's own listener ran too";
    // Two CallBack calls leave one runtime listener; the persistent call is not part of this
    // count, or it would be 2.
    EXPECT_EQ(button->onClick.listenerCount(), 1);
}

}  // namespace
