// The local remote-configuration service: defaults, fetch, activate, persistence, throttling.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "support/runtime_fixture.h"
#include "services/remote_config/file_remote_config_service.h"

namespace {

using services::ConfigInfo;
using services::FileRemoteConfigService;
using services::LastFetchStatus;
using services::TaskStatus;
using services::ValueSource;
using namespace std::chrono_literals;

// 2024-05-14 10:00:00 UTC
constexpr std::int64_t kStartSeconds = 1715680800;

// Runs the service on a clock the test moves by hand and on the runtime's frames, which deliver
// its callbacks. Time does not advance unless a test changes now.
class RemoteServiceTest : public test_support::RuntimeTest {
  protected:
    RemoteServiceTest() { now = ConfigInfo::TimePoint(std::chrono::seconds(kStartSeconds)); }

    // Each call builds a new service over the same data folder, so a second call acts as a
    // restart. The clock reads now at the moment it is asked, so moving now also reaches services
    // already open.
    std::unique_ptr<FileRemoteConfigService> Open(int maxFetches = 5) {
        FileRemoteConfigService::Options options;
        options.maxFetchesPerWindow = maxFetches;
        options.clock = [this] { return now; };
        return std::make_unique<FileRemoteConfigService>(dataFolder(), options);
    }
    // Plays the server: whatever is in this file is what the next fetch finds. A second call
    // replaces the text.
    void Serve(const std::string& text) { std::ofstream(dataFolder() / "remote_config.json") << text; }

    // Starts a fetch and runs the one frame that must complete it. The default expiry of 0 rules
    // out an answer from the cache.
    TaskStatus Fetch(FileRemoteConfigService& service, double cacheExpiration = 0) {
        std::optional<TaskStatus> result;
        service.FetchAsync(cacheExpiration, [&](TaskStatus s) { result = s; });
        EXPECT_FALSE(result) << "a fetch completes on a later frame";
        Frame();
        EXPECT_TRUE(result);
        // If no result came, the expectation above has already failed, and this fallback keeps
        // value_or from throwing on top of it.
        return result.value_or(TaskStatus::Canceled);
    }
    // Returns whether the active values changed, not the task's status, so false also covers an
    // activation with nothing new.
    bool Activate(FileRemoteConfigService& service) {
        std::optional<bool> changed;
        service.ActivateAsync([&](TaskStatus, bool c) { changed = c; });
        Frame();
        return changed.value_or(false);
    }

    ConfigInfo::TimePoint now;
};

TEST_F(RemoteServiceTest, ADefaultAnswersUntilAFetchedValueIsActivated) {
    auto service = Open();
    bool defaultsSet = false;
    service->SetDefaultsAsync({{"config_ad_delay", std::int64_t{15}}},
                              [&](TaskStatus) { defaultsSet = true; });
    EXPECT_FALSE(defaultsSet);
    Frame();
    EXPECT_TRUE(defaultsSet);
    EXPECT_EQ(service->GetValue("config_ad_delay").LongValue(), 15);
    EXPECT_EQ(service->GetValue("config_ad_delay").source(), ValueSource::DefaultValue);
    // A key with neither a remote value nor a default still answers, with a static zero, so
    // callers need no existence check.
    EXPECT_EQ(service->GetValue("missing").source(), ValueSource::StaticValue);
    EXPECT_EQ(service->GetValue("missing").LongValue(), 0);

    Serve(R"({"config_ad_delay": 40})");
    EXPECT_EQ(Fetch(*service), TaskStatus::RanToCompletion);
    EXPECT_EQ(service->GetValue("config_ad_delay").LongValue(), 15) << "fetched is not yet active";
    EXPECT_TRUE(Activate(*service));
    EXPECT_EQ(service->GetValue("config_ad_delay").LongValue(), 40);
    EXPECT_EQ(service->GetValue("config_ad_delay").source(), ValueSource::RemoteValue);
    EXPECT_FALSE(Activate(*service)) << "nothing new to activate";
}

TEST_F(RemoteServiceTest, ActivatedValuesAndTheLastFetchSurviveARestart) {
    Serve(R"({"config_ad_delay": 40})");
    {
        // The block ends the first service before the next one opens, so the values below can only
        // have come from disk.
        auto service = Open();
        Fetch(*service);
        Activate(*service);
    }
    auto again = Open();
    EXPECT_EQ(again->GetValue("config_ad_delay").LongValue(), 40);
    EXPECT_EQ(again->Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(again->Info().fetchTime, now);
}

TEST_F(RemoteServiceTest, AFetchedButUnactivatedValueCanBeActivatedOnTheNextRun) {
    Serve(R"({"k": "v"})");
    // The temporary service lives until the end of this statement, which includes the frame inside
    // Fetch, so its result is saved before it goes.
    Fetch(*Open());
    auto again = Open();
    // The fetched value is stored but pending: it stays invisible until activated, even across a
    // restart.
    EXPECT_EQ(again->GetValue("k").StringValue(), "");
    Activate(*again);
    EXPECT_EQ(again->GetValue("k").StringValue(), "v");
}

TEST_F(RemoteServiceTest, NoServerFileIsASuccessfulFetchOfNoValues) {
    auto service = Open();
    EXPECT_EQ(Fetch(*service), TaskStatus::RanToCompletion);
    EXPECT_EQ(service->Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteServiceTest, AMalformedServerFileFailsTheFetchAndNamesTheFileAndLine) {
    Serve("{\n  \"config_ad_delay\": 40,\n}");
    auto service = Open();
    EXPECT_EQ(Fetch(*service), TaskStatus::Faulted);
    EXPECT_EQ(service->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(service->Info().lastFetchFailureReason, services::FetchFailureReason::Error);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("remote_config.json:3:"), std::string::npos) << warnings_[0];
    EXPECT_FALSE(Activate(*service));
}

// With a limit of 2, the fetches at 10:00 and 10:10 use up the window and the one at 10:20 is
// refused. The window is an hour long, so room returns at 11:00, an hour after the first. The
// refused attempt must not count: at 11:00 it would otherwise join the 10:10 fetch and fill the
// window again.
TEST_F(RemoteServiceTest, FetchesBeyondTheLimitAreThrottledUntilTheWindowMovesOn) {
    auto service = Open(2);
    EXPECT_EQ(Fetch(*service), TaskStatus::RanToCompletion);
    now += 10min;
    EXPECT_EQ(Fetch(*service), TaskStatus::RanToCompletion);
    now += 10min;
    EXPECT_EQ(Fetch(*service), TaskStatus::Faulted);
    const ConfigInfo info = service->Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, services::FetchFailureReason::Throttled);
    EXPECT_EQ(services::FormatConfigTime(info.throttledEndTime), "2024-05-14 11:00:00 UTC");
    EXPECT_EQ(services::FormatConfigTime(info.fetchTime), "2024-05-14 10:10:00 UTC") << "the last good fetch";

    now = ConfigInfo::TimePoint(std::chrono::seconds(kStartSeconds)) + 60min;
    EXPECT_EQ(Fetch(*service), TaskStatus::RanToCompletion) << "the first fetch has left the window";
}

TEST_F(RemoteServiceTest, ThrottlingCountsFetchesOfEarlierRuns) {
    {
        auto service = Open(1);
        Fetch(*service);
    }
    auto again = Open(1);
    EXPECT_EQ(Fetch(*again), TaskStatus::Faulted);
}

TEST_F(RemoteServiceTest, AFreshCacheAnswersWithoutFetching) {
    Serve(R"({"k": 1})");
    // A limit of 1 makes the cache visible: the second call succeeds only because its minute-old
    // values are within 3600 seconds and no fetch is spent. The third call does try to fetch and
    // meets the limit.
    auto service = Open(1);
    EXPECT_EQ(Fetch(*service), TaskStatus::RanToCompletion);
    now += 1min;
    EXPECT_EQ(Fetch(*service, 3600), TaskStatus::RanToCompletion)
        << "within the cache expiry: no fetch counted";
    EXPECT_EQ(Fetch(*service, 0), TaskStatus::Faulted) << "an expiry of zero always fetches";
}

TEST_F(RemoteServiceTest, AnUnreadableStateFileIsKeptAsideAndTheServiceStartsClean) {
    std::ofstream(dataFolder() / "remote_config_state.json") << "{ not json";
    auto service = Open();
    EXPECT_EQ(service->GetValue("config_ad_delay").source(), ValueSource::StaticValue);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("remote_config_state.json"), std::string::npos) << warnings_[0];
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder())) {
        // Compares the start of the name only, so any suffix after it is accepted.
        kept = kept || entry.path().filename().string().find("remote_config_state.json.unreadable") == 0;
    }
    EXPECT_TRUE(kept);
}

TEST_F(RemoteServiceTest, ACallbackOfAServiceThatIsGoneNeverRuns) {
    auto service = Open();
    bool ran = false;
    service->FetchAsync(0, [&](TaskStatus) { ran = true; });
    // Destroyed between the request and the frame that would have delivered the result.
    service.reset();
    Frame();
    EXPECT_FALSE(ran);
}

}  // namespace
