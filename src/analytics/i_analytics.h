#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_revenue_info.h"
#include "foundation/observer.h"

// An analytics sink: wraps one outside analytics service.
class IAnalytics {
  public:
    virtual ~IAnalytics() = default;

    // Starts the sink's service.
    // Spelling kept on purpose: see src/NAMES.md.
    virtual void Initilize() = 0;
    // A named game event with its payload record (one of the game-event records, or null).
    // The payload is shared because a sink may read it later.
    virtual void OnSendAnalytics(const std::string& analyticsName,
                                 std::shared_ptr<Torvane::Base::DesignPattern::ObserverParam> dataSend) = 0;
    // A free-form event; the strings alternate names and values.
    virtual void OnTrackingEvent(const std::string& eventName,
                                 const std::vector<std::string>& paramValue) = 0;
    // One paid ad impression.
    virtual void OnAdRevenue(const AdRevenueInfo& adInfo) = 0;
};
