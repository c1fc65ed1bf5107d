#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "services/remote_config/remote_config_service.h"

namespace services {

// The local remote-configuration service. The "server" is remote_config.json in the data
// folder (a JSON object of key -> value). Fetched and activated values, the last fetch's
// outcome and the recent fetch times persist in remote_config_state.json, so activated
// values are still active on the next run. More than `maxFetchesPerWindow` fetches within
// `throttleWindow` are throttled.
class FileRemoteConfigService final : public RemoteConfigService {
  public:
    using Clock = std::function<ConfigInfo::TimePoint()>;
    struct Options {
        int maxFetchesPerWindow = 5;
        std::chrono::seconds throttleWindow{3600};
        Clock clock;  // the system clock when empty
    };

    explicit FileRemoteConfigService(std::filesystem::path folder);
    FileRemoteConfigService(std::filesystem::path folder, Options options);

    void SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults,
                          std::function<void(TaskStatus)> done) override;
    ConfigValue GetValue(const std::string& key) const override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) override;
    void ActivateAsync(std::function<void(TaskStatus, bool changed)> done) override;
    ConfigInfo Info() const override;

    std::filesystem::path serverFile() const { return folder_ / "remote_config.json"; }
    std::filesystem::path stateFile() const { return folder_ / "remote_config_state.json"; }

  private:
    using Values = std::map<std::string, std::string>;
    ConfigInfo::TimePoint Now() const;
    void LoadState();
    void SaveState() const;
    TaskStatus Fetch(double cacheExpirationSeconds);
    static void Post(std::function<void()> work);

    std::filesystem::path folder_;
    Options options_;
    mutable std::mutex mutex_;
    Values defaults_;
    Values active_;
    std::optional<Values> fetched_;  // fetched and not yet activated
    ConfigInfo info_;
    std::deque<ConfigInfo::TimePoint> recentFetches_;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

}  // namespace services
