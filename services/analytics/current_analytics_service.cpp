/*
 * Keeps one analytics service per runtime, building the file-backed one whenever it is asked for
 * while the slot is empty.
 */
#include "engine/ui/runtime_slot.h"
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
    auto& slot = engine::PerRuntime<AnalyticsSlot>(runtime);
    if (!slot.service) slot.service = std::make_shared<FileAnalyticsService>(runtime.dataFolder());
    return *slot.service;
}

// Drops the slot's share of the previous service, so fetch the reference again afterwards.
void InstallAnalyticsService(std::shared_ptr<AnalyticsService> service) {
    engine::PerRuntime<AnalyticsSlot>(engine::Runtime::Current()).service = std::move(service);
}

}  // namespace services
