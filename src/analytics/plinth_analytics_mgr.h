#pragma once

#include "analytics/i_analytics.h"

// A sink that accepts every call and does nothing.
class PlinthAnalyticsMgr : public IAnalytics {
  public:
    void Initilize() override {}
    void OnSendAnalytics(const std::string&,
                         std::shared_ptr<Torvane::Base::DesignPattern::ObserverParam>) override {}
    void OnTrackingEvent(const std::string&, const std::vector<std::string>&) override {}
    void OnAdRevenue(const AdRevenueInfo&) override {}
};
