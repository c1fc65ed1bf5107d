// The house network end to end with the shipped assets: overlays drawn above everything,
// the countdown and close button, the rewarded progress, the banner in the safe area, and
// every impression in both logs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ads/ad_mgr.h"
#include "ads/ads_types.h"
#include "ads/applovin_ads.h"
#include "analytics/analytics_mgr.h"
#include "analytics/analytics_types.h"
#include "analytics/firebase_analytics_mgr.h"
#include "data/data_api_controller.h"
#include "engine/assets/engine_types.h"
#include "engine/core/find.h"
#include "engine/host/input.h"
#include "engine/host/prefs_store.h"
#include "engine/render/offscreen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "services/ad_network/banner_ad.h"
#include "services/ad_network/current_ad_network.h"
#include "services/ad_network/full_screen_ad.h"
#include "services/ad_network/house_ad_network.h"
#include "support/temp_dir.h"

namespace {

using services::BannerAd;
using services::FullScreenAd;

// Reads a log with one JSON document per line. A file that cannot be opened gives an empty vector,
// so callers check the size before indexing.
std::vector<engine::Json> JsonLines(const std::filesystem::path& file) {
    std::vector<engine::Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(engine::Json::parse(line));
    return lines;
}

// Builds a small running app: data, analytics and ads objects in one runtime, with all files in a
// temporary folder. By the time a test body starts, 20 simulated seconds have passed and the first
// ads are loaded. Tests then move time by whole frames and act through taps, as a user would.
class AdOverlayTest : public testing::Test {
  protected:
    AdOverlayTest() : runtime_({.assetsRoot = HONKAROO_SOURCE_ASSETS, .seed = 3, .echoLog = false}) {
        engine::RegisterEngineTypes();
        RegisterAdsTypes();
        RegisterAnalyticsTypes();
        engine::RegisterEngineLoaders(runtime_.resources());
        runtime_.SetDataFolder(root_);
        runtime_.SetPrefs(
            std::make_unique<engine::PrefsStore>(root_ / "prefs.json", [](const std::string&) {}));
        runtime_.log().AddListener(
            [this](engine::LogLevel, const std::string& line) { log_.push_back(line); });
        // A phone with a notch at the top and a gesture bar at the bottom (safe area origin bottom left).
        auto& screen = runtime_.screen();
        screen.width = 540;
        screen.height = 960;
        // The origin is at the bottom left, so the 40 is the gesture bar, and 960 - 40 - 860
        // leaves 60 for the notch.
        screen.safeArea = {0, 40, 540, 860};
        // A static flag outlives the fixture, so an earlier test in the same process could have
        // left it set.
        FireBaseAnalyticsMgr::IsInitFirebaseComplete = false;

        engine::GameObject::Create("Data")->AddComponent<DataAPIController>()->OnInit();
        auto* hub = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsMgr>();
        // Both kinds are enabled because the tests expect each impression in analytics.jsonl and
        // in attribution.jsonl.
        hub->_typeAnalytics = {AnalyticsMgr::AnalyticType::Firebase, AnalyticsMgr::AnalyticType::Adjust};
        ads = engine::GameObject::Create("Ads")->AddComponent<AdMgr>();
        ads->OnInit();
        // Long enough for the staged loads (and a no-fill retry or two) to complete.
        Advance(20);
    }
    void Frame() { runtime_.Frame(1.0 / 60); }
    void Advance(double seconds) {
        // The time is a sum of sixtieths and can fall just short of the end by rounding. The
        // tolerance of 1e-9 keeps that from costing an extra frame.
        const double end = runtime_.time().time + seconds;
        while (runtime_.time().time + 1e-9 < end) Frame();
    }
    // The cast is dereferenced unchecked: this holds only while the manager's ad object is an
    // ApplovinAds.
    ApplovinAds& adapter() { return *dynamic_cast<ApplovinAds*>(ads->ad()); }
    // Null when no full-screen ad is up, which the tests use to tell that one has closed.
    FullScreenAd* Overlay() { return engine::FindObjectOfType<FullScreenAd>(); }

    // A tap at the centre of `object` through the event system: whatever is on top takes it.
    void Tap(engine::GameObject* object) {
        // Layout is brought up to date first, or the tap could go to where the object was before
        // it moved.
        engine::UiSystem::Of(runtime_).UpdateLayout();
        const engine::Rect r = dynamic_cast<engine::RectTransform*>(object->transform())->screenRect();
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        // Press and release go into separate frames, so a tap also moves the clock on by two
        // frames.
        engine::InputState::Of(runtime_).QueuePointer({engine::PointerEvent::Type::Down, at, {}});
        Frame();
        engine::InputState::Of(runtime_).QueuePointer({engine::PointerEvent::Type::Up, at, {}});
        Frame();
    }
    engine::Rect ScreenRectOf(engine::GameObject* object) {
        engine::UiSystem::Of(runtime_).UpdateLayout();
        return dynamic_cast<engine::RectTransform*>(object->transform())->screenRect();
    }
    // Saves the frame when HONKAROO_AD_SHOTS names a folder, for a person to look at.
    void Shot(const std::string& name) {
        const char* folder = std::getenv("HONKAROO_AD_SHOTS");
        if (!folder) return;
        engine::DrawList list;
        engine::UiSystem::Of(runtime_).BuildDrawList(list);
        engine::OffscreenTarget target(list.width, list.height);
        target.Draw(list);
        target.SavePng(std::filesystem::path(folder) / (name + ".png"));
    }
    std::filesystem::path dataFolder() const { return root_; }

    AdMgr* ads = nullptr;
    std::vector<std::string> log_;

  private:
    test_support::TempDir root_{"honkaroo-overlay"};  // declared first: it outlives the runtime
    engine::Runtime runtime_;
};

// Follows one ad from display to the logs. The countdown starts at 5: after 2 seconds it reads 3
// and a tap changes nothing, and after 3 more the ad may be closed. The closed callback must run
// once, and the single impression must carry the same revenue, network and unit in both files.
TEST_F(AdOverlayTest, AnAppOpenAdCountsDownClosesOnlyAfterwardsAndIsInBothLogs) {
    ASSERT_TRUE(ads->IsAppOpenAdsReady());
    int closed = 0;
    ads->ShowAdIfReady([&closed] { ++closed; });
    Frame();
    FullScreenAd* ad = Overlay();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->format, "APPOPEN");
    EXPECT_EQ(ad->_txtCountdown->text, "5");
    EXPECT_FALSE(ad->_btnClose->interactable);
    EXPECT_TRUE(ad->gameObject()->GetComponent<engine::Canvas>()->sortingOrder >= 30000);
    Shot("app_open_countdown");

    Advance(2);
    Tap(ad->_btnClose->gameObject());
    EXPECT_EQ(Overlay(), ad) << "the close button does nothing during the countdown";
    EXPECT_EQ(ad->_txtCountdown->text, "3");
    EXPECT_EQ(closed, 0);

    Advance(3);
    EXPECT_TRUE(ad->closable);
    Shot("app_open_closable");
    Tap(ad->_btnClose->gameObject());
    Frame();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(adapter().isShowingAds);

    const auto impressions = JsonLines(dataFolder() / "analytics.jsonl");
    ASSERT_EQ(impressions.size(), 1u);
    const engine::Json& event = impressions[0];
    EXPECT_EQ(event["event"], "ad_impression");
    std::vector<std::string> names;
    // Each parameter is a pair of name and value in a list, so their order is part of the format.
    // The checks below rely on it: index 3 is ad_format and index 4 is value.
    for (const auto& p : event["params"]) names.push_back(p[0].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                               "value", "currency"}));
    EXPECT_EQ(event["params"][0][1], "applovin_max_sdk");
    EXPECT_EQ(event["params"][3][1], "APPOPEN");
    EXPECT_TRUE(event["params"][4][1].is_number_float());
    EXPECT_EQ(event["params"][5][1], "USD");

    const auto records = JsonLines(dataFolder() / "attribution.jsonl");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["source"], "applovin_max_sdk");
    EXPECT_EQ(records[0]["revenue"], event["params"][4][1]);
    EXPECT_EQ(records[0]["network"], event["params"][1][1]);
    EXPECT_EQ(records[0]["ad_unit"], event["params"][2][1]);
    // eCPM / 1000: the shipped app-open eCPMs are 5.8, 6.5 and 7.2.
    const double revenue = records[0]["revenue"].get<double>();
    EXPECT_TRUE(revenue == 0.0058 || revenue == 0.0065 || revenue == 0.0072) << revenue;
}

TEST_F(AdOverlayTest, AnInterstitialCoversTheAppAndNeverShowsTheKey) {
    int done = 0;
    ads->OnInterstitialView([&done] { ++done; });
    Frame();
    FullScreenAd* ad = Overlay();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->format, "INTER");
    Shot("interstitial");
    const std::string key = "hkhouse_k2V9qXwT4mB7rLs1ZpD8aYc3NfG6uJe0HtQ5oWi";
    // Looks through the text components of all objects in the world, not just the overlay's, and
    // then through the log lines gathered since the fixture added its listener, which was before
    // the ads were set up.
    for (const auto& object : engine::Runtime::Current().world().objects()) {
        for (auto* text : object->GetComponents<engine::Text>()) {
            EXPECT_EQ(text->text.find(key), std::string::npos) << object->path();
        }
    }
    for (const auto& line : log_) EXPECT_EQ(line.find(key), std::string::npos) << line;
    EXPECT_NE(ad->_txtHeadline->text, "");
    // A search limited to position 0: the label has to begin with "Ad", so the overlay is marked
    // as advertising.
    EXPECT_EQ(ad->_txtNetwork->text.rfind("Ad", 0), 0u);
    // Waits out the countdown; an earlier tap would leave the ad open.
    Advance(5);
    Tap(ad->_btnClose->gameObject());
    Frame();  // the close is reported on the next frame
    EXPECT_EQ(done, 1);
}

TEST_F(AdOverlayTest, ARewardedAdPaysOnlyWhenWatchedToTheEnd) {
    int success = 0, fail = 0;
    // Two outcomes are counted, and a third exists: an ad closed early reports neither success nor
    // failure.
    ads->OnRewardView([&success] { ++success; }, [&fail] { ++fail; });
    Frame();
    FullScreenAd* ad = Overlay();
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(ad->_goProgress->activeSelf());
    Advance(3);
    Shot("rewarded_progress");
    EXPECT_NEAR(ad->watchedSeconds, 3, 0.05);
    // 3 + 2.5 gives 5.5 seconds, between the two limits, so the ad can be closed but has not paid.
    Advance(2.5);  // closable after 5 s, the reward needs 6
    Tap(ad->_btnClose->gameObject());
    Frame();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(success, 0) << "closed early";
    EXPECT_EQ(fail, 0);

    Advance(5);  // the next rewarded ad loads
    ASSERT_TRUE(ads->IsRewardReady());
    ads->OnRewardView([&success] { ++success; }, [&fail] { ++fail; });
    Frame();
    ad = Overlay();
    ASSERT_NE(ad, nullptr);
    // Past the 6 seconds the reward needs. The ad is new, so the time watched in the first one
    // does not count towards it.
    Advance(6.5);
    EXPECT_TRUE(ad->rewardEarned);
    EXPECT_EQ(ad->_txtReward->text, "Reward earned!");
    Tap(ad->_btnClose->gameObject());
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 0);
}

TEST_F(AdOverlayTest, TheBannerSitsAtTheBottomOfTheSafeAreaAndPaysOnce) {
    ads->OnBannerView(true);
    Frame();
    BannerAd* banner = engine::FindObjectOfType<BannerAd>();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->adaptive);
    const engine::Rect strip = ScreenRectOf(banner->_rectStrip->gameObject());
    // Screen rectangles measure y from the top while the safe area measures from the bottom, so
    // its lower edge is at 960 - 40 = 920.
    EXPECT_NEAR(strip.y + strip.height, 960 - 40, 0.5) << "its bottom edge is the safe area's";
    EXPECT_NEAR(strip.x, 0, 0.5);
    EXPECT_NEAR(strip.width, 540, 0.5);
    EXPECT_GT(strip.height, 40);
    Shot("banner");
    ads->OnBannerView(false);
    Frame();
    EXPECT_EQ(engine::FindObjectOfType<BannerAd>(), nullptr);
    // Read after the banner is hidden again, so one record shows that neither showing nor hiding
    // it logged a second impression.
    const auto records = JsonLines(dataFolder() / "attribution.jsonl");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(JsonLines(dataFolder() / "analytics.jsonl").at(0)["params"][3][1], "BANNER");
}

TEST_F(AdOverlayTest, WithFillOffNoFurtherAdLoads) {
    // Switched off after the fixture's loads, so the interstitial already in store can still be
    // shown once.
    services::CurrentHouseAdNetwork()->SetFillEnabled(false);
    int done = 0;
    ads->OnInterstitialView([&done] { ++done; });  // the one loaded before
    Frame();
    ASSERT_NE(Overlay(), nullptr);
    Advance(5);
    Tap(Overlay()->_btnClose->gameObject());
    // Leaves ample time for further load attempts, so a missing ad is not just one that has yet to
    // arrive.
    Advance(200);
    // Cleared so that a wait between ads cannot be what keeps the second one away.
    ads->_timeDelayAds = 0;
    ads->OnInterstitialView([&done] { ++done; });
    Frame();
    EXPECT_EQ(Overlay(), nullptr);
    // One call came from closing the first ad and one from the request that had nothing to show.
    // The caller goes on either way, so it must not depend on an ad having appeared.
    EXPECT_EQ(done, 2) << "no ad: the callback ran at once";
}

}  // namespace
