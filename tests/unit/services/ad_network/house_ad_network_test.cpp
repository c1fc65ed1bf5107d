// The house ad network's own logic: initialisation, fill and latency, showing, revenue and the
// banner, with a scripted presenter in place of the overlays.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "services/ad_network/house_ad_network.h"
#include "support/runtime_fixture.h"

namespace {

using services::AdFormat;
using services::AdNetworkConfig;
using services::HouseAdNetwork;

// Records what the network puts on screen and lets the test close it.
class ScriptedPresenter final : public services::AdPresenter {
  public:
    // Makes ShowFullScreen report failure. Nothing is recorded then, and listener keeps whatever
    // an earlier show left in it.
    bool refuse = false;
    std::vector<services::FullScreenAdRequest> shown;
    // The callbacks of the latest accepted show. Tests call them to play the part of the viewer,
    // so a show has to succeed first.
    services::FullScreenAdListener listener;
    std::vector<std::string> banners;  // ids of the creatives shown in the strip, in order
    bool bannerAdaptive = false;
    engine::Color bannerBackground{};
    int hides = 0;

    bool ShowFullScreen(const services::FullScreenAdRequest& request,
                        services::FullScreenAdListener l) override {
        if (refuse) return false;
        shown.push_back(request);
        listener = std::move(l);
        return true;
    }
    void ShowBanner(const services::BannerRequest& request) override {
        banners.push_back(request.ad.id);
        bannerAdaptive = request.adaptive;
        bannerBackground = request.background;
    }
    void HideBanner() override { ++hides; }
};

// Every load fills at this rate, and its latency lies between 0.5 and 1 second. A step of 0.25 is
// therefore too short for any load and a step of 1 is long enough for every one. Several tests
// rely on both bounds.
AdNetworkConfig TestConfig() {
    AdNetworkConfig config;
    config.sdkKey = "secret-key-123";
    config.adUnits = {{AdFormat::AppOpen, "u-open"},
                      {AdFormat::Interstitial, "u-inter"},
                      {AdFormat::Rewarded, "u-reward"},
                      {AdFormat::Banner, "u-banner"}};
    config.fillRate = 1.0;
    config.loadLatencyMin = 0.5;
    config.loadLatencyMax = 1.0;
    config.initLatency = 0.25;
    config.countdownSeconds = 5;
    config.rewardedWatchSeconds = 6;
    config.bannerRefreshSeconds = 30;
    return config;
}

// Interstitial and rewarded are priced by duck alone and app-open by moon alone, so tests can
// predict the ad and its revenue. Banner is priced by both, so tests of the strip do not assume
// which one is served.
services::AdInventory TestInventory() {
    services::HouseAd duck;
    duck.id = "duck";
    duck.networkName = "Pondside Media";
    duck.headline = "Quack Dash";
    duck.fullScreenCreative = "Ads/duck_full";
    duck.bannerCreative = "Ads/duck_banner";
    duck.ecpm = {{AdFormat::Interstitial, 9.0}, {AdFormat::Rewarded, 14.0}, {AdFormat::Banner, 0.6}};
    services::HouseAd moon = duck;
    moon.id = "moon";
    moon.networkName = "Moonbeam Ads";
    // Replaces the prices copied from duck instead of adding to them. Otherwise moon would serve
    // interstitials and rewarded ads too.
    moon.ecpm = {{AdFormat::AppOpen, 7.2}, {AdFormat::Banner, 0.45}};
    return {{duck, moon}};
}

class HouseNetworkTest : public test_support::RuntimeTest {
  protected:
    HouseNetworkTest() {
        // Attached before the network is built, so lines logged during its construction are
        // captured as well.
        runtime().log().AddListener(
            [this](engine::LogLevel, const std::string& line) { allLines.push_back(line); });
        Make(TestConfig());
    }
    // Can be called again to swap in a network with other settings. The old network goes away
    // together with its presenter and its subscriptions, so Subscribe runs for each new one. The
    // new network is not initialised, and events keeps its earlier entries until something clears
    // it.
    void Make(AdNetworkConfig config) {
        auto scripted = std::make_unique<ScriptedPresenter>();
        // Taken before ownership moves into the network. The pointer stays valid until the next
        // Make replaces that network.
        presenter = scripted.get();
        network = std::make_unique<HouseAdNetwork>(std::move(config), TestInventory(), std::move(scripted));
        Subscribe();
    }
    void Subscribe() {
        network->onSdkInitialized +=
            [this](const services::SdkConfiguration&) { events.push_back("initialised"); };
        for (AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded}) {
            // The callbacks outlive this loop, so each captures its own copy of the name. It is
            // the label seen in the expected events, such as "INTER" or "REWARDED".
            const std::string name(services::AdFormatLabel(f));
            auto& e = network->EventsOf(f);
            e.onAdLoaded += [this, name](const std::string&, const services::AdInfo&) {
                events.push_back(name + " loaded");
            };
            e.onAdLoadFailed += [this, name](const std::string&, const services::AdError& error) {
                events.push_back(name + " load failed: " + error.message);
            };
            e.onAdDisplayed += [this, name](const std::string&, const services::AdInfo&) {
                events.push_back(name + " displayed");
            };
            e.onAdDisplayFailed +=
                [this, name](const std::string&, const services::AdError& error, const services::AdInfo&) {
                    events.push_back(name + " display failed: " + error.message);
                };
            e.onAdHidden += [this, name](const std::string&, const services::AdInfo&) {
                events.push_back(name + " hidden");
            };
            e.onAdRevenuePaid += [this, name](const std::string&, const services::AdInfo& info) {
                events.push_back(name + " paid");
                paid.push_back(info);
            };
            e.onAdReceivedReward +=
                [this, name](const std::string&, const services::AdReward&, const services::AdInfo&) {
                    events.push_back(name + " reward");
                };
        }
        // The banner is subscribed apart from the loop and only for loading and revenue, so other
        // banner events leave no trace in events.
        network->banner.onAdLoaded +=
            [this](const std::string&, const services::AdInfo&) { events.push_back("BANNER loaded"); };
        network->banner.onAdRevenuePaid += [this](const std::string&, const services::AdInfo& info) {
            events.push_back("BANNER paid");
            paid.push_back(info);
        };
    }
    // A frame of `dt` seconds with the network moved on, then a frame for its notifications.
    void Step(double dt) {
        runtime().Frame(dt);
        network->Tick();
        // Zero seconds long, so delivering the notifications does not bring loads or the banner
        // refresh any closer. For the same reason Step(0) is how tests collect events without
        // letting time pass.
        runtime().Frame(0);
    }
    // Brings the network to the state most tests start from and drops the "initialised" event, so
    // later comparisons list only what the test itself caused. A failed assertion here leaves just
    // this helper; the calling test carries on.
    void Initialise() {
        network->SetSdkKey("secret-key-123");
        network->InitializeSdk();
        Step(0.25);
        ASSERT_TRUE(network->IsInitialized());
        events.clear();
    }
    void LoadReady(AdFormat format, const std::string& unit) {
        network->LoadAd(format, unit);
        // Equal to the longest latency, so the load has ended whatever latency was drawn. This
        // works only with a fill rate that is sure to fill.
        Step(1.0);
        ASSERT_TRUE(network->IsAdReady(format, unit));
        // Drops all events so far, not just this load's, so a test has to check earlier ones
        // before calling this.
        events.clear();
    }

    std::unique_ptr<HouseAdNetwork> network;
    ScriptedPresenter* presenter = nullptr;
    std::vector<std::string> events;
    std::vector<services::AdInfo> paid;
    std::vector<std::string> allLines;
};

TEST_F(HouseNetworkTest, InitialisesAfterItsLatencyAndReportsItOnALaterFrame) {
    network->SetSdkKey("secret-key-123");
    network->InitializeSdk();
    // Nothing is reported from inside the call itself, so a caller may still subscribe right after
    // it.
    EXPECT_TRUE(events.empty());
    Step(0.125);
    EXPECT_FALSE(network->IsInitialized());
    // The two halves add up to the latency of 0.25 exactly, as both are binary fractions, so the
    // test hits the boundary without rounding.
    Step(0.125);
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_EQ(events, (std::vector<std::string>{"initialised"}));
}

TEST_F(HouseNetworkTest, AWrongKeyKeepsAdsOffAndTheKeyOutOfTheLog) {
    network->SetSdkKey("other-key-456");
    network->InitializeSdk();
    // Twenty times the initialisation latency, so the network is not merely late.
    Step(5);
    EXPECT_FALSE(network->IsInitialized());
    network->LoadAd(AdFormat::Interstitial, "u-inter");
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"INTER load failed: the SDK is not initialised"}));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("AdNetwork.json"), std::string::npos) << errors_[0];
    // Looks for the key that was passed in and for the configured one, in lines of every level and
    // not just in the error.
    for (const auto& line : allLines) {
        EXPECT_EQ(line.find("other-key-456"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-key-123"), std::string::npos) << line;
    }
}

TEST_F(HouseNetworkTest, ALoadFillsAfterALatencyWithinTheConfiguredRange) {
    Initialise();
    network->LoadAd(AdFormat::Interstitial, "u-inter");
    // The second call is dropped without a failure event, as the single "INTER loaded" at the end
    // shows.
    network->LoadAd(AdFormat::Interstitial, "u-inter");  // one load at a time
    Step(0.25);
    EXPECT_FALSE(network->IsAdReady(AdFormat::Interstitial, "u-inter")) << "not before the shortest latency";
    // Brings the total to 1 second, the longest latency, so the load must be done whatever was
    // drawn.
    Step(0.75);
    EXPECT_TRUE(network->IsAdReady(AdFormat::Interstitial, "u-inter"));
    EXPECT_EQ(events, (std::vector<std::string>{"INTER loaded"}));
}

TEST_F(HouseNetworkTest, NothingFillsWithTheFillRateAtZero) {
    auto config = TestConfig();
    config.fillRate = 0;
    // The constructor has already built a network that fills; this one takes its place before
    // anything is initialised.
    Make(config);
    Initialise();
    network->LoadAd(AdFormat::Rewarded, "u-reward");
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"REWARDED load failed: No fill"}));
}

TEST_F(HouseNetworkTest, TurningFillOffFailsLaterLoadsButNotOneUnderWay) {
    Initialise();
    network->LoadAd(AdFormat::Interstitial, "u-inter");
    // Whether a load fills is settled when LoadAd is called, not when its latency ends, so the
    // interstitial already under way still arrives.
    network->SetFillEnabled(false);
    Step(1);
    EXPECT_TRUE(network->IsAdReady(AdFormat::Interstitial, "u-inter"));
    network->LoadAd(AdFormat::Rewarded, "u-reward");
    Step(1);
    EXPECT_FALSE(network->IsAdReady(AdFormat::Rewarded, "u-reward"));
    network->SetFillEnabled(true);
    network->LoadAd(AdFormat::Rewarded, "u-reward");
    Step(1);
    EXPECT_TRUE(network->IsAdReady(AdFormat::Rewarded, "u-reward"));
}

TEST_F(HouseNetworkTest, ServesOnlyAHouseAdThatServesTheFormat) {
    Initialise();
    // Only "moon" has an app-open eCPM.
    LoadReady(AdFormat::AppOpen, "u-open");
    network->ShowAd(AdFormat::AppOpen, "u-open", "", "");
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].ad.id, "moon");
}

TEST_F(HouseNetworkTest, AnUnknownUnitFailsAndIsNamedInAWarning) {
    Initialise();
    // "u-reward" is a configured unit, but for another format. Units are checked against the
    // format asked for, so it counts as unknown.
    network->LoadAd(AdFormat::Interstitial, "u-reward");
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"INTER load failed: unknown ad unit"}));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("interstitial unit of Ads/AdNetwork.json"), std::string::npos)
        << warnings_[0];
}

TEST_F(HouseNetworkTest, ShowingPaysEcpmOverAThousandAndTheCloseHidesIt) {
    Initialise();
    LoadReady(AdFormat::Interstitial, "u-inter");
    network->ShowAd(AdFormat::Interstitial, "u-inter", "", "");
    // The ad is used up by the call itself, before any frame has run.
    EXPECT_FALSE(network->IsAdReady(AdFormat::Interstitial, "u-inter")) << "an ad is shown once";
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].countdownSeconds, 5);
    EXPECT_EQ(presenter->shown[0].ad.fullScreenCreative, "Ads/duck_full");
    // Only delivers what ShowAd posted. Revenue is paid on display, so it is there while the ad is
    // still open.
    Step(0);
    EXPECT_EQ(events, (std::vector<std::string>{"INTER displayed", "INTER paid"}));
    ASSERT_EQ(paid.size(), 1u);
    // The interstitial eCPM is the price of a thousand impressions, so one pays 9.0 / 1000 =
    // 0.009.
    EXPECT_DOUBLE_EQ(paid[0].revenue, 0.009);
    EXPECT_EQ(paid[0].networkName, "Pondside Media");
    EXPECT_EQ(paid[0].adUnitIdentifier, "u-inter");
    EXPECT_EQ(paid[0].adFormat, "INTER");
    EXPECT_TRUE(network->fullScreenShowing());
    presenter->listener.onClosed();
    // The screen is free as soon as the presenter reports the close, while the "hidden" event
    // waits for the next frame. Another ad could be shown in between.
    EXPECT_FALSE(network->fullScreenShowing());
    Step(0);
    EXPECT_EQ(events.back(), "INTER hidden");
    EXPECT_EQ(network->impressions(), 1);
    EXPECT_DOUBLE_EQ(network->revenueTotal(), 0.009);
}

TEST_F(HouseNetworkTest, ARewardedAdRewardsOnceBeforeItsClose) {
    Initialise();
    LoadReady(AdFormat::Rewarded, "u-reward");
    network->ShowAd(AdFormat::Rewarded, "u-reward", "", "");
    EXPECT_EQ(presenter->shown.at(0).rewardedWatchSeconds, 6);
    presenter->listener.onRewardEarned();
    // A second report from the presenter is ignored, so the viewer cannot be rewarded twice for
    // one ad.
    presenter->listener.onRewardEarned();
    presenter->listener.onClosed();
    // No frame has run since ShowAd, so all four notifications arrive here together. They come in
    // the order they were posted, which puts the reward ahead of the close.
    Step(0);
    EXPECT_EQ(events, (std::vector<std::string>{"REWARDED displayed", "REWARDED paid", "REWARDED reward",
                                                "REWARDED hidden"}));
    EXPECT_DOUBLE_EQ(paid.at(0).revenue, 0.014);
}

TEST_F(HouseNetworkTest, ShowingWithoutAnAdOrAScreenFailsToDisplay) {
    Initialise();
    network->ShowAd(AdFormat::Interstitial, "u-inter", "", "");
    Step(0);
    EXPECT_EQ(events, (std::vector<std::string>{"INTER display failed: no ad is ready"}));
    events.clear();

    LoadReady(AdFormat::Interstitial, "u-inter");
    LoadReady(AdFormat::Rewarded, "u-reward");
    network->ShowAd(AdFormat::Interstitial, "u-inter", "", "");
    // Both ads are ready, so the refusal is due to the interstitial on screen and not to a missing
    // load.
    network->ShowAd(AdFormat::Rewarded, "u-reward", "", "");
    Step(0);
    EXPECT_EQ(events.back(), "REWARDED display failed: another full-screen ad is on screen");
    presenter->listener.onClosed();
    Step(0);
    events.clear();

    presenter->refuse = true;
    // Uses the rewarded ad loaded earlier. Being turned away by another ad did not use it up, or
    // the message would be "no ad is ready".
    network->ShowAd(AdFormat::Rewarded, "u-reward", "", "");
    Step(0);
    EXPECT_EQ(events, (std::vector<std::string>{"REWARDED display failed: the ad could not be drawn"}));
    // A refused show must not leave the network believing the screen is taken, as that would block
    // each later full-screen ad.
    EXPECT_FALSE(network->fullScreenShowing());
}

TEST_F(HouseNetworkTest, TheBannerLoadsShowsPaysOncePerCreativeAndRefreshesWhileVisible) {
    Initialise();
    network->CreateBanner("u-banner", services::BannerPosition::BottomCenter);
    network->SetBannerExtraParameter("u-banner", "adaptive_banner", "true");
    network->SetBannerBackgroundColor("u-banner", engine::Color{0, 0, 0, 1});
    // Creating the banner is enough to have it loaded; no LoadAd call is made. The load begins on
    // this tick, so its latency is counted from here and the next step covers it.
    Step(0);  // the first creative starts loading
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"BANNER loaded"}));
    EXPECT_TRUE(presenter->banners.empty()) << "hidden until shown";

    network->ShowBanner("u-banner");
    Step(0);
    ASSERT_EQ(presenter->banners.size(), 1u);
    EXPECT_TRUE(presenter->bannerAdaptive);
    EXPECT_EQ(presenter->bannerBackground, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(events.back(), "BANNER paid");

    network->HideBanner("u-banner");
    // Puts the same creative up again: the presenter gets a second ShowBanner, but no further
    // revenue is paid.
    network->ShowBanner("u-banner");
    Step(0);
    EXPECT_EQ(presenter->hides, 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "BANNER paid"), 1) << "the same creative pays once";

    // 30 seconds is the configured refresh interval. The creative already up stays until the new
    // one has loaded, a second later at most.
    Step(30);  // the refresh starts a new load
    Step(1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "BANNER paid"), 2);
    // One each for the first show, the show after hiding and the refreshed creative.
    EXPECT_EQ(presenter->banners.size(), 3u);
}

// A still window runs the network only on wakes: results arrive without a frame, and only a
// banner put up asks for one.
TEST_F(HouseNetworkTest, OnWakesAloneLoadsEndAndOnlyABannerPutUpAsksForAFrame) {
    Initialise();
    // From here the runtime calls Tick by itself, on wakes as well as on frames, so the test uses
    // Frame and Wake directly instead of Step.
    runtime().AddFrameHook(
        engine::FramePhase::LateUpdate, [this] { network->Tick(); }, engine::HookRuns::InFramesAndWakes);
    const double start = runtime().time().unscaledTime;
    // Wakes at the times the network asks for, as the window's loop makes them.
    auto wakeWhenDue = [this, start] {
        const auto due = runtime().NextWakeDue(0);
        ASSERT_TRUE(due.has_value());
        runtime().Wake(*due - start);
    };

    // With fill off the load is bound to fail, which gives a result that changes nothing on
    // screen. That is the case where no frame should be asked for.
    network->SetFillEnabled(false);
    network->LoadAd(AdFormat::Interstitial, "u-inter");
    runtime().Frame(0);
    EXPECT_EQ(runtime().NextFrameDue(), std::nullopt) << "a load under way wants no frame";
    wakeWhenDue();
    EXPECT_EQ(events, (std::vector<std::string>{"INTER load failed: No fill"})) << "taken on the same wake";
    EXPECT_EQ(runtime().NextFrameDue(), std::nullopt);

    network->SetFillEnabled(true);
    network->CreateBanner("u-banner", services::BannerPosition::BottomCenter);
    // Shown before its creative has loaded, so the strip goes up during the wake that ends the
    // load, with no further call from the test.
    network->ShowBanner("u-banner");
    runtime().Frame(0);  // the first creative starts loading
    EXPECT_EQ(runtime().NextFrameDue(), std::nullopt);
    wakeWhenDue();
    EXPECT_EQ(presenter->banners.size(), 1u);
    // Asked for by the network itself, not only by the notification it posts.
    EXPECT_EQ(runtime().schedule().due(), engine::FrameSchedule::kNow) << "the strip must be drawn";
}

TEST_F(HouseNetworkTest, FillFollowsTheSeededRandomSource) {
    auto config = TestConfig();
    config.fillRate = 0.5;
    auto outcomes = [&] {
        // A new network for each run, so no loaded ad or other state from the first run can affect
        // the second. The seed then has to account for the whole sequence.
        Make(config);
        Initialise();
        std::string out;
        for (int i = 0; i < 24; ++i) {
            network->LoadAd(AdFormat::Rewarded, "u-reward");
            Step(1);
            out += network->IsAdReady(AdFormat::Rewarded, "u-reward") ? 'F' : '-';
            // A filled ad is shown and closed to use it up. Left ready, it would make the next
            // round read as filled whatever that load's outcome was, and leaving it open would
            // block the next show.
            if (network->IsAdReady(AdFormat::Rewarded, "u-reward")) {
                network->ShowAd(AdFormat::Rewarded, "u-reward", "", "");
                presenter->listener.onClosed();
            }
        }
        return out;
    };
    runtime().random().Seed(99);
    const std::string first = outcomes();
    // Seeded again right before the second run, so both runs draw from the same point of the
    // sequence.
    runtime().random().Seed(99);
    EXPECT_EQ(outcomes(), first);
    // Equality alone would also hold if every load ended the same way, so both outcomes must occur
    // among the 24.
    EXPECT_NE(first.find('F'), std::string::npos) << first;
    EXPECT_NE(first.find('-'), std::string::npos) << first;
}

}  // namespace
