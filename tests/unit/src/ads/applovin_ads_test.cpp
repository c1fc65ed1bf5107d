// The ad adapter over a scripted network: staged loading, back-off, reloads, the showing flag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/applovin_ads.h"
#include "support/ads_test_support.h"

namespace {

using ads_test::AdFormat;

// Drives an ad adapter directly over the scripted network and checks its loads, retries, callbacks
// and showing flag. Start wires the adapter's callbacks to counters and records, and StartAll also
// takes it past both loading stages, at 1.0 and 4.0. Tests then report network events by hand and
// read the adapter's requests back from the network's log or call counts. The parameterised
// fixtures repeat one scenario across the full-screen formats, since each has its own load, retry
// and close path.
class AdapterTest : public ads_test::AdsTest {
  protected:
    // Starts an adapter (not the facade's) with callbacks that count.
    void Start(bool removeAds) {
        // The facade's own OnInit is not called here, so the network's log holds only what this
        // adapter asked for.
        ads = std::make_unique<ApplovinAds>(*network);
        ads->OnInit(
            removeAds, [this] { ++appOpenClosed; }, [this] { ++interDone; }, [this] { ++rewardSuccess; },
            [this] { ++rewardFail; }, [this](const AdRevenueInfo& info) { revenue.push_back(info); },
            [this] { completeInitRanBeforeSdk = !network->initialized; });
    }
    // Starts, reports the network initialised at 1.0 and runs past the second stage at 4.0.
    void StartAll() {
        // The second stage comes 3 seconds after the network reports in, not after Start: 1.0 + 3
        // = 4.0. Tests using this begin with the clock at 4.0.
        Start(false);
        At(1.0);
        network->Initialized();
        At(4.0);
    }
    // Returns the network's log in order without the key and start lines, so tests can compare the
    // loading stages alone.
    std::vector<std::string> LoadsAndSetup() const {
        std::vector<std::string> out;
        for (const auto& line : network->Log()) {
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test.
            if (line.rfind("key", 0) != 0 && line != "init") out.push_back(line);
        }
        return out;
    }

    std::unique_ptr<ApplovinAds> ads;
    int appOpenClosed = 0, interDone = 0, rewardSuccess = 0, rewardFail = 0;
    std::vector<AdRevenueInfo> revenue;
    // Starts false, so a callback that never runs fails the check just as one that runs too late
    // does.
    bool completeInitRanBeforeSdk = false;
};

TEST_F(AdapterTest, StartsTheNetworkWithTheAssetKeyAndUnitsAndReportsDoneAtOnce) {
    Start(false);
    EXPECT_EQ(ads->MaxSdkKey, ads_test::kKey);
    EXPECT_EQ(ads->BannerAdUnitId, ads_test::kBannerUnit);
    EXPECT_EQ(ads->InterstitialAdUnitId, ads_test::kInterUnit);
    EXPECT_EQ(ads->RewardedAdUnitId, ads_test::kRewardUnit);
    EXPECT_EQ(ads->AppOpenAdUnitId, ads_test::kAppOpenUnit);
    // Nothing is loaded yet: loads wait until the network reports itself initialised.
    EXPECT_EQ(network->Log(), (std::vector<std::string>{"key test-sdk-key", "init"}));
    EXPECT_TRUE(completeInitRanBeforeSdk);
}

TEST_F(AdapterTest, LoadsAppOpenWhenTheNetworkStartsAndTheRestThreeSecondsLater) {
    Start(false);
    At(1.0);
    network->Initialized();
    EXPECT_EQ(LoadsAndSetup(), (std::vector<std::string>{"load APPOPEN"}));
    // 2.75 seconds after the network started, just short of the second stage.
    At(3.75);
    EXPECT_EQ(LoadsAndSetup().size(), 1u);
    At(4.0);
    // The comparison is exact, so it fixes the order of the second stage as well as its content:
    // interstitial, then banner with its setup, then rewarded.
    EXPECT_EQ(LoadsAndSetup(),
              (std::vector<std::string>{
                  "load APPOPEN", "load INTER", "banner-create unit-banner bottom-centre",
                  "banner-param unit-banner adaptive_banner=true",
                  "banner-colour unit-banner 0.000000,0.000000,0.000000,1.000000", "load REWARDED"}));
    EXPECT_EQ(network->TimesOf("load", AdFormat::Interstitial), (std::vector<double>{4.0}));
}

TEST_F(AdapterTest, UnderRemoveAdsOnlyRewardedLoads) {
    Start(true);
    At(1.0);
    network->Initialized();
    // Well past the second stage at 4.0, so a load that was merely late would show up here.
    At(10.0);
    EXPECT_EQ(LoadsAndSetup(), (std::vector<std::string>{"load REWARDED"}));
    ads->OnShowBanner();  // no banner was ever created
    EXPECT_EQ(network->Count("banner-create"), 0);
}

struct BackoffCase {
    AdFormat format;
    const char* name;
};
void PrintTo(const BackoffCase& c, std::ostream* out) {
    *out << c.name;
}

class AdapterBackoffTest : public AdapterTest, public testing::WithParamInterface<BackoffCase> {
  protected:
    // Returns the retry counter of the format under test. Each format keeps its own, and rewarded
    // is the default branch.
    int& Attempt() {
        switch (GetParam().format) {
            case AdFormat::AppOpen:
                return ads->appopenRetryAttempt;
            case AdFormat::Interstitial:
                return ads->interstitialRetryAttempt;
            default:
                return ads->rewardedRetryAttempt;
        }
    }
    // Fails a load at `t` and checks that the next load comes exactly `delay` seconds later.
    void FailAndExpectRetryAfter(double& t, double delay) {
        // The clock must already stand at t, because the retry delay runs from the failure
        // reported here. Looking half a second early and again at the due time brackets the retry
        // from both sides.
        const AdFormat f = GetParam().format;
        const auto loads = network->Count("load", f);
        network->LoadFailed(f);
        At(t + delay - 0.5);
        EXPECT_EQ(network->Count("load", f), loads) << "retried before " << delay << " s";
        At(t + delay);
        EXPECT_EQ(network->Count("load", f), loads + 1) << "no retry after " << delay << " s";
        // Moves the caller's time on to the retry, so the next call fails exactly the load that
        // this one saw.
        t += delay;
    }
};

TEST_P(AdapterBackoffTest, RetriesAfterDoublingDelaysCappedAtSixtyFourAndResetsOnLoad) {
    StartAll();
    double t = 4.0;
    // Starting at 4.0, the retries come at 6, 10, 18, 34, 66, 130, 194 and 258.
    for (double delay : {2, 4, 8, 16, 32, 64, 64, 64}) FailAndExpectRetryAfter(t, delay);
    // Eight failures in a row leave the counter at 8, although the delay stopped growing at the
    // sixth.
    EXPECT_EQ(Attempt(), 8) << "the counter itself is not capped";
    network->Loaded(GetParam().format);
    EXPECT_EQ(Attempt(), 0);
    // A rewarded reload can be skipped while the network still holds an ad, which could hide the
    // retries expected below.
    network->ready[GetParam().format] = false;  // that ad has since been shown
    FailAndExpectRetryAfter(t, 2);
    FailAndExpectRetryAfter(t, 4);
}

INSTANTIATE_TEST_SUITE_P(EachFullScreenFormat, AdapterBackoffTest,
                         testing::Values(BackoffCase{AdFormat::AppOpen, "AppOpen"},
                                         BackoffCase{AdFormat::Interstitial, "Interstitial"},
                                         BackoffCase{AdFormat::Rewarded, "Rewarded"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Attempts count from 1, so the first delay is 2 seconds. Attempt 6 gives 64 by itself; attempt 7
// would give 128 and is held at 64.
TEST(AdapterRetryDelayTest, IsTwoToTheAttemptCappedAtSixtyFour) {
    const std::vector<float> expected{2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 1; attempt <= 8; ++attempt)
        EXPECT_EQ(ApplovinAds::RetryDelay(attempt), expected[attempt - 1]);
}

// The pacing tests have an enum of the same name; the unnamed namespace keeps the two apart when
// both files are linked into one program.
enum class Ending { Hidden, DisplayFailed };
struct ReloadCase {
    const char* name;
    AdFormat format;
    Ending ending;
    // How often each callback must have run by the end; a 0 also checks that no other format's
    // callback was triggered.
    int appOpen, inter, success, fail;  // facade callbacks expected
};
void PrintTo(const ReloadCase& c, std::ostream* out) {
    *out << c.name;
}

class AdapterReloadTest : public AdapterTest, public testing::WithParamInterface<ReloadCase> {};

TEST_P(AdapterReloadTest, EveryCloseOrDisplayFailureLowersTheFlagRunsTheCallbackAndReloads) {
    const ReloadCase& c = GetParam();
    StartAll();
    // Clears the way for the show below, and the load count is taken after it so that only the
    // reload is measured.
    network->Loaded(c.format);
    const auto loads = network->Count("load", c.format);
    switch (c.format) {
        case AdFormat::AppOpen:
            ads->OnShowAppOpenAds();
            break;
        case AdFormat::Interstitial:
            ads->OnShowInter();
            break;
        default:
            ads->OnShowReward();
            break;
    }
    EXPECT_TRUE(ads->isShowingAds);
    if (c.ending == Ending::Hidden) {
        network->Hidden(c.format);
    } else {
        network->DisplayFailed(c.format);
    }
    EXPECT_FALSE(ads->isShowingAds);
    // The clock has not moved since the ad ended, so this reload does not go through the back-off
    // delay.
    EXPECT_EQ(network->Count("load", c.format), loads + 1) << "a new ad loads at once";
    EXPECT_EQ(appOpenClosed, c.appOpen);
    EXPECT_EQ(interDone, c.inter);
    EXPECT_EQ(rewardSuccess, c.success);
    EXPECT_EQ(rewardFail, c.fail);
}

// Interstitial and app-open run the same callback for a close and for a display failure. Rewarded
// differs: a close without a reward runs neither callback, and a display failure runs only the
// failure one.
INSTANTIATE_TEST_SUITE_P(
    EachFormat, AdapterReloadTest,
    testing::Values(
        ReloadCase{"InterClosed", AdFormat::Interstitial, Ending::Hidden, 0, 1, 0, 0},
        ReloadCase{"InterDisplayFailed", AdFormat::Interstitial, Ending::DisplayFailed, 0, 1, 0, 0},
        ReloadCase{"AppOpenClosed", AdFormat::AppOpen, Ending::Hidden, 1, 0, 0, 0},
        ReloadCase{"AppOpenDisplayFailed", AdFormat::AppOpen, Ending::DisplayFailed, 1, 0, 0, 0},
        ReloadCase{"RewardedClosed", AdFormat::Rewarded, Ending::Hidden, 0, 0, 0, 0},
        ReloadCase{"RewardedDisplayFailed", AdFormat::Rewarded, Ending::DisplayFailed, 0, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdapterTest, RewardedReloadIsSkippedWhileTheNetworkStillHoldsOne) {
    StartAll();
    network->Loaded(AdFormat::Rewarded);
    const auto loads = network->Count("load", AdFormat::Rewarded);
    network->ready[AdFormat::Rewarded] = true;  // still ready after a close, say a second one
    // A close with no show before it, and with an ad still ready, must not ask for another load.
    network->Hidden(AdFormat::Rewarded);
    EXPECT_EQ(network->Count("load", AdFormat::Rewarded), loads);
}

TEST_F(AdapterTest, EarnedRewardSucceedsOnceThenTheCloseReloads) {
    StartAll();
    network->Loaded(AdFormat::Rewarded);
    ads->OnShowReward();
    network->Reward();
    network->Hidden(AdFormat::Rewarded);
    EXPECT_EQ(rewardSuccess, 1);
    EXPECT_EQ(rewardFail, 0);
    // One load from the second stage at 4.0 and one after the close; the reward itself loads
    // nothing.
    EXPECT_EQ(network->Count("load", AdFormat::Rewarded), 2);
}

struct ShowingCase {
    const char* name;
    AdFormat shown;
};
void PrintTo(const ShowingCase& c, std::ostream* out) {
    *out << c.name;
}

class AdapterShowingTest : public AdapterTest, public testing::WithParamInterface<ShowingCase> {};

TEST_P(AdapterShowingTest, NoAppOpenIsOfferedWhileAFullScreenAdIsOnScreen) {
    StartAll();
    network->Loaded(AdFormat::AppOpen);
    network->Loaded(GetParam().shown);
    EXPECT_TRUE(ads->IsAppOpenAdsReady());
    network->ready[AdFormat::AppOpen] = true;
    switch (GetParam().shown) {
        case AdFormat::Interstitial:
            ads->OnShowInter();
            break;
        case AdFormat::Rewarded:
            ads->OnShowReward();
            break;
        default:
            ads->OnShowAppOpenAds();
            break;
    }
    // Without an app-open ad ready, the refusal below could mean only that none was loaded. This
    // leaves the showing flag as the sole reason, also when the ad on screen is itself an app-open
    // one.
    network->ready[AdFormat::AppOpen] = true;  // loaded while the other ad is up
    EXPECT_FALSE(ads->IsAppOpenAdsReady());
    // Compared with the network's own answer rather than a fixed value, because it depends on
    // which format is being shown.
    EXPECT_EQ(ads->IsInterReady(), network->IsAdReady(AdFormat::Interstitial, ads_test::kInterUnit))
        << "interstitial readiness is not gated";
    network->Hidden(GetParam().shown);
    // The ad marked ready above is still there, so lowering the flag is enough to offer it again.
    EXPECT_TRUE(ads->IsAppOpenAdsReady());
}

INSTANTIATE_TEST_SUITE_P(EachFormat, AdapterShowingTest,
                         testing::Values(ShowingCase{"Interstitial", AdFormat::Interstitial},
                                         ShowingCase{"Rewarded", AdFormat::Rewarded},
                                         ShowingCase{"AppOpen", AdFormat::AppOpen}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records arrive in the order paid, so the indices below follow the calls. Banner revenue is
// passed on too, though a banner has no show or close callback here.
TEST_F(AdapterTest, EveryPaidImpressionIsPassedOnWithItsRecord) {
    StartAll();
    network->RevenuePaid(AdFormat::AppOpen, 0.0065);
    network->RevenuePaid(AdFormat::Interstitial, 0.009);
    network->RevenuePaid(AdFormat::Rewarded, 0.014);
    network->RevenuePaid(AdFormat::Banner, 0.0006);
    ASSERT_EQ(revenue.size(), 4u);
    EXPECT_EQ(revenue[0].format, "APPOPEN");
    EXPECT_EQ(revenue[1].unitId, ads_test::kInterUnit);
    EXPECT_EQ(revenue[2].networkName, "Test Network");
    EXPECT_DOUBLE_EQ(revenue[3].revenue, 0.0006);
    EXPECT_EQ(revenue[3].format, "BANNER");
}

TEST_F(AdapterTest, ANetworkThatOutlivesTheAdapterReachesNoDeadHandler) {
    StartAll();
    // Destroys the adapter while the network lives on. The events below would call into freed
    // memory if its handlers were still subscribed.
    ads.reset();
    network->Hidden(AdFormat::Interstitial);
    network->LoadFailed(AdFormat::Rewarded);
    // Far beyond the 2-second first retry, so a retry left over from the failed load would have
    // had its chance to run.
    At(100.0);
    EXPECT_EQ(interDone, 0);
}

}  // namespace
