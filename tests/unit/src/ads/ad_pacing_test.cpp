// The ad facade's pacing and completion callbacks, on the simulated clock with a scripted
// network behind the real adapter.

#include <gtest/gtest.h>

#include <string>

#include "ads/applovin_ads.h"
#include "support/ads_test_support.h"

namespace {

using ads_test::AdFormat;

// Checks when the ad facade shows an ad and when it runs its caller's callbacks, by moving a
// simulated clock and reporting ad events by hand. The fixture starts the facade and marks the
// full-screen formats ready at 3.0; tests then compare the network's recorded show calls with
// their own callback counters. The table test plays an earlier ad to its end and then asks for an
// interstitial, so each row pins one edge of the delay window. A second fixture skips this start
// to check the facade before OnInit or just after it. Times given to At are absolute and grow
// through a test.
class AdPacingTest : public ads_test::AdsTest {
  protected:
    // The adapter subscribes to the network's notifications once it has started: app-open at
    // once, the other formats 3 seconds later.
    AdPacingTest() {
        mgr->OnInit();
        network->Initialized();
        At(3.0);
        // Set by hand, without a Loaded notification, since these tests depend only on what the
        // network answers when asked for a ready ad.
        network->ready[AdFormat::Interstitial] = true;
        network->ready[AdFormat::AppOpen] = true;
        network->ready[AdFormat::Rewarded] = true;
    }

    // Asks for an interstitial; true when the network was asked to show one. `done` counts the
    // completion callback.
    bool RequestInter(int& done) {
        // Compares counts before and after the call because the table test can ask twice, and an
        // earlier show must not pass for this one.
        const int shows = network->Count("show", AdFormat::Interstitial);
        // The callback keeps a reference to the caller's counter, so that counter must live until
        // the ad has ended.
        mgr->OnInterstitialView([&done] { ++done; });
        return network->Count("show", AdFormat::Interstitial) > shows;
    }
};

// How the full-screen ad before the request ended.
enum class Ending { None, InterClosed, InterDisplayFailed, AppOpenClosed, RewardEarned, RewardClosedEarly };

struct PacingCase {
    const char* name;
    int delay;
    Ending ending;
    double endAt;      // when the earlier ad ended (it was shown at 50)
    double requestAt;  // when the interstitial is asked for
    bool shown;
};

// GoogleTest finds this by argument lookup, so it stays in the namespace of PacingCase; failures
// then print the row's name instead of its raw bytes.
void PrintTo(const PacingCase& c, std::ostream* out) {
    *out << c.name;
}

class AdPacingTableTest : public AdPacingTest, public testing::WithParamInterface<PacingCase> {
  protected:
    // Shows the ad of `ending` at 50 and ends it at `endAt` as the case says.
    void EndEarlierAd(const PacingCase& c) {
        At(50.0);
        int done = 0, success = 0, fail = 0;
        switch (c.ending) {
            case Ending::None:
                return;
            case Ending::InterClosed:
            case Ending::InterDisplayFailed:
                // A failed ASSERT returns from this helper only, which is why the helper has to
                // return void.
                ASSERT_TRUE(RequestInter(done));
                At(c.endAt);
                if (c.ending == Ending::InterClosed) {
                    network->Hidden(AdFormat::Interstitial);
                } else {
                    network->DisplayFailed(AdFormat::Interstitial);
                }
                // A display failure completes the request just as a close does, so the caller is
                // never left waiting.
                EXPECT_EQ(done, 1);
                return;
            case Ending::AppOpenClosed:
                mgr->ShowAdIfReady([&done] { ++done; });
                ASSERT_EQ(network->Count("show", AdFormat::AppOpen), 1);
                At(c.endAt);
                network->Hidden(AdFormat::AppOpen);
                EXPECT_EQ(done, 1);
                return;
            case Ending::RewardEarned:
            case Ending::RewardClosedEarly:
                mgr->OnRewardView([&success] { ++success; }, [&fail] { ++fail; });
                ASSERT_EQ(network->Count("show", AdFormat::Rewarded), 1);
                At(c.endAt);
                // The reward is reported before the close. Without it the close runs neither
                // callback: giving up early counts neither as success nor as failure.
                if (c.ending == Ending::RewardEarned) network->Reward();
                network->Hidden(AdFormat::Rewarded);
                EXPECT_EQ(success, c.ending == Ending::RewardEarned ? 1 : 0);
                EXPECT_EQ(fail, 0);
                return;
        }
    }
};

TEST_P(AdPacingTableTest, RequestGetsAnAdOnlyOutsideTheWindowAndItsCallbackRunsOnce) {
    const PacingCase& c = GetParam();
    // Overwrites the delay that OnInit copied from the asset, so it has to come after the
    // fixture's constructor.
    mgr->_timeDelayAds = c.delay;
    EndEarlierAd(c);
    // Makes sure an interstitial is there at the request, so a refusal can only come from the
    // delay window and not from a missing ad.
    network->ready[AdFormat::Interstitial] = true;
    At(c.requestAt);

    int done = 0;
    const bool shown = RequestInter(done);
    EXPECT_EQ(shown, c.shown);
    if (!shown) {
        EXPECT_EQ(done, 1) << "a request without an ad completes at once";
        return;
    }
    EXPECT_EQ(done, 0) << "the callback waits for the close";
    At(c.requestAt + 2);
    network->Hidden(AdFormat::Interstitial);
    EXPECT_EQ(done, 1);
    network->Hidden(AdFormat::Interstitial);  // a second report of the same close
    EXPECT_EQ(done, 1);
}

// The rows show that the window runs from the end of the earlier ad, not from its show at 50:
// counted from 50, the request at 110.0 would be 60 seconds on and allowed. With delay 0 a request
// in the same instant is still refused, as 0 is not greater than 0.
INSTANTIATE_TEST_SUITE_P(
    Window, AdPacingTableTest,
    testing::Values(
        PacingCase{"FirstRequestOfTheRunWhateverTheDelay", 1000, Ending::None, 0, 60.0, true},
        PacingCase{"AtTheEndOfTheWindowNoAd", 30, Ending::InterClosed, 100.0, 130.0, false},
        PacingCase{"JustAfterTheWindowAnAd", 30, Ending::InterClosed, 100.0, 130.1, true},
        PacingCase{"InsideTheWindowNoAd", 30, Ending::InterClosed, 100.0, 110.0, false},
        PacingCase{"DisplayFailureRestartsTheWindow", 30, Ending::InterDisplayFailed, 100.0, 129.5, false},
        PacingCase{"AppOpenCloseRestartsTheWindow", 30, Ending::AppOpenClosed, 100.0, 110.0, false},
        PacingCase{"AppOpenCloseWindowEnds", 30, Ending::AppOpenClosed, 100.0, 130.5, true},
        PacingCase{"EarnedRewardRestartsTheWindow", 30, Ending::RewardEarned, 100.0, 110.0, false},
        PacingCase{"EarlyClosedRewardLeavesNoWindow", 30, Ending::RewardClosedEarly, 100.0, 110.0, true},
        PacingCase{"ZeroDelayAllowsAnyLaterRequest", 0, Ending::InterClosed, 100.0, 100.25, true},
        PacingCase{"ZeroDelayNotAtTheSameMoment", 0, Ending::InterClosed, 100.0, 100.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdPacingTest, NoInterstitialLoadedCompletesAtOnce) {
    network->ready[AdFormat::Interstitial] = false;
    int done = 0;
    EXPECT_FALSE(RequestInter(done));
    EXPECT_EQ(done, 1);
}

TEST_F(AdPacingTest, RemoveAdsCompletesInterstitialsAtOnceDropsBannersButShowsRewarded) {
    // Raised after OnInit has run, so the refusals below show that the setting is consulted at the
    // time of each request.
    GameSettingMgr::IsRemoveAd(true);
    int done = 0;
    EXPECT_FALSE(RequestInter(done));
    EXPECT_EQ(done, 1);

    mgr->OnBannerView(true);
    mgr->OnBannerView(false);
    EXPECT_EQ(network->Count("banner-show") + network->Count("banner-hide"), 0);
    // The fixture marked an app-open ad ready, so this answer comes from the remove-ads setting.
    EXPECT_FALSE(mgr->IsAppOpenAdsReady());

    int success = 0, fail = 0;
    mgr->OnRewardView([&success] { ++success; }, [&fail] { ++fail; });
    EXPECT_EQ(network->Count("show", AdFormat::Rewarded), 1);
    network->Reward();
    network->Hidden(AdFormat::Rewarded);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 0);
}

TEST_F(AdPacingTest, BannerRequestsReachTheNetworkWithoutRemoveAds) {
    mgr->OnBannerView(true);
    mgr->OnBannerView(false);
    EXPECT_EQ(network->Count("banner-show"), 1);
    EXPECT_EQ(network->Count("banner-hide"), 1);
}

TEST_F(AdPacingTest, NoRewardedReadyFailsAtOnceAndNeverSucceeds) {
    network->ready[AdFormat::Rewarded] = false;
    int success = 0, fail = 0;
    mgr->OnRewardView([&success] { ++success; }, [&fail] { ++fail; });
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(success, 0);
    EXPECT_EQ(network->Count("show", AdFormat::Rewarded), 0);
}

TEST_F(AdPacingTest, RewardedDisplayFailureRunsOnlyTheFailureAndLeavesNoWindow) {
    mgr->_timeDelayAds = 30;
    At(10.0);
    int success = 0, fail = 0;
    mgr->OnRewardView([&success] { ++success; }, [&fail] { ++fail; });
    network->DisplayFailed(AdFormat::Rewarded);
    EXPECT_EQ(fail, 1);
    EXPECT_EQ(success, 0);
    network->ready[AdFormat::Interstitial] = true;
    // One second after the failure and far inside the 30-second delay, so a show here proves that
    // no window was opened. An interstitial's display failure does open one.
    At(11.0);
    int done = 0;
    EXPECT_TRUE(RequestInter(done)) << "a failed rewarded ad takes no stamp";
}

TEST_F(AdPacingTest, AppOpenRequestWithoutAnAdCompletesAtOnce) {
    network->ready[AdFormat::AppOpen] = false;
    int done = 0;
    mgr->ShowAdIfReady([&done] { ++done; });
    EXPECT_EQ(done, 1);
    mgr->ShowAdIfReady({});  // an absent callback is fine
    EXPECT_EQ(network->Count("show", AdFormat::AppOpen), 0);
}

// Derives from the plain base and not from AdPacingTest, so OnInit has not run when a test body
// starts.
class AdFacadeBeforeInitTest : public ads_test::AdsTest {};

TEST_F(AdFacadeBeforeInitTest, EveryRequestAnswersAtOnce) {
    int done = 0, fail = 0;
    mgr->OnInterstitialView([&done] { ++done; });
    mgr->ShowAdIfReady([&done] { ++done; });
    mgr->OnRewardView({}, [&fail] { ++fail; });
    mgr->OnBannerView(true);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(fail, 1);
    EXPECT_FALSE(mgr->IsRewardReady());
    EXPECT_FALSE(mgr->IsAppOpenAdsReady());
    // The banner request has no callback to answer with; it is simply dropped, and nothing reaches
    // the network.
    EXPECT_TRUE(network->calls.empty());
}

TEST_F(AdFacadeBeforeInitTest, MissingAdConfigLeavesAdsOffWithAnError) {
    // The asset has to go before OnInit, which reads it.
    std::filesystem::remove(dataFolder() / "assets" / "AdConfig.json");
    mgr->OnInit();
    EXPECT_EQ(mgr->ad(), nullptr);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("AdConfig"), std::string::npos) << errors_[0];
    int done = 0;
    // With no adapter the facade still answers, so game flow that waits on the callback goes on.
    mgr->OnInterstitialView([&done] { ++done; });
    EXPECT_EQ(done, 1);
}

TEST_F(AdFacadeBeforeInitTest, InitCopiesTheAssetDelayAndStartsTheNetworkWithItsKey) {
    mgr->OnInit();
    EXPECT_EQ(mgr->_timeDelayAds, 30);
    // The network has not reported itself initialised yet, so the log holds the key and the start
    // but no load.
    EXPECT_EQ(network->Log(), (std::vector<std::string>{"key test-sdk-key", "init"}));
}

}  // namespace
