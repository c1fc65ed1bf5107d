/*
 * Runs LoadingSceneMgr through its ways of loading a scene and checks when the scene arrives, when
 * the overlay drops and how often the callback runs. The fixture writes two small scenes, builds
 * an overlay and connects the loader's ad hooks to a scripted ad and a delay component. Run()
 * steps the frames, closes the ad on schedule and notes when the main scene became active.
 * Expected times are in seconds of game time with a tolerance of a few frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/game_setting_mgr.h"
#include "engine/core/time.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_types.h"
#include "support/runtime_fixture.h"
#include "ui/framework/framework_types.h"
#include "ui/framework/loading_scene_mgr.h"

using namespace engine;

namespace {

// Infinity needs no special case: a time never reaches it, and adding it to another time still
// gives infinity.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Runs delayed callbacks on game time and survives scene loads, as the game manager does.
class DelayHost : public Behaviour {
    REFLECT_DERIVED(DelayHost, Behaviour)
  public:
    void Later(float seconds, Action callback) { StartRoutine(Run(seconds, std::move(callback))); }

  private:
    // The parameters are taken by value because the coroutine resumes after its caller has
    // returned; references could dangle by then.
    Routine Run(float seconds, Action callback) {
        co_await wait::seconds(seconds);
        callback.Invoke();
    }
};

// An app-open ad that becomes ready at `readyAt` and closes `closesAfter` seconds after it is shown.
struct ScriptedAd {
    double readyAt = kNever;
    double closesAfter = kNever;
    // Negative means not shown yet; game time starts at zero, so zero is a valid time of showing.
    double shownAt = -1;
    Action onHidden;
    // An ad that has been shown is never ready again, so a test sees at most one showing.
    bool Ready() const { return shownAt < 0 && Time::time() >= readyAt; }
};

class LoaderTest : public test_support::RuntimeTest {
  protected:
    LoaderTest() {
        RegisterUiTypes(TypeRegistry::Instance());
        RegisterFrameworkTypes();
        // The flag is static and would otherwise carry over from an earlier test.
        GameSettingMgr::_IsOnMenu = false;
        WriteAsset("Scenes/0.Boot.json", R"({"type": "Scene", "name": "0.Boot", "objects": []})");
        WriteAsset("Scenes/1.Main.json",
                   R"({"type": "Scene", "name": "1.Main", "objects": [{"name": "Main"}]})");
        // The order gives the build indices used by the tests: 0 is the boot scene and 1 the main
        // scene. Any other index or name is unknown.
        runtime().scenes().SetBuildList({{"0.Boot", "Scenes/0.Boot"}, {"1.Main", "Scenes/1.Main"}});

        GameObject* root = GameObject::Create("Loader");
        // The loader, the overlay and the delay component hang on this root, so they all have to
        // outlive the scene change they are testing.
        DontDestroyOnLoad(root);
        overlay_ = CreateUiObject("Overlay", root->transform());
        GameObject* label = CreateUiObject("Label", overlay_->transform());
        label_ = label->AddComponent<CanvasGroup>();
        // Label and overlay both start inactive, so a test that finds them active knows the loader
        // raised them.
        label->SetActive(false);
        overlay_->SetActive(false);
        delays_ = root->AddComponent<DelayHost>();

        loader_ = root->AddComponent<LoadingSceneMgr>();
        loader_->uiObject = overlay_;
        loader_->loadingTxt = label_;
        loader_->ads.isAppOpenAdsReady = [this] { return ad_.Ready(); };
        // Showing only records the time and keeps the callback; Run() invokes it later, which lets
        // a test choose when the ad closes, or that it never does.
        loader_->ads.showAdIfReady = [this](Action onHidden) {
            ad_.shownAt = Time::time();
            ad_.onHidden = std::move(onHidden);
        };
        loader_->ads.delayAction = [this](float seconds, Action callback) {
            delays_->Later(seconds, callback);
        };
    }

    // Runs frames for `seconds`, closing the scripted ad when its time comes and noting when the
    // main scene arrived.
    void Run(double seconds) {
        const double end = runtime().time().time + seconds;
        // The small margin absorbs rounding in the summed frame times; without it a sum just below
        // the end would cost an extra frame.
        while (runtime().time().time + 1e-9 < end) {
            Frame();
            if (ad_.shownAt >= 0 && ad_.onHidden && Time::time() >= ad_.shownAt + ad_.closesAfter) {
                // The callback is moved out and cleared before it runs, so it fires once and a new
                // one stored during the call is not wiped.
                Action hidden = std::move(ad_.onHidden);
                ad_.onHidden = nullptr;
                hidden.Invoke();
            }
            // Keeps the first arrival only. It is read after the frame, so it can be about a frame
            // late, which the tolerances allow for.
            if (loadedAt_ < 0 && MainLoaded()) loadedAt_ = Time::time();
        }
    }
    bool MainLoaded() {
        Scene* scene = runtime().world().activeScene();
        return scene && scene->name() == "1.Main";
    }
    bool OverlayUp() const { return overlay_->activeSelf(); }
    // The vector is held by pointer and must outlive the load. Its size tells how often the
    // callback ran, its entries when.
    static Action Record(std::vector<double>* at) {
        return [at] { at->push_back(Time::time()); };
    }

    GameObject* overlay_ = nullptr;
    CanvasGroup* label_ = nullptr;
    DelayHost* delays_ = nullptr;
    LoadingSceneMgr* loader_ = nullptr;
    ScriptedAd ad_;
    double loadedAt_ = -1;
};

constexpr double kFrame = 1.0 / 60;

TEST_F(LoaderTest, StartUpWithoutAnAdWaitsTheFullDelayWithTheLabelBlinking) {
    std::vector<double> done;
    loader_->LoadSceneByName("1.Main", 4, Record(&done));
    EXPECT_TRUE(OverlayUp());
    EXPECT_TRUE(label_->gameObject()->activeSelf());

    Run(1.0);
    // The wide tolerance leaves the shape of the fade open; only the end points are checked
    // closely.
    EXPECT_NEAR(label_->alpha, 0.5, 0.3) << "fading out over two seconds";
    Run(1.0);
    EXPECT_NEAR(label_->alpha, 0.0, 0.02) << "out at the half-period";
    Run(1.0);
    EXPECT_GT(label_->alpha, 0.1) << "and back in";
    // This stops at about 3.9 s, just short of the four-second delay, and the next step goes to
    // about 4.1 s, so the load has to happen in between.
    Run(0.9);
    EXPECT_TRUE(OverlayUp());
    EXPECT_FALSE(MainLoaded());
    EXPECT_FALSE(GameSettingMgr::_IsOnMenu);

    Run(0.2);
    EXPECT_TRUE(MainLoaded());
    EXPECT_NEAR(loadedAt_, 4.0, 4 * kFrame);
    EXPECT_FALSE(OverlayUp());
    EXPECT_FALSE(label_->gameObject()->activeSelf());
    EXPECT_FALSE(runtime().tweens().IsTweening(label_)) << "the blink is stopped";
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(GameSettingMgr::_IsOnMenu);
    EXPECT_TRUE(loader_->isStart);
}

struct AdCase {
    const char* name;
    double closesAfter;
    double expectLoadAt;
    friend void PrintTo(const AdCase& c, std::ostream* out) { *out << c.name; }
};

class StartUpAdTest : public LoaderTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(StartUpAdTest, ShowsTheReadyAdThenLoadsWhenItClosesOrASecondLater) {
    ad_.readyAt = 1.2;
    ad_.closesAfter = GetParam().closesAfter;
    std::vector<double> done;
    loader_->LoadSceneByName("1.Main", 4, Record(&done));
    Run(1.15);
    EXPECT_LT(ad_.shownAt, 0);
    Run(0.1);
    EXPECT_NEAR(ad_.shownAt, 1.2, 2 * kFrame);
    Run(1.5);
    EXPECT_NEAR(loadedAt_, GetParam().expectLoadAt, 4 * kFrame);
    // The run ends near 2.75, past both 1.7 and 2.2, so a single entry shows that the close and
    // the one-second limit do not both complete the load.
    EXPECT_EQ(done.size(), 1u);
    EXPECT_FALSE(OverlayUp());
}

INSTANTIATE_TEST_SUITE_P(Ads, StartUpAdTest,
                         ::testing::Values(AdCase{"ClosedAfterHalfASecond", 0.5, 1.7},
                                           AdCase{"NeverReportsClosing", kNever, 2.2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, ZeroDelayEndsTheAdWaitOnItsFirstCheck) {
    std::vector<double> done;
    loader_->LoadSceneByName("1.Main", 0, Record(&done));
    Frames(2);
    EXPECT_TRUE(MainLoaded()) << "requested on the second frame, in place at its end";
    Frame();
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(done.size(), 1u);
}

// Readiness is checked before the delay is found to be over; the other order would skip this ad.
TEST_F(LoaderTest, ZeroDelayStillShowsAnAdReadyAtOnce) {
    ad_.readyAt = 0;
    loader_->LoadSceneByName("1.Main", 0, nullptr);
    Frames(2);
    EXPECT_GE(ad_.shownAt, 0);
}

struct HoldCase {
    const char* name;
    bool loadedBefore;
    double holdBefore;
    double holdAfter;
    friend void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }
};

// The hold after the load depends on isStart: 1.5 s for the first load since start and 0.5 s for
// later ones. The hold before it is 0.5 s in both cases.
class IndexHoldTest : public LoaderTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(IndexHoldTest, HoldsTheOverlayBeforeAndAfterTheLoad) {
    loader_->isStart = GetParam().loadedBefore;
    int started = 0;
    std::vector<double> done;
    loader_->LoadSceneByIndex(
        1, [&] { ++started; }, Record(&done));
    // The start callback has run by the time the call returns, without waiting for a frame.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(OverlayUp());
    // Long enough for the slower case, which finishes at 0.5 + 1.5 = 2 s.
    Run(3);
    EXPECT_NEAR(loadedAt_, GetParam().holdBefore, 3 * kFrame);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0] - loadedAt_, GetParam().holdAfter, 3 * kFrame);
    EXPECT_FALSE(OverlayUp());
    EXPECT_FLOAT_EQ(loader_->timeChange, static_cast<float>(GetParam().holdAfter));
}

INSTANTIATE_TEST_SUITE_P(Holds, IndexHoldTest,
                         ::testing::Values(HoldCase{"FirstLoadSinceStart", false, 0.5, 1.5},
                                           HoldCase{"LaterLoads", true, 0.5, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// This overload has no holds. The scene is in place after the first frame, but the loader finds
// that out on the second, and only then drops the overlay and calls back.
TEST_F(LoaderTest, PlainIndexLoadCallsBackOnTheFrameItIsFoundDone) {
    std::vector<double> done;
    loader_->LoadSceneByIndex(1, Record(&done));
    EXPECT_TRUE(OverlayUp());
    EXPECT_TRUE(loader_->isStart);
    Frame();
    EXPECT_TRUE(MainLoaded());
    EXPECT_TRUE(OverlayUp());
    Frame();
    EXPECT_FALSE(OverlayUp());
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(LoaderTest, OverlappingLoadsKeepTheirOwnStepsAndTheFirstToFinishDropsTheOverlay) {
    std::vector<double> slow, quick;
    loader_->LoadSceneByIndex(1, nullptr, Record(&slow));
    Run(0.1);
    // The plain load sets isStart at once, while the first load is still waiting. The first load
    // must keep the hold it chose when it began, or it would finish at 1 s and not at 2 s.
    loader_->LoadSceneByIndex(1, Record(&quick));
    Run(0.1);
    ASSERT_EQ(quick.size(), 1u);
    EXPECT_FALSE(OverlayUp()) << "the quick load finished first and took the overlay down";
    EXPECT_TRUE(slow.empty());
    Run(2.0);
    ASSERT_EQ(slow.size(), 1u);
    EXPECT_NEAR(slow[0], 0.5 + 1.5, 4 * kFrame) << "the first load still holds as a first load";
    EXPECT_EQ(quick.size(), 1u);
}

// A load of a scene the build does not have: the overlay comes down, nothing calls back.
struct UnknownCase {
    const char* name;
    // Text that the error message has to contain.
    std::string scene;
    // A plain function pointer is enough because the lambdas in the table capture nothing; each
    // one selects a different overload of the loader.
    void (*start)(LoadingSceneMgr&, Action);
    friend void PrintTo(const UnknownCase& c, std::ostream* out) { *out << c.name; }
};

class UnknownSceneTest : public LoaderTest, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(UnknownSceneTest, TakesTheOverlayDownAndNamesTheScene) {
    int called = 0;
    GetParam().start(*loader_, [&] { ++called; });
    // Longer than the 0.5 s hold of the indexed load, so that one has also reached its failure.
    Run(1.0);
    EXPECT_FALSE(OverlayUp());
    EXPECT_FALSE(label_->gameObject()->activeSelf());
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(GameSettingMgr::_IsOnMenu);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(GetParam().scene), std::string::npos) << errors_[0];
}

INSTANTIATE_TEST_SUITE_P(
    Loads, UnknownSceneTest,
    ::testing::Values(UnknownCase{"StartUp", "'2.Nowhere'",
                                  [](LoadingSceneMgr& l, Action cb) {
                                      // The zero delay keeps the ad wait from outlasting the one
                                      // second that the test runs.
                                      l.LoadSceneByName("2.Nowhere", 0, cb);
                                  }},
                      UnknownCase{"ByName", "'2.Nowhere'",
                                  [](LoadingSceneMgr& l, Action cb) { l.LoadSceneByName("2.Nowhere", cb); }},
                      UnknownCase{"ByIndexWithHold", "index 7",
                                  [](LoadingSceneMgr& l, Action cb) { l.LoadSceneByIndex(7, nullptr, cb); }},
                      UnknownCase{"ByIndex", "index -1",
                                  [](LoadingSceneMgr& l, Action cb) { l.LoadSceneByIndex(-1, cb); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
