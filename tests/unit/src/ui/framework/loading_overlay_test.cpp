/*
 * Loads the real loading overlay prefab and checks that it fits the code that drives it. The
 * fixture registers types and loaders, builds a canvas and instantiates the prefab under it,
 * collecting log messages above Info level on the way. One test lets LoadingSceneMgr raise the
 * overlay, the other raises it directly and casts rays at it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_types.h"
#include "ui/framework/framework_types.h"
#include "ui/framework/loading_scene_mgr.h"

using namespace engine;

namespace {

// The shipped loading overlay, placed in a canvas the way the boot scene holds it.
class OverlayPrefabTest : public ::testing::Test {
  protected:
    OverlayPrefabTest() {
        // Types and loaders have to be registered before the prefab is loaded further down,
        // because loading it depends on them.
        RegisterEngineTypes();
        RegisterUiTypes(TypeRegistry::Instance());
        RegisterFrameworkTypes();
        RegisterEngineLoaders(runtime_.resources());
        RegisterSpriteLoader(runtime_.resources());
        runtime_.log().AddListener([this](LogLevel level, const std::string& message) {
            if (level != LogLevel::Info) problems_.push_back(message);
        });
        runtime_.screen().width = 540;
        runtime_.screen().height = 960;
        canvas_ = CreateUiObject("Canvas", nullptr);
        canvas_->AddComponent<Canvas>();
        canvas_->AddComponent<CanvasScaler>();
        auto prefab = Resources::Load<Template>("Prefabs/LoadingOverlay");
        // overlay_ stays null when the prefab cannot be loaded, so each test asserts on it before
        // using it.
        if (prefab) overlay_ = Instantiate(*prefab, canvas_->transform());
    }

    Runtime runtime_{{.assetsRoot = HONKAROO_SOURCE_ASSETS, .seed = 1, .echoLog = false}};
    std::vector<std::string> problems_;
    GameObject* canvas_ = nullptr;
    GameObject* overlay_ = nullptr;
};

TEST_F(OverlayPrefabTest, StartsDownAndBlinksItsLabelWhenTheLoaderRaisesIt) {
    ASSERT_NE(overlay_, nullptr);
    EXPECT_FALSE(overlay_->activeSelf());
    // The child names are part of the contract with the prefab; renaming one there breaks these
    // lookups.
    GameObject* label = overlay_->transform()->Find("LoadingText")->gameObject();
    ASSERT_NE(label->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(overlay_->transform()->Find("AppName")->gameObject()->GetComponent<Text>()->text, "Honkaroo");
    EXPECT_TRUE(overlay_->transform()->Find("Icon")->gameObject()->GetComponent<Image>()->sprite);

    // The loader sits on the canvas, which stays active, and not on the overlay that it switches
    // on and off.
    auto* loader = canvas_->AddComponent<LoadingSceneMgr>();
    loader->uiObject = overlay_;
    loader->loadingTxt = label->GetComponent<CanvasGroup>();
    // With no ad ready the loader stays in its four-second wait, so the overlay is still up after
    // the 60 frames, or one second, run below.
    loader->ads.isAppOpenAdsReady = [] { return false; };
    loader->LoadSceneByName("1.Main", 4, nullptr);
    EXPECT_TRUE(overlay_->activeSelf());
    EXPECT_TRUE(label->activeSelf());
    for (int i = 0; i < 60; ++i) runtime_.Frame(1.0 / 60);
    EXPECT_LT(label->GetComponent<CanvasGroup>()->alpha, 0.9f);
    // The message is evaluated only when the check fails, so problems_[0] is not read while the
    // list is empty.
    EXPECT_TRUE(problems_.empty()) << problems_[0];
}

TEST_F(OverlayPrefabTest, CoversTheScreenAndTakesEveryTapWhileUp) {
    ASSERT_NE(overlay_, nullptr);
    GameObject* behind = CreateUiObject("Button", canvas_->transform());
    // At a canvas scale of 0.5 this is the whole 540 by 960 window, so the button competes for
    // each tap below.
    RectOf(behind)->sizeDelta = {1080, 1920};
    behind->AddComponent<Image>();
    behind->transform()->SetAsLastSibling();  // later in the hierarchy, yet below the overlay
    overlay_->SetActive(true);
    // Two opposite corners, 5 px inside the window, and the centre.
    for (Vector2 at : {Vector2{5, 5}, Vector2{270, 480}, Vector2{535, 955}}) {
        const auto hits = EventSystem::current().RaycastAll(at);
        // Stops here on an empty result, since front() of an empty vector is undefined.
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject, overlay_) << at.x << "," << at.y;
    }
}

}  // namespace
