#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/i_ad.h"
#include "services/ad_network/ad_network.h"

// The ad adapter over the ad network: starts it with the key and ad units of "AdConfig",
// loads the formats in two stages, keeps one ad of each full-screen format loaded (reload
// after every close or display failure, failed loads retried after 2^min(6, n) seconds) and
// turns the network's notifications into the facade's callbacks. Timed steps run through the
// facade's CallDeLayAction. Load results and the retries they start change nothing drawn, so a
// still window handles them on wakes without a frame.
class ApplovinAds : public IAd {
  public:
    // Uses the current runtime's ad network.
    ApplovinAds();
    explicit ApplovinAds(services::AdNetwork& network);

    std::string MaxSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string AppOpenAdUnitId;
    bool isShowingAds = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int appopenRetryAttempt = 0;

    void OnInit(bool isremoveads, engine::Action onAppOpenAd, engine::Action onInter,
                engine::Action onRewardSuccess, engine::Action onRewardFail,
                engine::Action1<const AdRevenueInfo&> onRevenuePaid,
                engine::Action onCompleteInitAd) override;
    bool IsRewardReady() override;
    bool IsInterReady() override;
    void OnShowInter() override;
    void OnShowBanner() override;
    void OnShowReward() override;
    void OnShowAppOpenAds() override;
    void OnHideBanner() override;
    bool IsAppOpenAdsReady() override;

    void InitializeAppOpen(engine::Action OnHidden, engine::Action1<const AdRevenueInfo&> OnRevenuePaid);
    // Spelling kept on purpose: see src/NAMES.md.
    void InitializeInterstitialAds(engine::Action onHiddentCallBack,
                                   engine::Action1<const AdRevenueInfo&> OnRevenuePaid);
    void InitializeRewardedAds(engine::Action OnSuccess, engine::Action OnFail,
                               engine::Action1<const AdRevenueInfo&> OnRevenuePaid);
    void InitializeBannerAds(engine::Action1<const AdRevenueInfo&> OnRevenuePaid);
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadAppOpenAd();

    // The back-off before the next load after `attempt` consecutive failures: 2^min(6, n) s.
    static float RetryDelay(int attempt);

  private:
    void OnSdkInitialized();
    void RetryLater(int& attempt, void (ApplovinAds::*load)());

    services::AdNetwork& network_;
    bool isremoveads_ = false;
    engine::Action onAppOpenAd_;
    engine::Action onInter_;
    engine::Action onRewardSuccess_;
    engine::Action onRewardFail_;
    engine::Action1<const AdRevenueInfo&> onRevenuePaid_;
    // Handlers check it: the network outlives the adapter and keeps its subscriptions.
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

// The app's record of an impression, from the network's.
AdRevenueInfo ToAdRevenueInfo(const services::AdInfo& info);
