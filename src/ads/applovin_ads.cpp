/*
 * Connects the app's ad requests to the ad network. OnInit stores the callbacks, reads the unit
 * ids and starts the SDK; once that reports back, each format subscribes to its network events and
 * asks for its first ad. From then on the events drive a cycle: a closed or undisplayable ad is
 * replaced by a new load, and a failed load is repeated after a growing delay timed by AdMgr. One
 * flag, shared by the full-screen formats, marks a showing in progress. Handlers stay subscribed
 * in the network, so they check a weak token before they touch the adapter.
 */
#include "ads/applovin_ads.h"

#include <algorithm>
#include <cmath>

#include "ads/ad_config.h"
#include "ads/ad_mgr.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "services/ad_network/current_ad_network.h"

using services::AdError;
using services::AdFormat;
using services::AdInfo;
using services::AdReward;

// Copies the network's record into the app's own type, so the receivers of revenue reports need
// not know the network's types.
AdRevenueInfo ToAdRevenueInfo(const AdInfo& info) {
    AdRevenueInfo out;
    out.unitId = info.adUnitIdentifier;
    out.format = info.adFormat;
    out.networkName = info.networkName;
    out.placement = info.placement;
    out.revenue = info.revenue;
    return out;
}

ApplovinAds::ApplovinAds() : ApplovinAds(services::CurrentAdNetwork()) {}

// Only a reference is kept, so the network must outlive the adapter.
ApplovinAds::ApplovinAds(services::AdNetwork& network) : network_(network) {}

// Doubles with each attempt up to a cap: attempts 1, 2 and 3 wait 2, 4 and 8 seconds, attempt 6
// waits 64, and so does each later one.
float ApplovinAds::RetryDelay(int attempt) {
    return static_cast<float>(std::pow(2.0, std::min(6, attempt)));
}

// ---- start-up -----------------------------------------------------------------------------

void ApplovinAds::OnInit(bool isremoveads, engine::Action onAppOpenAd, engine::Action onInter,
                         engine::Action onRewardSuccess, engine::Action onRewardFail,
                         engine::Action1<const AdRevenueInfo&> onRevenuePaid,
                         engine::Action onCompleteInitAd) {
    // The setting and the callbacks are kept because the formats are set up only later, from
    // OnSdkInitialized and its delayed step.
    isremoveads_ = isremoveads;
    onAppOpenAd_ = std::move(onAppOpenAd);
    onInter_ = std::move(onInter);
    onRewardSuccess_ = std::move(onRewardSuccess);
    onRewardFail_ = std::move(onRewardFail);
    onRevenuePaid_ = std::move(onRevenuePaid);

    if (auto config = engine::Resources::Load<AdConfig>(AdConfig::kResourcePath)) {
        config->OnChangeAdsConfig(BannerAdUnitId, InterstitialAdUnitId, RewardedAdUnitId, AppOpenAdUnitId,
                                  MaxSdkKey);
    }

    // alive_ ends with the adapter, and the weak copy tells a handler so. Holding a shared copy in
    // the handler would defeat the check.
    std::weak_ptr<const char> alive = alive_;
    // Subscribed before InitializeSdk, so a notification raised within that call is not missed.
    // The unit ids are already filled in by then, as the first loads need them.
    network_.onSdkInitialized += [this, alive](const services::SdkConfiguration&) {
        if (!alive.expired()) OnSdkInitialized();
    };
    network_.SetSdkKey(MaxSdkKey);
    network_.InitializeSdk();
    // Runs as soon as initialization has been requested, without waiting for OnSdkInitialized.
    onCompleteInitAd.Invoke();
}

void ApplovinAds::OnSdkInitialized() {
    // Under remove-ads only rewarded ads are prepared, and without the delay below.
    if (isremoveads_) {
        InitializeRewardedAds(onRewardSuccess_, onRewardFail_, onRevenuePaid_);
        return;
    }
    InitializeAppOpen(onAppOpenAd_, onRevenuePaid_);
    AdMgr* facade = AdMgr::Instance();
    if (!facade) return;
    std::weak_ptr<const char> alive = alive_;
    // App-open ads load first and the other formats follow 3 seconds later. The delay runs as a
    // routine on AdMgr, so the adapter may be gone when it ends, hence the check.
    facade->CallDeLayAction(3.0f, [this, alive] {
        if (alive.expired()) return;
        InitializeInterstitialAds(onInter_, onRevenuePaid_);
        InitializeBannerAds(onRevenuePaid_);
        InitializeRewardedAds(onRewardSuccess_, onRewardFail_, onRevenuePaid_);
    });
}

// Both the counter and the load function come from the caller, so each format backs off on its
// own. The counter is changed during the call and not kept by the delayed action.
void ApplovinAds::RetryLater(int& attempt, void (ApplovinAds::*load)()) {
    // Raised before the delay is computed, so the first retry waits 2 seconds rather than 1. A
    // successful load sets the counter back to 0.
    ++attempt;
    const float delay = RetryDelay(attempt);
    try {
        AdMgr* facade = AdMgr::Instance();
        if (!facade) return;  // the retry is lost, as any failure to schedule it
        std::weak_ptr<const char> alive = alive_;
        // A load request changes nothing on screen (its result arrives as a notification), so
        // a still window makes it without a frame.
        facade->CallDeLayAction(
            delay,
            [this, alive, load] {
                if (!alive.expired()) (this->*load)();
            },
            engine::Resumes::OnWake);
    } catch (...) {
        // The exception stops here because this runs inside a network notification, which should
        // not fail over a lost retry.
        engine::LogInfo("ApplovinAds: a load retry could not be scheduled: " +
                        engine::DescribeCurrentException());
    }
}

// ---- per-format set-up ----------------------------------------------------------------------

void ApplovinAds::InitializeAppOpen(engine::Action OnHidden,
                                    engine::Action1<const AdRevenueInfo&> OnRevenuePaid) {
    // The handlers are added, not replaced, so each set-up method must run once per adapter. A
    // second run would report every close and every payment twice.
    std::weak_ptr<const char> alive = alive_;
    auto& events = network_.appOpen;
    events.onAdRevenuePaid += [alive, OnRevenuePaid](const std::string&, const AdInfo& info) {
        if (!alive.expired()) OnRevenuePaid.Invoke(ToAdRevenueInfo(info));
    };
    events.onAdHidden += [this, alive, OnHidden](const std::string&, const AdInfo&) {
        if (alive.expired()) return;
        // Cleared before the callback, so code that runs in it no longer sees a showing in
        // progress when it asks for an app-open ad.
        isShowingAds = false;
        OnHidden.Invoke();
        // A shown ad is used up, so the next one is requested right away rather than at the next
        // showing.
        LoadAppOpenAd();
    };
    events.onAdLoaded += [this, alive](const std::string&, const AdInfo&) {
        if (!alive.expired()) appopenRetryAttempt = 0;
    };
    events.onAdLoadFailed += [this, alive](const std::string&, const AdError&) {
        if (!alive.expired()) RetryLater(appopenRetryAttempt, &ApplovinAds::LoadAppOpenAd);
    };
    // A display failure ends the showing like a close: the caller continues and a new ad loads.
    events.onAdDisplayFailed += [this, alive, OnHidden](const std::string&, const AdError&, const AdInfo&) {
        if (alive.expired()) return;
        isShowingAds = false;
        OnHidden.Invoke();
        LoadAppOpenAd();
    };
    LoadAppOpenAd();
}

void ApplovinAds::InitializeInterstitialAds(engine::Action onHiddentCallBack,
                                            engine::Action1<const AdRevenueInfo&> OnRevenuePaid) {
    std::weak_ptr<const char> alive = alive_;
    auto& events = network_.interstitial;
    events.onAdLoaded += [this, alive](const std::string&, const AdInfo&) {
        if (!alive.expired()) interstitialRetryAttempt = 0;
    };
    events.onAdLoadFailed += [this, alive](const std::string&, const AdError&) {
        if (!alive.expired()) RetryLater(interstitialRetryAttempt, &ApplovinAds::LoadInterstitial);
    };
    // Treated like a close, so the caller waiting for the interstitial continues although nothing
    // was displayed.
    events.onAdDisplayFailed +=
        [this, alive, onHiddentCallBack](const std::string&, const AdError&, const AdInfo&) {
            if (alive.expired()) return;
            isShowingAds = false;
            onHiddentCallBack.Invoke();
            LoadInterstitial();
        };
    events.onAdHidden += [this, alive, onHiddentCallBack](const std::string&, const AdInfo&) {
        if (alive.expired()) return;
        isShowingAds = false;
        onHiddentCallBack.Invoke();
        LoadInterstitial();
    };
    events.onAdRevenuePaid += [alive, OnRevenuePaid](const std::string&, const AdInfo& info) {
        if (!alive.expired()) OnRevenuePaid.Invoke(ToAdRevenueInfo(info));
    };
    LoadInterstitial();
}

void ApplovinAds::InitializeRewardedAds(engine::Action OnSuccess, engine::Action OnFail,
                                        engine::Action1<const AdRevenueInfo&> OnRevenuePaid) {
    std::weak_ptr<const char> alive = alive_;
    auto& events = network_.rewarded;
    events.onAdLoaded += [this, alive](const std::string&, const AdInfo&) {
        if (!alive.expired()) rewardedRetryAttempt = 0;
    };
    events.onAdLoadFailed += [this, alive](const std::string&, const AdError&) {
        if (!alive.expired()) RetryLater(rewardedRetryAttempt, &ApplovinAds::LoadRewardedAd);
    };
    // Here the failure callback runs, not the success one, so an ad that could not be displayed
    // pays no reward.
    events.onAdDisplayFailed += [this, alive, OnFail](const std::string&, const AdError&, const AdInfo&) {
        if (alive.expired()) return;
        isShowingAds = false;
        OnFail.Invoke();
        LoadRewardedAd();
    };
    events.onAdDisplayed += [](const std::string&, const AdInfo&) {};
    events.onAdClicked += [](const std::string&, const AdInfo&) {};
    // The reward has an event of its own below, so the close only clears the flag and asks for the
    // next ad.
    events.onAdHidden += [this, alive](const std::string&, const AdInfo&) {
        if (alive.expired()) return;
        isShowingAds = false;
        LoadRewardedAd();
    };
    events.onAdReceivedReward += [alive, OnSuccess](const std::string&, const AdReward&, const AdInfo&) {
        if (!alive.expired()) OnSuccess.Invoke();
    };
    events.onAdRevenuePaid += [alive, OnRevenuePaid](const std::string&, const AdInfo& info) {
        if (!alive.expired()) OnRevenuePaid.Invoke(ToAdRevenueInfo(info));
    };
    LoadRewardedAd();
}

void ApplovinAds::InitializeBannerAds(engine::Action1<const AdRevenueInfo&> OnRevenuePaid) {
    std::weak_ptr<const char> alive = alive_;
    // Subscribed before the banner is created, so its first paid impression is reported too.
    network_.banner.onAdRevenuePaid += [alive, OnRevenuePaid](const std::string&, const AdInfo& info) {
        if (!alive.expired()) OnRevenuePaid.Invoke(ToAdRevenueInfo(info));
    };
    // The banner is created once under its unit id; the parameter and colour calls below, and
    // later showing and hiding, address it by that id.
    network_.CreateBanner(BannerAdUnitId, services::BannerPosition::BottomCenter);
    network_.SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
    network_.SetBannerBackgroundColor(BannerAdUnitId, engine::Color{0, 0, 0, 1});
}

// ---- loads ----------------------------------------------------------------------------------

void ApplovinAds::LoadInterstitial() {
    network_.LoadAd(AdFormat::Interstitial, InterstitialAdUnitId);
}

void ApplovinAds::LoadRewardedAd() {
    // An ad that is still ready is kept. This matters when a retry or a display failure asks for a
    // load although one is already there.
    if (network_.IsAdReady(AdFormat::Rewarded, RewardedAdUnitId)) return;
    network_.LoadAd(AdFormat::Rewarded, RewardedAdUnitId);
}

void ApplovinAds::LoadAppOpenAd() {
    network_.LoadAd(AdFormat::AppOpen, AppOpenAdUnitId);
}

// ---- readiness and showing --------------------------------------------------------------------

bool ApplovinAds::IsAppOpenAdsReady() {
    // The flag is set by all three full-screen formats, so an app-open ad is not offered over an
    // interstitial or a rewarded ad either.
    if (isShowingAds) return false;
    return network_.IsAdReady(AdFormat::AppOpen, AppOpenAdUnitId);
}

bool ApplovinAds::IsInterReady() {
    return network_.IsAdReady(AdFormat::Interstitial, InterstitialAdUnitId);
}

bool ApplovinAds::IsRewardReady() {
    return network_.IsAdReady(AdFormat::Rewarded, RewardedAdUnitId);
}

void ApplovinAds::OnShowAppOpenAds() {
    // Set before the show call: a display failure reported from inside ShowAd clears the flag, and
    // setting it afterwards would leave it on and block app-open ads. The other two full-screen
    // formats keep the same order.
    isShowingAds = true;
    network_.ShowAd(AdFormat::AppOpen, AppOpenAdUnitId, "", "");
}

void ApplovinAds::OnShowInter() {
    isShowingAds = true;
    network_.ShowAd(AdFormat::Interstitial, InterstitialAdUnitId, "", "");
}

void ApplovinAds::OnShowReward() {
    isShowingAds = true;
    network_.ShowAd(AdFormat::Rewarded, RewardedAdUnitId, "", "");
}

void ApplovinAds::OnShowBanner() {
    // The banner does not touch isShowingAds, so a visible banner does not hold back an app-open
    // ad.
    network_.ShowBanner(BannerAdUnitId);
}

void ApplovinAds::OnHideBanner() {
    network_.HideBanner(BannerAdUnitId);
}
