#pragma once

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/host/json_lines_log.h"
#include "engine/reflect/reflect.h"
#include "services/analytics/analytics_service.h"

namespace services {

// The local analytics service. Events are appended as JSON lines to analytics.jsonl (whole
// lines only, rotated at 8 MiB into analytics.jsonl.1; see engine::JsonLinesLog):
//   {"event": "ad_impression", "params": [["ad_platform", "applovin_max_sdk"], ["value", 0.0012]]}
// The dependency status comes from analytics_config.json beside it ({"dependencyStatus": 0},
// a number of DependencyStatus or its name); without that file the service is available.
class FileAnalyticsService final : public AnalyticsService {
  public:
    explicit FileAnalyticsService(std::filesystem::path folder);
    ~FileAnalyticsService() override;  // waits for a dependency check still running

    void CheckAndFixDependenciesAsync(DependencyContinuation continuation) override;
    using AnalyticsService::LogEvent;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    std::filesystem::path eventsFile() const { return folder_ / "analytics.jsonl"; }
    std::filesystem::path configFile() const { return folder_ / "analytics_config.json"; }

    // The status the config file gives; a bad file is reported and counts as unavailable.
    DependencyStatus ReadDependencyStatus() const;
    // The JSON line of one event, without its newline.
    static std::string EventLine(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

  private:
    std::filesystem::path folder_;
    engine::JsonLinesLog events_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};

}  // namespace services
