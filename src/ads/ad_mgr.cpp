/*
 * Decides whether an ad may be shown and passes permitted requests to the adapter created in
 * OnInit. Each request stores its completion callback before the showing starts, and the adapter's
 * reports later take it out and run it. Requests that cannot show an ad answer at once. The time
 * of the last full-screen ad, shared by the three full-screen formats, spaces the interstitials.
 */
#include "ads/ad_mgr.h"

#include <utility>

#include "ads/ad_config.h"
#include "ads/applovin_ads.h"
#include "data/game_setting_mgr.h"
#include "engine/assets/resources.h"
#include "engine/core/find.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

void AdMgr::OnInit(engine::Action /*callBack*/) {
    // The sink is looked up for each impression, so a hub whose scene loads after OnInit is still
    // found.
    _onRevenuePaid += [](const AdRevenueInfo& info) {
        if (IAdRevenueSink* hub = engine::FindObjectOfType<IAdRevenueSink>()) {
            hub->OnAdRevenue(info);
        } else {
            engine::LogWarning(
                "AdMgr: no analytics hub in the loaded scenes; the impression is not reported");
        }
    };

    std::shared_ptr<AdConfig> config;
    try {
        config = engine::Resources::Load<AdConfig>(AdConfig::kResourcePath);
    } catch (const std::exception& e) {
        engine::LogError(std::string("AdMgr: ") + e.what() + "; ads are off");
        // Leaving _ad null is what turns ads off: the request methods test it and run the caller's
        // callback at once.
        return;
    }
    if (!config) {
        engine::LogError(
            "AdMgr: the data asset \"AdConfig\" (AdConfig.json under the assets folder) is missing; "
            "ads are off");
        return;
    }
    _timeDelayAds = config->AdDelay();

    _ad = std::make_unique<ApplovinAds>();
    const bool isRemoveAds = GameSettingMgr::IsRemoveAd();
    _ad->OnInit(
        isRemoveAds, [this] { OnAppOpen(); }, [this] { OnInter(); }, [this] { OnRewardSuccess(); },
        [this] { OnRewardFail(); }, _onRevenuePaid, {});
}

bool AdMgr::IsRewardReady() const {
    return _ad && _ad->IsRewardReady();
}

bool AdMgr::IsAppOpenAdsReady() const {
    if (!_ad || GameSettingMgr::IsRemoveAd()) return false;
    return _ad->IsAppOpenAdsReady();
}

engine::Action AdMgr::StampCallback() {
    // The time is read when the action runs, not when it is created, so the spacing counts from
    // the end of the showing.
    return [this] { _timeShowAd = static_cast<float>(engine::Time::time()); };
}

void AdMgr::ShowAdIfReady(engine::Action onHiddentAppOpenAds) {
    if (!_ad || !_ad->IsAppOpenAdsReady()) {
        onHiddentAppOpenAds.Invoke();
        return;
    }
    // Stored before the show call, so even a report made from inside that call finds its callback.
    _onOpenAd = onHiddentAppOpenAds + StampCallback();
    _ad->OnShowAppOpenAds();
}

void AdMgr::OnBannerView(bool value) {
    if (!_ad || GameSettingMgr::IsRemoveAd()) return;
    if (value) {
        _ad->OnShowBanner();
    } else {
        _ad->OnHideBanner();
    }
}

void AdMgr::OnInterstitialView(engine::Action onShowAdCompleted) {
    if (!_ad || GameSettingMgr::IsRemoveAd()) {
        onShowAdCompleted.Invoke();
        return;
    }
    const float now = static_cast<float>(engine::Time::time());
    // A negative stamp means no ad has been shown, so the first one need not wait. With a delay of
    // 30 and a stamp of 100, a request at 130 is still refused and one at 130.5 passes.
    if (_timeShowAd >= 0 && !(now > _timeShowAd + static_cast<float>(_timeDelayAds))) {
        onShowAdCompleted.Invoke();
        return;
    }
    if (!_ad->IsInterReady()) {
        onShowAdCompleted.Invoke();
        return;
    }
    _onInter = onShowAdCompleted + StampCallback();
    _ad->OnShowInter();
}

void AdMgr::OnRewardView(engine::Action onRewardSuccess, engine::Action onRewardFail) {
    if (!IsRewardReady()) {
        onRewardFail.Invoke();
        return;
    }
    // Only the reward restarts the interstitial spacing; a failed showing leaves the stamp alone.
    _onRewardSuccess = onRewardSuccess + StampCallback();
    _onRewardFail = onRewardFail;
    _ad->OnShowReward();
}

void AdMgr::CallDeLayAction(float time, engine::Action callback, engine::Resumes resumes) {
    StartRoutine(DelayRoutine(time, std::move(callback), resumes));
}

// The parameters are taken by value because the routine outlives the call that started it.
engine::Routine AdMgr::DelayRoutine(float time, engine::Action callback, engine::Resumes resumes) {
    co_await engine::wait::seconds(time, resumes);
    callback.Invoke();
}

// Each request's callback is taken out before it runs, so a second report of the same showing
// (a display failure after a close, say) cannot run it twice.
void AdMgr::OnAppOpen() {
    // Emptying the slot first also lets the callback request another ad, whose new callback is
    // then not wiped.
    std::exchange(_onOpenAd, {}).Invoke();
}
void AdMgr::OnInter() {
    std::exchange(_onInter, {}).Invoke();
}

// A rewarded showing ends in one outcome: the reward or the failure.
void AdMgr::OnRewardSuccess() {
    // The opposite callback is dropped before this one runs, so a later failure report finds
    // nothing to call.
    _onRewardFail = {};
    std::exchange(_onRewardSuccess, {}).Invoke();
}
void AdMgr::OnRewardFail() {
    _onRewardSuccess = {};
    std::exchange(_onRewardFail, {}).Invoke();
}
