/*
 * Keeps one analytics service per runtime in an extension slot: an installed service is used as it
 * is, and a file-backed one is made by the first lookup that finds the slot empty.
 */
#include "engine/core/runtime.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/file_analytics_service.h"

namespace services {

namespace {
struct AnalyticsSlot {
    explicit AnalyticsSlot(engine::Runtime&) {}
    std::shared_ptr<AnalyticsService> service;
};
}  // namespace

AnalyticsService& CurrentAnalyticsService() {
    engine::Runtime& runtime = engine::Runtime::Current();
    auto& slot = runtime.Extension<AnalyticsSlot>();
    if (!slot.service) slot.service = std::make_shared<FileAnalyticsService>(runtime.dataFolder());
    return *slot.service;
}

void InstallAnalyticsService(std::shared_ptr<AnalyticsService> service) {
    // Null empties the slot, so the next lookup builds a local service again.
    engine::Runtime::Current().Extension<AnalyticsSlot>().service = std::move(service);
}

}  // namespace services
