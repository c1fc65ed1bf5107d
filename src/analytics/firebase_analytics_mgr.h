#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "analytics/i_analytics.h"
#include "foundation/game_events.h"

// The sink of the mobile analytics service and the app's analytics vocabulary: the
// "ad_impression" event of every paid ad, the level events of game payloads and ready-made
// event builders. Its start-up also starts the remote ad-delay configuration, since both
// services share one dependency check.
class FireBaseAnalyticsMgr : public IAnalytics {
  public:
    FireBaseAnalyticsMgr();
    ~FireBaseAnalyticsMgr() override;

    // Set once the dependency check reports the service available; written by the check's
    // worker thread, read on the main thread.
    static inline std::atomic<bool> IsInitFirebaseComplete{false};

    void Initilize() override;
    void OnSendAnalytics(const std::string& analyticsName,
                         std::shared_ptr<Torvane::Base::DesignPattern::ObserverParam> dataSend) override;
    void OnTrackingEvent(const std::string& eventName, const std::vector<std::string>& paramValue) override;
    void OnAdRevenue(const AdRevenueInfo& adInfo) override;

    void Analytics_SendEvent_ClickAds(const ConfigParamClickAds& param);
    void Analytics_SendEvent_LevelTimePlay(const std::string& levelName, float time);
    void Analytics_SendEvent_TypePlay(const std::string& levelName, const std::string& type);
    // Sends nothing.
    void Analytics_SendEvent_AdRevenue(const std::shared_ptr<void>& data);
    void Analytics_SendEvent_Custom(const std::string& data);
    void Analytics_SendEvent_RewardType(const std::string& eventName, const std::string& typePlay,
                                        const std::string& gameTypeId);

    // A time as the level-end success parameter: at least two integer digits, two decimals.
    static std::string FormatSeconds(double seconds);

  private:
    struct MainThreadLink;
    std::shared_ptr<MainThreadLink> link_;
};
