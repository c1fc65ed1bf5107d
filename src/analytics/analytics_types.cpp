/*
 * Adds AnalyticsMgr to the registry that RegisterAppTypes also fills.
 */
#include "analytics/analytics_types.h"

#include "analytics/analytics_mgr.h"
#include "engine/assets/type_registry.h"

void RegisterAnalyticsTypes() {
    engine::TypeRegistry::Instance().AddComponent<AnalyticsMgr>();
}
