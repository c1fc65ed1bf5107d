/*
 * Turns each ad impression into one attribution revenue record, with the amount given in USD, and
 * sends nothing for named game events. It keeps no state between calls, so the order of calls does
 * not matter.
 */
#include "analytics/adjust_analytic_mgr.h"

#include "foundation/game_events.h"
#include "services/attribution/attribution_service.h"

void AdjustAnalyticMgr::OnSendAnalytics(
    const std::string& analyticsName,
    std::shared_ptr<Torvane::Base::DesignPattern::ObserverParam> /*dataSend*/) {
    // Neither level event is reported to attribution; nor is anything else.
    if (analyticsName == GameEventsConfig::OnPlayMiniGame) return;
    if (analyticsName == GameEventsConfig::OnEndMiniGame) return;
}

void AdjustAnalyticMgr::OnAdRevenue(const AdRevenueInfo& adInfo) {
    services::AttributionAdRevenue record("applovin_max_sdk");
    record.SetRevenue(adInfo.revenue, "USD");
    // Network, unit and placement are passed on; the impression's format is not.
    record.SetAdRevenueNetwork(adInfo.networkName);
    record.SetAdRevenueUnit(adInfo.unitId);
    record.SetAdRevenuePlacement(adInfo.placement);
    services::CurrentAttributionService().TrackAdRevenue(record);
}
