/*
 * Builds a mini game button from a gallery JSON file under a booted app and checks what a click
 * does. Writing a scene name gives the button its click action; the click then switches to the
 * empty view, fills the mini game fields of GameSettingMgr and publishes OnPlayMiniGame. A probe
 * registered with the global Observer records each publication, so tests can check how often, when
 * and with which title it happened. The fixture must boot before the button is built, because the
 * button is placed under the anchor of the live view manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/time.h"
#include "foundation/game_events.h"
#include "support/screens_fixture.h"
#include "ui/screens/mini_game_button.h"

using namespace engine;
using screens_test::ScreensTest;
using Torvane::Base::DesignPattern::CallBackObsever;
using Torvane::Base::DesignPattern::Observer;
using Torvane::Base::DesignPattern::ObserverParam;

namespace {

// Notes the title of every "levelstart" publication.
struct LevelStartProbe {
    struct Heard {
        // Optional, so a publication without a name can be told apart from one with an empty name.
        std::optional<std::string> nameGame;
    };
    std::vector<Heard> heard;
    // The payload arrives as its base type; a different type fails the test here and records
    // nothing. The name is copied, so the record outlives the parameter.
    void On(ObserverParam* param) {
        auto* payload = dynamic_cast<ConfigParamPlayMiniGame*>(param);
        ASSERT_NE(payload, nullptr);
        heard.push_back({payload->nameGame});
    }
};

class MiniGameButtonTest : public ScreensTest {
  protected:
    void SetUp() override {
        Boot();
        // The gallery lies beside the assets directory, so the path goes up one level from the
        // assets and down into tests.
        const auto file = std::filesystem::path(HONKAROO_SOURCE_ASSETS).parent_path() / "tests" / "gallery" /
                          "minigame_button.json";
        const Json node = ReadJsonFile(file);
        ObjectBuilder builder(file.string());
        // Build takes a list of nodes and returns their roots in a list; with one node passed in,
        // the button is at index 0.
        GameObject* root = builder.Build({&node}, views_->anchorView.get())[0];
        // Activated only after the whole tree is built, and before the component is used.
        runtime().world().Activate(root);
        button_ = root->GetComponent<MiniGameButton>();
        ASSERT_NE(button_, nullptr);
        Observer::Instance()->AddObserver(GameEventsConfig::OnPlayMiniGame,
                                          CallBackObsever(&probe_, &LevelStartProbe::On));
        // Gives the new button one frame before the test body touches it.
        Frame();
    }
    // Presses the button component directly, so these tests do not depend on where the button lies
    // on screen.
    void Click() { button_->_btnMiniGame->Press(); }

    MiniGameButton* button_ = nullptr;
    LevelStartProbe probe_;
};

// The click action is added by writing SceneName, so a button that never received one has nothing
// to run.
TEST_F(MiniGameButtonTest, DoesNothingUntilItHasASceneName) {
    Click();
    Frame();
    EXPECT_TRUE(probe_.heard.empty());
    EXPECT_EQ(views_->currentView(), start_);
}

TEST_F(MiniGameButtonTest, AClickLeavesForTheEmptyViewAndAnnouncesTheGame) {
    button_->Title("Duck Race");
    button_->SceneName("DuckRace");
    EXPECT_EQ(button_->SceneName(), "DuckRace");
    // Any value other than 1 would do: it makes the reset to level 1 by the click visible.
    GameSettingMgr::LevelNumber(7);
    // Moves the clock away from its start, so that the recorded play time cannot match merely by
    // being zero.
    Advance(2);
    Click();
    EXPECT_EQ(views_->currentView()->viewIndex, ViewIndex::EmptyView);
    EXPECT_EQ(GameSettingMgr::NameMiniGame(), "Duck Race");
    EXPECT_EQ(GameSettingMgr::LevelNumber(), 1);
    EXPECT_FLOAT_EQ(GameSettingMgr::TimePlayMiniGame(), static_cast<float>(Time::realtimeSinceStartup()));
    ASSERT_EQ(probe_.heard.size(), 1u);
    EXPECT_EQ(probe_.heard[0].nameGame, "Duck Race");
}

// A write adds a click action without replacing the earlier one, even for the same name. Two
// writes therefore make one click publish twice.
TEST_F(MiniGameButtonTest, EachSceneNameWriteAddsOneMoreRun) {
    button_->Title("Duck Race");
    button_->SceneName("DuckRace");
    button_->SceneName("DuckRace");
    Click();
    ASSERT_EQ(probe_.heard.size(), 2u);
    EXPECT_EQ(probe_.heard[1].nameGame, "Duck Race");
}

TEST_F(MiniGameButtonTest, TheTitleAnnouncedIsTheOneShownAtTheClickAfterTheInterstitial) {
    using ads_test::AdFormat;
    ads_->ready[AdFormat::Interstitial] = true;
    button_->Title("Duck Race");
    button_->SceneName("DuckRace");
    Click();
    EXPECT_EQ(ads_->Count("show", AdFormat::Interstitial), 1);
    EXPECT_TRUE(probe_.heard.empty()) << "announced once the ad has closed";
    // Changes the title while the ad is open. The publication must still carry Duck Race, which
    // shows that the title is taken at the click and held until the ad closes.
    button_->Title("Frog Jump");
    Advance(1);
    ads_->Hidden(AdFormat::Interstitial);
    ASSERT_EQ(probe_.heard.size(), 1u);
    EXPECT_EQ(probe_.heard[0].nameGame, "Duck Race");
}

// These accessors write when given an argument and read when called without one. For Reward the
// written value never comes back.
TEST_F(MiniGameButtonTest, RewardAlwaysReadsFalseAndTheStoredValuesKeep) {
    button_->Reward(true);
    EXPECT_FALSE(button_->Reward());
    button_->KeyLock = "duck";
    // The button's own object serves as a convenient non-null reference; nothing is instantiated
    // from it.
    button_->_prefabs = button_->gameObject();
    EXPECT_EQ(button_->KeyLock, "duck");
    EXPECT_EQ(button_->_prefabs.get(), button_->gameObject());
    button_->Icon(Resources::Load<Sprite>("Sprites/Categories/animals"));
    EXPECT_EQ(button_->_imgIcon->sprite, Resources::Load<Sprite>("Sprites/Categories/animals"));
}

}  // namespace
