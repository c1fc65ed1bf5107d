#pragma once

#include "ads/ad_revenue_info.h"
#include "engine/reflect/callbacks.h"

// The ad adapter as the facade uses it.
class IAd {
  public:
    virtual ~IAd() = default;

    // Starts the ad network. onAppOpenAd runs when an app-open ad has closed, onInter when an
    // interstitial has closed or failed to display, onRewardSuccess when a rewarded ad has
    // earned its reward, onRewardFail when a rewarded ad failed to display, onRevenuePaid for
    // every paid impression; onCompleteInitAd (may be absent) when the call is done.
    virtual void OnInit(bool isremoveads, engine::Action onAppOpenAd, engine::Action onInter,
                        engine::Action onRewardSuccess, engine::Action onRewardFail,
                        engine::Action1<const AdRevenueInfo&> onRevenuePaid,
                        engine::Action onCompleteInitAd) = 0;
    virtual bool IsRewardReady() = 0;
    virtual bool IsInterReady() = 0;
    virtual void OnShowInter() = 0;
    virtual void OnShowBanner() = 0;
    virtual void OnShowReward() = 0;
    virtual void OnShowAppOpenAds() = 0;
    virtual void OnHideBanner() = 0;
    virtual bool IsAppOpenAdsReady() = 0;
};
