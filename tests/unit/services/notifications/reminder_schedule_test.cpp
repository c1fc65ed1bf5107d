#include "services/notifications/reminder_schedule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "services/notifications/reminder_timer.h"
#include "support/dead_process.h"
#include "support/temp_dir.h"

namespace {

using services::LocalNotifications;

// Local time is the zone's, set per test: UTC, or central Europe with its summer time.
class LocalZone : public ::testing::Test {
  protected:
    // A fixed zone makes the expected texts independent of the machine's own. A test that needs
    // another zone calls Use first, before any At or Local.
    void SetUp() override { Use("UTC0"); }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void Use(const char* zone) {
        if (!saved_ && std::getenv("TZ")) saved_ = std::getenv("TZ");
        setenv("TZ", zone, 1);
        // localtime_r is not required to look at TZ again by itself, so the new zone is applied
        // here.
        tzset();
    }
    // The parse result is dereferenced unchecked, so pass only well-formed texts. The result
    // depends on the zone in force at the call.
    static std::time_t At(const char* text) { return *services::ParseLocalDateTime(text); }
    static LocalNotifications::Notification Reminder(std::string fireTime, long long repeatSeconds) {
        LocalNotifications::Notification n;
        n.fireTime = std::move(fireTime);
        n.repeatSeconds = repeatSeconds;
        return n;
    }
    static std::string Local(std::time_t t) {
        std::tm local{};
        localtime_r(&t, &local);
        // The format gives 19 characters and a terminator, which fits with room to spare.
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
        return text;
    }

  private:
    std::optional<std::string> saved_;
};

// One row of the table: a reminder, the moment of asking and the expected answer, all as local
// times. The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
struct LatestCase {
    const char* name;
    const char* fireTime;
    long long repeatSeconds;
    const char* now;
    const char* latest;  // null: none
};

class LatestFireTimeTest : public LocalZone, public ::testing::WithParamInterface<LatestCase> {};

TEST_P(LatestFireTimeTest, IsTheLastFireTimeAtOrBeforeNow) {
    const LatestCase& c = GetParam();
    const auto latest = services::LatestFireTime(Reminder(c.fireTime, c.repeatSeconds), At(c.now));
    if (!c.latest) {
        // The streamed message is evaluated only when the expectation fails, that is when latest
        // holds a value, so the dereference is valid there.
        EXPECT_FALSE(latest) << Local(*latest);
    } else {
        ASSERT_TRUE(latest);
        EXPECT_EQ(Local(*latest), c.latest);
    }
}

// EveryTwoHours steps 08:00, 10:00, 12:00, 14:00, and 12:00 is the last one not after 13:30. The
// huge repeat is the largest long long: adding it to the first fire time would overflow, and the
// answer must still be the first time. The malformed texts guard against lenient parsing: mktime
// would turn month 13 into January 2027, which lies before the asking time and would pass for a
// real fire time, and a number reader that takes signs would read +9 as 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, LatestFireTimeTest,
    ::testing::Values(
        LatestCase{"BeforeTheFirst", "2026-12-24T19:00:00", 86400, "2026-12-24T18:59:59", nullptr},
        LatestCase{"AtTheFirst", "2026-12-24T19:00:00", 86400, "2026-12-24T19:00:00", "2026-12-24T19:00:00"},
        LatestCase{"DaysLater", "2026-12-24T19:00:00", 86400, "2026-12-27T20:00:00", "2026-12-27T19:00:00"},
        LatestCase{"JustBeforeTheNext", "2026-12-24T19:00:00", 86400, "2026-12-25T18:59:59",
                   "2026-12-24T19:00:00"},
        LatestCase{"OnceLongAfter", "2026-12-24T19:00:00", 0, "2027-06-01T00:00:00", "2026-12-24T19:00:00"},
        LatestCase{"EveryTwoHours", "2026-12-24T08:00:00", 7200, "2026-12-24T13:30:00",
                   "2026-12-24T12:00:00"},
        LatestCase{"RepeatBeyondAnyHorizon", "2026-12-24T19:00:00", 9223372036854775807LL,
                   "2027-06-01T00:00:00", "2026-12-24T19:00:00"},
        LatestCase{"MonthOutOfRange", "2026-13-01T19:00:00", 86400, "2027-06-01T00:00:00", nullptr},
        LatestCase{"SpaceForT", "2026-12-24 19:00:00", 86400, "2027-06-01T00:00:00", nullptr},
        LatestCase{"SignedField", "2026-12-24T+9:00:00", 86400, "2027-06-01T00:00:00", nullptr},
        LatestCase{"Empty", "", 86400, "2027-06-01T00:00:00", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalZone, ADailyReminderKeepsItsTimeOfDayAcrossSummerTime) {
    Use("CET-1CEST,M3.5.0,M10.5.0/3");  // clocks go forward on 2026-03-29 and back on 2026-10-25
    // From 27 March 19:00 to 30 March 19:00 only 71 hours pass. Three steps of 86400 seconds would
    // land on 20:00, which is also not after the asking time, so the test tells calendar days from
    // fixed seconds.
    const auto spring = Reminder("2026-03-27T19:00:00", 86400);
    EXPECT_EQ(Local(*services::LatestFireTime(spring, At("2026-03-30T20:00:00"))), "2026-03-30T19:00:00");
    EXPECT_EQ(Local(*services::NextFireTime(spring, At("2026-03-28T19:00:00"))), "2026-03-29T19:00:00");
    const auto autumn = Reminder("2026-10-23T19:00:00", 86400);
    // Here the day the clocks go back has 25 hours. Fixed steps would reach 18:00 on the 26th,
    // already past at 18:59, whereas the right answer is still 19:00 on the 25th.
    EXPECT_EQ(Local(*services::LatestFireTime(autumn, At("2026-10-26T18:59:00"))), "2026-10-25T19:00:00");
}

TEST_F(LocalZone, NextFireTimeIsStrictlyAfterAndNoneForAOnceReminderPast) {
    // Asked at the very moment of a fire time, the next one is a day later, while LatestFireTime
    // counts that same moment as fired. Between them the two functions leave no gap and no
    // overlap.
    EXPECT_EQ(
        Local(*services::NextFireTime(Reminder("2026-12-24T19:00:00", 86400), At("2026-12-24T19:00:00"))),
        "2026-12-25T19:00:00");
    EXPECT_EQ(Local(*services::NextFireTime(Reminder("2026-12-24T19:00:00", 0), At("2026-12-24T18:00:00"))),
              "2026-12-24T19:00:00");
    EXPECT_FALSE(services::NextFireTime(Reminder("2026-12-24T19:00:00", 0), At("2026-12-24T19:00:00")));
    // The next repeat would lie beyond what the time type can hold, so there is none, rather than
    // a wrapped value.
    EXPECT_FALSE(services::NextFireTime(Reminder("2026-12-24T19:00:00", 9223372036854775807LL),
                                        At("2026-12-24T19:00:00")));
}

TEST_F(LocalZone, TheLatestDueOfSeveralIsTheOneThatFiredLast) {
    // At 22:00 on the 25th, id 1 last fired at 18:00 and id 2 at 21:00, so id 2 wins. The earliest
    // next is id 1's 18:00 on the 26th, so the two answers come from different reminders. The
    // entry with the unparsable time is passed over without spoiling the rest.
    std::vector<LocalNotifications::Scheduled> scheduled = {{1, "a", Reminder("2026-12-24T18:00:00", 86400)},
                                                            {2, "a", Reminder("2026-12-24T21:00:00", 86400)},
                                                            {3, "a", Reminder("bad", 86400)}};
    const auto due = services::LatestDue(scheduled, At("2026-12-25T22:00:00"));
    ASSERT_TRUE(due);
    EXPECT_EQ(due->scheduled.id, 2);
    EXPECT_EQ(Local(due->fireTime), "2026-12-25T21:00:00");
    EXPECT_EQ(Local(*services::EarliestNext(scheduled, At("2026-12-25T22:00:00"))), "2026-12-26T18:00:00");
    EXPECT_FALSE(services::LatestDue(scheduled, At("2026-12-24T17:00:00")));
}

TEST_F(LocalZone, TheTimerFiresDailyAtTheTimeOnceAtTheDateOrAtTheNextTimeOfAnyOtherRepeat) {
    const std::time_t now = At("2026-12-24T13:30:00");
    std::vector<LocalNotifications::Scheduled> scheduled = {
        {1, "a", Reminder("2026-12-20T19:00:00", 86400)},
        {2, "a", Reminder("2026-12-25T08:30:00", 0)},
        {3, "a", Reminder("2026-12-24T08:00:00", 0)},  // once, already past: no timer
        {4, "a", Reminder("2026-12-24T08:00:00", 7200)}};
    // A daily repeat becomes a wildcard date, so the start date of 20 December drops out. The
    // two-hour repeat gets one dated entry for its next time: 08:00 plus three steps is 14:00, the
    // first after 13:30.
    EXPECT_EQ(services::CalendarFor(scheduled, now),
              (std::vector<std::string>{"*-*-* 19:00:00", "2026-12-25 08:30:00", "2026-12-24 14:00:00"}));
}

struct QuoteCase {
    const char* name;
    const char* argument;
    const char* quoted;
};

class QuoteForSystemdTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteForSystemdTest, IsOneArgumentAsSystemdReadsIt) {
    EXPECT_EQ(services::QuoteForSystemd(GetParam().argument), GetParam().quoted);
}

// Within a systemd command line a percent sign starts a specifier and a dollar sign a variable, so
// both are doubled to stand for themselves. Quotes and backslashes take a backslash, and the
// semicolon needs nothing inside the quotes. An empty argument still yields a pair of quotes, or
// it would vanish from the command.
INSTANTIATE_TEST_SUITE_P(Cases, QuoteForSystemdTest,
                         ::testing::Values(QuoteCase{"Plain", "/usr/bin/honkaroo", "\"/usr/bin/honkaroo\""},
                                           QuoteCase{"Space", "/home/pat/my data", "\"/home/pat/my data\""},
                                           QuoteCase{"Quote", "a\"b", "\"a\\\"b\""},
                                           QuoteCase{"Backslash", "a\\b", "\"a\\\\b\""},
                                           QuoteCase{"Specifier", "100%h", "\"100%%h\""},
                                           QuoteCase{"Variable", "$HOME;rm", "\"$$HOME;rm\""},
                                           QuoteCase{"Empty", "", "\"\""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuoteForSystemd, RefusesWhatAUnitFileCannotHold) {
    EXPECT_THROW(services::QuoteForSystemd("two\nlines"), std::invalid_argument);
    // The explicit length of 5 carries the NUL and the x into the string; built from the literal
    // alone it would end at "nul".
    EXPECT_THROW(services::QuoteForSystemd(std::string("nul\0x", 5)), std::invalid_argument);
    EXPECT_THROW(services::ServiceUnitText("/usr/bin/honkaroo", "/tmp/a\rb"), std::invalid_argument);
}

TEST(ServiceUnitText, RunsTheProgramsRemindForItsDataFolder) {
    const std::string text =
        services::ServiceUnitText("/usr/bin/honkaroo", "/home/pat/.local/share/honkaroo");
    // The newlines at both ends make the match cover the whole line, so extra arguments would fail
    // it.
    EXPECT_NE(
        text.find(
            "\nExecStart=\"/usr/bin/honkaroo\" remind --data-dir \"/home/pat/.local/share/honkaroo\"\n"),
        std::string::npos)
        << text;
    // An uninstalled program's timer skips its run instead of failing.
    EXPECT_NE(text.find("\nConditionFileIsExecutable=/usr/bin/honkaroo\n"), std::string::npos) << text;
}

TEST(ServiceUnitText, ConditionTakesThePathWholeWithItsPercentSignsDoubled) {
    const std::string text = services::ServiceUnitText("/opt/100% fun/honkaroo", "/tmp/data");
    // Unlike ExecStart, this setting is expected without quotes: the space stays as it is, and
    // only the percent sign is doubled.
    EXPECT_NE(text.find("\nConditionFileIsExecutable=/opt/100%% fun/honkaroo\n"), std::string::npos) << text;
}

TEST(ReminderTimer, InstallingRemovesWhatAKilledWriterOfItsUnitsLeftAndNothingElse) {
    const test_support::TempDir folder{"honkaroo-units"};
    // Leftovers are told by the process id in their name, so the id must belong to a process that
    // has ended.
    const pid_t dead = test_support::DeadProcessId();
    ASSERT_GT(dead, 0);
    const std::string tmp = ".tmp-" + std::to_string(dead) + "-0";
    const std::vector<std::string> ours = {".honkaroo-reminder.timer" + tmp,
                                           ".honkaroo-reminder.service" + tmp};
    const std::string others = ".backup.timer" + tmp;  // another program's, by the same pattern
    for (const auto& name : ours) std::ofstream(folder / name) << "half";
    std::ofstream(folder / others) << "half";
    services::TimerSettings settings;
    settings.unitFolder = folder;
    // Accepts any arguments and reports success, so Install can finish without a systemctl.
    settings.systemctl = "/bin/true";
    services::ReminderTimer(settings).Install({"*-*-* 09:00:00"}, "/usr/bin/honkaroo", "/tmp/data");
    for (const auto& name : ours) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(folder / others));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "honkaroo-reminder.timer"));
}

struct SettingsCase {
    const char* name;
    std::map<std::string, std::string> env;
    const char* unitFolder;
};

class TimerSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(TimerSettingsTest, UnitsGoToTheUsersConfiguration) {
    const auto& env = GetParam().env;
    const auto settings =
        services::TimerSettings::FromEnvironment([&](const char* name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        });
    EXPECT_EQ(settings.unitFolder, GetParam().unitFolder);
    EXPECT_FALSE(settings.userSystemd);  // no $XDG_RUNTIME_DIR/systemd in any of these
}

// A relative XDG_CONFIG_HOME falls through to HOME, and with neither usable the folder is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerSettingsTest,
    ::testing::Values(
        SettingsCase{"ConfigHome", {{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}, "/c/systemd/user"},
        SettingsCase{"RelativeConfigHomeIsIgnored",
                     {{"XDG_CONFIG_HOME", "c"}, {"HOME", "/h"}},
                     "/h/.config/systemd/user"},
        SettingsCase{"HomeOnly", {{"HOME", "/h"}}, "/h/.config/systemd/user"},
        SettingsCase{"Neither", {{"XDG_RUNTIME_DIR", "/nonexistent"}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
