#pragma once

#include <memory>

#include "ads/ad_revenue_info.h"
#include "ads/i_ad.h"
#include "engine/core/routine.h"
#include "engine/reflect/callbacks.h"
#include "foundation/singleton.h"

// The one entry through which the app asks for ads. Applies the remove-ads setting, spaces
// interstitials so that none follows a full-screen ad within `_timeDelayAds` seconds of its
// close, runs each caller's completion callback exactly once (at once when no ad is shown),
// forwards every paid impression to the analytics hub (the scenes' IAdRevenueSink), and lends
// its scene object to the adapter for delayed steps.
class AdMgr : public Torvane::Base::DesignPattern::SingletonScenelet<AdMgr> {
    REFLECT_DERIVED(AdMgr, engine::Behaviour, _timeShowAd, _timeDelayAds)
  public:
    // Minimum spacing of interstitials in seconds: the "AdConfig" value, later the remote one.
    int _timeDelayAds = 0;

    // Sets the facade up and starts the adapter. `callBack` is not run.
    void OnInit(engine::Action callBack = {});

    bool IsRewardReady() const;
    bool IsAppOpenAdsReady() const;
    // Shows an app-open ad if one is ready; the callback runs when it closes, or at once.
    // Spelling kept on purpose: see src/NAMES.md.
    void ShowAdIfReady(engine::Action onHiddentAppOpenAds);
    // true shows the banner, false hides it (nothing under remove-ads).
    void OnBannerView(bool value);
    // Shows an interstitial if the spacing and readiness allow; the callback runs when it
    // closes or fails to display, or at once when none is shown.
    void OnInterstitialView(engine::Action onShowAdCompleted);
    // Shows a rewarded ad if one is ready; onRewardFail runs at once when none is.
    void OnRewardView(engine::Action onRewardSuccess, engine::Action onRewardFail);
    // Runs `callback` after `time` seconds of scaled game time. A callback that changes
    // nothing drawn may run on a wake without a frame (engine::Resumes::OnWake).
    // Spelling kept on purpose: see src/NAMES.md.
    void CallDeLayAction(float time, engine::Action callback,
                         engine::Resumes resumes = engine::Resumes::InFrame);

    // The adapter (null before OnInit or when "AdConfig" is missing).
    IAd* ad() const { return _ad.get(); }

  private:
    void OnAppOpen();
    void OnInter();
    void OnRewardSuccess();
    void OnRewardFail();
    // Restarts the spacing window: a full-screen ad closed or paid its reward now.
    engine::Action StampCallback();
    engine::Routine DelayRoutine(float time, engine::Action callback, engine::Resumes resumes);

    std::unique_ptr<IAd> _ad;
    float _timeShowAd = -1;
    engine::Action _onInter;
    engine::Action _onOpenAd;
    engine::Action _onRewardSuccess;
    engine::Action _onRewardFail;
    engine::Action1<const AdRevenueInfo&> _onRevenuePaid;
};
