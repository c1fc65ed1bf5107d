// The remote ad delay: started by the analytics dependency check, set from the active value,
// persisted fetches, and the log lines of the manual fetch.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_mgr.h"
#include "ads/remote_controller.h"
#include "analytics/analytics_mgr.h"
#include "analytics/firebase_analytics_mgr.h"
#include "engine/assets/engine_types.h"
#include "services/remote_config/file_remote_config_service.h"
#include "support/ads_test_support.h"
#include "support/temp_dir.h"

namespace {

using services::DependencyStatus;
using services::TaskStatus;

// One run of the app's advertising objects over a data folder that outlives the run: the
// save document, AdMgr with the "AdConfig" asset (AdTimeDelay 30), RemoteController and the
// analytics hub with the analytics sink, whose dependency check the test completes.
class AppRun {
  public:
    // Builds one run of the app's ads, remote config and analytics over a folder on disk, so tests
    // can follow the ad delay from the asset value through the dependency check to the next run.
    // Control passes through frames: a test completes the check or starts a fetch, runs a few
    // frames, then reads the delay or the collected log lines. A fetched value is stored in the
    // folder and applies to the next run, so several tests start two runs in turn. Order matters
    // here: types, loaders, prefs and services are in place before the objects that use them.
    explicit AppRun(const std::filesystem::path& root)
        : runtime_({.assetsRoot = root / "assets", .seed = 1, .echoLog = false}) {
        engine::RegisterEngineTypes();
        RegisterAdsTypes();
        RegisterAnalyticsTypes();
        runtime_.SetDataFolder(root);
        engine::RegisterEngineLoaders(runtime_.resources());
        // Keeps only info lines; the fetch outcome and the displayed values are both checked
        // through them.
        runtime_.log().AddListener([this](engine::LogLevel level, const std::string& message) {
            if (level == engine::LogLevel::Info) infos.push_back(message);
        });
        runtime_.SetPrefs(
            std::make_unique<engine::PrefsStore>(root / "prefs.json", [](const std::string&) {}));
        // Installed before AdMgr::OnInit and before the hub's first frame, so the run talks to
        // these fakes from the start.
        services::InstallAdNetwork(network);
        services::InstallAnalyticsService(analytics);
        services::InstallAttributionService(std::make_shared<ads_test::FakeAttributionService>());
        // This flag is static and outlives a run, so a success in an earlier run would otherwise
        // still show in this one.
        FireBaseAnalyticsMgr::IsInitFirebaseComplete = false;

        engine::GameObject::Create("Data")->AddComponent<DataAPIController>()->OnInit();
        ads = engine::GameObject::Create("Ads")->AddComponent<AdMgr>();
        ads->OnInit();
        remote = engine::GameObject::Create("Remote")->AddComponent<RemoteController>();
        hub = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsMgr>();
        // Has to be set before the first frame, when the hub starts its sinks.
        hub->_typeAnalytics = {AnalyticsMgr::AnalyticType::Firebase};
        Frame();  // the hub's first frame starts the sink, which asks for the check
    }

    void Frame() { runtime_.Frame(1.0 / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Completes the dependency check and runs the frames its continuations need.
    void CompleteCheck(DependencyStatus status) {
        // The check's continuation can arrive on another thread, so its effects are looked for
        // only after some frames have run.
        analytics->CompleteCheck(status);
        Frames(5);
    }
    // The info lines from `from` on that come from the fetch (not the app's other chatter).
    std::vector<std::string> FetchLines(std::size_t from = 0) const {
        // Passing an earlier infos.size() as the start limits the result to lines logged since
        // then. The three prefixes cover both the task line and the status line of a fetch.
        std::vector<std::string> out;
        for (std::size_t i = from; i < infos.size(); ++i) {
            const std::string& line = infos[i];
            if (line.rfind("Fetch", 0) == 0 || line.rfind("Remote data", 0) == 0 ||
                line.rfind("Latest", 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    std::vector<std::string> infos;
    // Kept as shared pointers so that the test can script and inspect the same objects that were
    // installed as services.
    std::shared_ptr<ads_test::FakeAdNetwork> network = std::make_shared<ads_test::FakeAdNetwork>();
    std::shared_ptr<ads_test::FakeAnalyticsService> analytics =
        std::make_shared<ads_test::FakeAnalyticsService>();
    // Plain pointers to components of this run's scene; they must not be used once the run has
    // ended.
    AdMgr* ads = nullptr;
    RemoteController* remote = nullptr;
    AnalyticsMgr* hub = nullptr;

  private:
    // As the last member it is destroyed first, while infos, which its log listener writes to,
    // still exists.
    engine::Runtime runtime_;
};

class RemoteDelayTest : public testing::Test {
  protected:
    RemoteDelayTest() {
        // An output file stream does not create missing folders, so the assets folder has to exist
        // before the config is written.
        std::filesystem::create_directories(root_ / "assets");
        std::ofstream(root_ / "assets" / "AdConfig.json") << ads_test::AdConfigJson(30);
    }
    // Members are destroyed in reverse order, so root_ would go before run. Ending the run here
    // keeps the folder in place for as long as the run may use it.
    ~RemoteDelayTest() override { run.reset(); }
    AppRun& Start() {
        // Ends the old run before the new one is built. Assigning directly would construct the
        // second runtime while the first was still alive. References to the old run are invalid
        // from here on, but the folder and its files remain.
        run.reset();
        run = std::make_unique<AppRun>(root_);
        return *run;
    }
    // Replaces the whole remote document. The temporary stream closes at the end of the statement,
    // so the text is on disk before a fetch reads it.
    void Serve(const std::string& text) { std::ofstream(root_ / "remote_config.json") << text; }

    std::unique_ptr<AppRun> run;
    test_support::TempDir root_{"honkaroo-remote"};
};

TEST_F(RemoteDelayTest, SpacingBecomesTheDefaultFifteenOnceTheCheckSucceeds) {
    AppRun& app = Start();
    EXPECT_EQ(app.ads->_timeDelayAds, 30) << "the asset's value first";
    ASSERT_TRUE(app.analytics->checkRequested());
    app.CompleteCheck(DependencyStatus::Available);
    EXPECT_TRUE(app.analytics->continuationThreadDiffers);
    EXPECT_TRUE(FireBaseAnalyticsMgr::IsInitFirebaseComplete);
    // Nothing was served or fetched, so the active value is the built-in default, and it replaces
    // the asset's 30.
    EXPECT_EQ(app.ads->_timeDelayAds, 15);
    EXPECT_TRUE(app.remote->initialized());
}

TEST_F(RemoteDelayTest, SpacingKeepsTheAssetValueWhenTheCheckFails) {
    for (DependencyStatus status :
         {DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableOther}) {
        AppRun& app = Start();
        app.CompleteCheck(status);
        // About one simulated second more, so that a late change to the delay would be noticed.
        app.Frames(60);
        EXPECT_FALSE(FireBaseAnalyticsMgr::IsInitFirebaseComplete);
        EXPECT_EQ(app.ads->_timeDelayAds, 30);
        EXPECT_FALSE(app.remote->initialized());
    }
}

TEST_F(RemoteDelayTest, AFetchedDelayIsTheNextRunsSpacing) {
    // Served before the first run, yet that run still ends with 15: its delay was set when the
    // check succeeded, ahead of the fetch.
    Serve(R"({"config_ad_delay": 40})");
    {
        AppRun& app = Start();
        app.CompleteCheck(DependencyStatus::Available);
        EXPECT_EQ(app.ads->_timeDelayAds, 15);
        auto done = app.remote->FetchDataAsync();
        app.Frames(3);
        EXPECT_TRUE(done->isDone);
        EXPECT_EQ(app.ads->_timeDelayAds, 15) << "activation does not reach the facade in this run";
        const auto lines = app.FetchLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Fetch completed successfully!");
        // Only the prefix is compared, as the fetch time in the line differs from run to run.
        EXPECT_EQ(lines[1].rfind("Remote data loaded and ready (last fetch time ", 0), 0u) << lines[1];
    }
    // The second run shares nothing in memory with the first; the 40 can only come from what the
    // fetch stored in the folder.
    AppRun& next = Start();
    next.CompleteCheck(DependencyStatus::Available);
    EXPECT_EQ(next.ads->_timeDelayAds, 40);
}

struct NarrowCase {
    const char* remote;
    int spacing;
};

TEST_F(RemoteDelayTest, TheRemoteValueIsNarrowedToItsLowThirtyTwoBits) {
    // 4294967311 is 2^32 + 15, so its low 32 bits are 15. 4294967295 has all 32 low bits set,
    // which reads as -1 in a signed int. The last case is a JSON string and still yields 25.
    const NarrowCase cases[] = {{"4294967311", 15}, {"0", 0}, {"-1", -1}, {"4294967295", -1}, {"\"25\"", 25}};
    for (const auto& c : cases) {
        Serve(std::string(R"({"config_ad_delay": )") + c.remote + "}");
        {
            // This run only fetches and never completes the check; storing the value does not need
            // it.
            AppRun& app = Start();
            app.remote->FetchDataAsync();
            app.Frames(3);
        }
        AppRun& next = Start();
        next.CompleteCheck(DependencyStatus::Available);
        EXPECT_EQ(next.ads->_timeDelayAds, c.spacing) << c.remote;
        std::filesystem::remove(root_ / "remote_config_state.json");  // no throttling between cases
    }
}

// The outcome lines of a fetch, from a service scripted to end the fetch one way.
class ScriptedRemote final : public services::RemoteConfigService {
  public:
    // Read when the posted completion runs, so a test sets it before running frames.
    TaskStatus task = TaskStatus::RanToCompletion;
    services::ConfigInfo info;

    // Ignores the defaults and reports success. Like the other calls here it posts its completion
    // to the main thread instead of calling it inline, so callers see the result arrive later, as
    // from a real service.
    void SetDefaultsAsync(const std::map<std::string, services::DefaultValue>&,
                          std::function<void(TaskStatus)> done) override {
        engine::Runtime::Current().mainThread().Post([done] { done(TaskStatus::RanToCompletion); });
    }
    services::ConfigValue GetValue(const std::string&) const override { return {}; }
    void FetchAsync(double, std::function<void(TaskStatus)> done) override {
        // Captures this, so the service must stay alive until the posted call has run; the test
        // keeps its own shared pointer for that.
        engine::Runtime::Current().mainThread().Post([this, done] { done(task); });
    }
    void ActivateAsync(std::function<void(TaskStatus, bool)> done) override {
        engine::Runtime::Current().mainThread().Post([done] { done(TaskStatus::RanToCompletion, true); });
    }
    services::ConfigInfo Info() const override { return info; }
};

// One scripted end of a fetch and the exact log lines expected for it, in order.
struct OutcomeCase {
    const char* name;
    TaskStatus task;
    services::LastFetchStatus status;
    services::FetchFailureReason reason;
    std::vector<std::string> lines;
};
void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.name;
}

class FetchOutcomeTest : public RemoteDelayTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(FetchOutcomeTest, LogsTheTaskStateThenTheFetchStatus) {
    const OutcomeCase& c = GetParam();
    AppRun& app = Start();
    auto remote = std::make_shared<ScriptedRemote>();
    remote->task = c.task;
    remote->info.lastFetchStatus = c.status;
    remote->info.lastFetchFailureReason = c.reason;
    // These seconds since the Unix epoch are 2024-05-14 10:00:00 UTC, and the throttle end an hour
    // later is 11:00:00; the expected lines contain both times.
    remote->info.fetchTime = services::ConfigInfo::TimePoint(std::chrono::seconds(1715680800));
    remote->info.throttledEndTime = remote->info.fetchTime + std::chrono::hours(1);
    // Installed after the run has started and still used by the fetch below, so the controller
    // works with the service in place at the time of the call.
    services::InstallRemoteConfigService(remote);
    const auto from = app.infos.size();
    const int delay = app.ads->_timeDelayAds;
    auto done = app.remote->FetchDataAsync();
    app.Frames(3);
    EXPECT_TRUE(done->isDone);
    EXPECT_EQ(app.FetchLines(from), c.lines);
    EXPECT_EQ(app.ads->_timeDelayAds, delay) << "a fetch never changes the spacing itself";
}

using services::FetchFailureReason;
using services::LastFetchStatus;
// The first line follows the task state and the second the fetch status, independently of each
// other. A failure with an unknown reason has no status line, so that row expects one line only.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FetchOutcomeTest,
    testing::Values(OutcomeCase{"Success",
                                TaskStatus::RanToCompletion,
                                LastFetchStatus::Success,
                                FetchFailureReason::Unknown,
                                {"Fetch completed successfully!",
                                 "Remote data loaded and ready (last fetch time 2024-05-14 10:00:00 UTC)."}},
                    OutcomeCase{
                        "Throttled",
                        TaskStatus::Faulted,
                        LastFetchStatus::Failure,
                        FetchFailureReason::Throttled,
                        {"Fetch encountered an error.", "Fetch throttled until 2024-05-14 11:00:00 UTC"}},
                    OutcomeCase{"Error",
                                TaskStatus::Faulted,
                                LastFetchStatus::Failure,
                                FetchFailureReason::Error,
                                {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
                    OutcomeCase{"OtherFailure",
                                TaskStatus::Faulted,
                                LastFetchStatus::Failure,
                                FetchFailureReason::Unknown,
                                {"Fetch encountered an error."}},
                    OutcomeCase{"Canceled",
                                TaskStatus::Canceled,
                                LastFetchStatus::Pending,
                                FetchFailureReason::Unknown,
                                {"Fetch canceled.", "Latest Fetch call still pending."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteDelayTest, TheLocalServiceThrottlesTheSixthFetchOfAnHour) {
    AppRun& app = Start();
    std::vector<std::string> last;
    // Each pass overwrites last, so after the loop it holds the lines of the sixth fetch alone.
    // The 18 frames add up to about 0.3 simulated seconds.
    for (int i = 0; i < 6; ++i) {
        const auto from = app.infos.size();
        app.remote->FetchDataAsync();
        app.Frames(3);
        last = app.FetchLines(from);
    }
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0], "Fetch encountered an error.");
    // The end of the throttling depends on when the fetches ran, so only the start of the line is
    // fixed.
    EXPECT_EQ(last[1].rfind("Fetch throttled until ", 0), 0u) << last[1];
}

TEST_F(RemoteDelayTest, DisplayDataLogsTheFourTestKeys) {
    Serve(
        R"({"config_test_string": "honk", "config_test_int": 7, "config_test_float": 0.5, "config_test_bool": true})");
    AppRun& app = Start();
    // The served values must be fetched and activated first, since DisplayData logs the active
    // ones.
    app.remote->FetchDataAsync();
    app.Frames(3);
    const auto from = app.infos.size();
    app.remote->DisplayData();
    // Takes every info line since the mark, not only the fetch lines, so the heading and the order
    // of the keys are checked too. No frame runs in between, so other parts of the app get no turn
    // to log.
    const std::vector<std::string> lines(app.infos.begin() + static_cast<long>(from), app.infos.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Current Data:", "config_test_string: honk", "config_test_int: 7",
                                        "config_test_float: 0.5", "config_test_bool: True"}));
}

}  // namespace
