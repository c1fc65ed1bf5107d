#pragma once

#include "analytics/i_analytics.h"

// The sink of the install-attribution service: reports every paid ad impression as ad revenue.
// Level events and free-form events are not sent to it.
class AdjustAnalyticMgr : public IAnalytics {
  public:
    // The service's app token; starting the service lies outside this sink.
    static constexpr const char* kAppToken = "hk7d2p9x4q1m";

    void Initilize() override {}
    void OnSendAnalytics(const std::string& analyticsName,
                         std::shared_ptr<Torvane::Base::DesignPattern::ObserverParam> dataSend) override;
    void OnTrackingEvent(const std::string&, const std::vector<std::string>&) override {}
    // Errors are not caught here; the hub skips a failing sink.
    void OnAdRevenue(const AdRevenueInfo& adInfo) override;
};
