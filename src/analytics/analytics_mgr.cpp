/*
 * Builds the configured sinks once, at start, and then routes reports to them by two paths.
 * Impressions and named game events go to every sink in list order, with a separate catch around
 * each one, while tracking events go to the single sink of the requested type. Until Start has run
 * the list is empty, so reports made earlier reach nobody and are not queued.
 */
#include "analytics/analytics_mgr.h"

#include "analytics/adjust_analytic_mgr.h"
#include "analytics/firebase_analytics_mgr.h"
#include "analytics/plinth_analytics_mgr.h"
#include "engine/core/log.h"

void AnalyticsMgr::Start() {
    _arrAnalytics.clear();
    for (AnalyticType type : _typeAnalytics) {
        std::unique_ptr<IAnalytics> sink;
        switch (type) {
            case AnalyticType::Adjust:
                sink = std::make_unique<AdjustAnalyticMgr>();
                break;
            case AnalyticType::Firebase:
                sink = std::make_unique<FireBaseAnalyticsMgr>();
                break;
            case AnalyticType::Plinth:
                sink = std::make_unique<PlinthAnalyticsMgr>();
                break;
            default:
                // None and numbers outside the enum create no sink; this continue moves on to the
                // next list entry.
                continue;
        }
        // Checked before the new sink is stored, so the first entry of a type wins. A list of 3,
        // 2, 3 yields Adjust, then Firebase, and a warning for the second 3, whose sink is
        // destroyed without being started.
        if (SinkOf(type)) {
            engine::LogWarning("AnalyticsMgr: _typeAnalytics lists type " +
                               std::to_string(static_cast<int>(type)) + " twice; the second is ignored");
            continue;
        }
        _arrAnalytics.emplace_back(type, std::move(sink));
    }
    // A sink whose start fails ends the set-up; the error goes to the log.
    for (auto& [type, sink] : _arrAnalytics) sink->Initilize();
}

// The hub keeps ownership. The pointer is good until the hub is destroyed or Start clears the
// list.
IAnalytics* AnalyticsMgr::SinkOf(AnalyticType type) const {
    for (const auto& [t, sink] : _arrAnalytics) {
        if (t == type) return sink.get();
    }
    return nullptr;
}

void AnalyticsMgr::OnAdRevenue(const AdRevenueInfo& adInfo) {
    for (auto& [type, sink] : _arrAnalytics) {
        try {
            sink->OnAdRevenue(adInfo);
        } catch (...) {
            // One service's failure must not cost the others the impression.
            engine::LogInfo("AnalyticsMgr: a sink lost an ad impression: " +
                            engine::DescribeCurrentException());
        }
    }
}

void AnalyticsMgr::OnTrackingEvent(AnalyticType typeTracking, const std::string& eventName,
                                   const std::vector<std::string>& paramValue) {
    // Unlike the two fan-out methods this one catches nothing, so an exception from the sink
    // reaches the caller.
    if (IAnalytics* sink = SinkOf(typeTracking)) sink->OnTrackingEvent(eventName, paramValue);
}

void AnalyticsMgr::OnSendAnalytics(const std::string& nameEvent,
                                   std::shared_ptr<Torvane::Base::DesignPattern::ObserverParam> param) {
    for (auto& [type, sink] : _arrAnalytics) {
        try {
            // Every sink receives the same payload object, not a copy, so a change made by one is
            // seen by those after it.
            sink->OnSendAnalytics(nameEvent, param);
        } catch (...) {
            // As for impressions: one sink's failure must not cost the others the report.
            engine::LogInfo("AnalyticsMgr: a sink lost the report \"" + nameEvent +
                            "\": " + engine::DescribeCurrentException());
        }
    }
}
