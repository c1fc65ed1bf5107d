// The local analytics and attribution services: their JSON lines and the dependency status.

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/atomic_file.h"
#include "support/runtime_fixture.h"
#include "services/analytics/file_analytics_service.h"
#include "services/attribution/file_attribution_service.h"

namespace {

using services::DependencyStatus;
using services::FileAnalyticsService;

// Gives one string per line with the newline dropped. A file that cannot be opened gives an empty
// vector, so a service that wrote nothing shows up as a failed comparison and not as an exception.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsServiceTest : public test_support::RuntimeTest {};

// Parameters are written as an array of [name, value] pairs, so their order is part of the
// expected text. Numbers stay bare and strings are quoted. An event without parameters still gets
// an empty list, so each line has the same two fields.
TEST_F(AnalyticsServiceTest, EventsAreAppendedAsJsonLinesWithParametersInOrder) {
    FileAnalyticsService service(dataFolder());
    service.LogEvent("ad_impression",
                     {{"ad_platform", "applovin_max_sdk"}, {"value", 0.0012}, {"currency", "USD"}});
    service.LogEvent("custom");
    EXPECT_EQ(
        Lines(dataFolder() / "analytics.jsonl"),
        (std::vector<std::string>{
            R"({"event":"ad_impression","params":[["ad_platform","applovin_max_sdk"],["value",0.0012],["currency","USD"]]})",
            R"({"event":"custom","params":[]})"}));
    // Opened on the same folder while the first service still exists. Two earlier lines plus this
    // one make 3; a service that truncated the file on opening would leave 1.
    FileAnalyticsService reopened(dataFolder());
    reopened.LogEvent("again");
    EXPECT_EQ(Lines(dataFolder() / "analytics.jsonl").size(), 3u) << "a new run appends";
}

TEST_F(AnalyticsServiceTest, AnEventNeedsAName) {
    FileAnalyticsService service(dataFolder());
    EXPECT_THROW(service.LogEvent(""), std::invalid_argument);
}

struct StatusCase {
    const char* config;  // null: no config file
    DependencyStatus status;
    bool warns;
};

TEST_F(AnalyticsServiceTest, DependencyStatusComesFromTheConfigFile) {
    const StatusCase cases[] = {
        {nullptr, DependencyStatus::Available, false},
        {R"({})", DependencyStatus::Available, false},
        {R"({"dependencyStatus": 0})", DependencyStatus::Available, false},
        {R"({"dependencyStatus": 3})", DependencyStatus::UnavailableMissing, false},
        {R"({"dependencyStatus": "UnavailableUpdating"})", DependencyStatus::UnavailableUpdating, false},
        {R"({"dependencyStatus": 9})", DependencyStatus::UnavailableOther, true},
        {R"({"dependencyStatus": "Fine"})", DependencyStatus::UnavailableOther, true},
        {"{ broken", DependencyStatus::UnavailableOther, true},
    };
    for (const auto& c : cases) {
        // Clears the previous case's file, without which the null case would read old text.
        std::filesystem::remove(dataFolder() / "analytics_config.json");
        // The temporary stream is destroyed at the end of this statement, so the text is on disk
        // before the service is built.
        if (c.config) std::ofstream(dataFolder() / "analytics_config.json") << c.config;
        // Emptied before the service is built, so a warning counts for this case whether the
        // constructor or the read raises it.
        warnings_.clear();
        FileAnalyticsService service(dataFolder());
        EXPECT_EQ(service.ReadDependencyStatus(), c.status) << (c.config ? c.config : "no file");
        // Fatal, because warnings_[0] is read just below.
        ASSERT_EQ(warnings_.size(), c.warns ? 1u : 0u) << (c.config ? c.config : "no file");
        if (c.warns) {
            EXPECT_NE(warnings_[0].find("analytics_config.json"), std::string::npos) << warnings_[0];
        }
    }
}

TEST_F(AnalyticsServiceTest, TheCheckCompletesOnAWorkerThread) {
    FileAnalyticsService service(dataFolder());
    std::promise<std::pair<DependencyStatus, std::thread::id>> result;
    // The callback captures locals by reference. That holds because get() below blocks this test
    // until the callback has delivered its value; a callback that never came would hang the test
    // here.
    service.CheckAndFixDependenciesAsync([&](DependencyStatus status) {
        result.set_value({status, std::this_thread::get_id()});
    });
    const auto [status, thread] = result.get_future().get();
    EXPECT_EQ(status, DependencyStatus::Available);
    EXPECT_NE(thread, std::this_thread::get_id());
}

// The placement is never set, yet the record still carries it as an empty string. The two raw
// literals in the expected value are joined at compile time into a single line.
TEST_F(AnalyticsServiceTest, AttributionRecordsCarryTheRevenueAndWhoServedIt) {
    services::FileAttributionService service(dataFolder());
    services::AttributionAdRevenue record("applovin_max_sdk");
    record.SetRevenue(0.05, "USD");
    record.SetAdRevenueNetwork("Pondside Media");
    record.SetAdRevenueUnit("8b2e4d6f0a1c3579");
    service.TrackAdRevenue(record);
    EXPECT_EQ(Lines(dataFolder() / "attribution.jsonl"),
              (std::vector<std::string>{
                  R"({"source":"applovin_max_sdk","revenue":0.05,"currency":"USD",)"
                  R"("network":"Pondside Media","ad_unit":"8b2e4d6f0a1c3579","placement":""})"}));
}

}  // namespace
