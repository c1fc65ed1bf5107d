/*
 * Checks the schedule that constructing a NotificationMgr leaves on disk. The constructor does the
 * work: it picks a text and an evening hour, then stores a channel and a single repeating
 * reminder, replacing what an earlier instance stored. The tests reopen notifications.json
 * afterwards and compare it with the manager's own entry, or plant a broken file first to see how
 * the constructor recovers.
 */
#include <gtest/gtest.h>

#include <regex>

#include "app/notification_mgr.h"
#include "services/notifications/local_notifications.h"
#include "support/runtime_fixture.h"

namespace {

class NotificationMgrTest : public test_support::RuntimeTest {
  protected:
    // Opens the file anew on each call, so the tests see what was really saved and not what a
    // manager holds in memory. Keep the result in a local variable while using references to its
    // entries.
    services::LocalNotifications Stored() {
        return services::LocalNotifications(dataFolder() / "notifications.json");
    }
};

TEST_F(NotificationMgrTest, ManyQuitsLeaveExactlyOneDailyReminderFromTheLastQuit) {
    TimePlayMap histogram;
    histogram.Set(9, 2);
    histogram.Set(21, 5);
    std::string lastText, lastTime;
    for (int quit = 0; quit < 4; ++quit) {
        // Each pass stands for one quit. The texts and times are overwritten every time, so after
        // the loop they describe the fourth instance, which is the one that must have survived in
        // the file.
        NotificationMgr mgr(false, histogram);
        const auto& entry = mgr.listnotifies.at("daily_notify");
        lastText = entry.content;
        lastTime = entry.timePushAndroid;
        // Both ends are included: 18, 19, 20 and 21 are the hours the pattern below accepts as
        // well.
        EXPECT_GE(entry.time_hours, 18);
        EXPECT_LE(entry.time_hours, 21);
    }
    auto stored = Stored();
    ASSERT_EQ(stored.scheduled().size(), 1u);
    const auto& s = stored.scheduled()[0];
    EXPECT_EQ(s.channel, "daily_notify");
    EXPECT_EQ(s.notification.title, "Honkaroo");
    EXPECT_EQ(s.notification.text, lastText);
    EXPECT_EQ(s.notification.fireTime, lastTime);
    // regex_match must cover the whole string, so the time has to fall on the full hour and carry
    // no zone suffix.
    EXPECT_TRUE(
        std::regex_match(s.notification.fireTime, std::regex(R"(\d{4}-\d\d-\d\dT(18|19|20|21):00:00)")))
        << s.notification.fireTime;
    // One day: 24 * 60 * 60 seconds.
    EXPECT_EQ(s.notification.repeatSeconds, 86400);
    EXPECT_EQ(s.notification.badgeNumber, 11);
    EXPECT_EQ(s.notification.smallIcon, "icon_0");
    EXPECT_EQ(s.notification.largeIcon, "icon_1");
}

TEST_F(NotificationMgrTest, TheTextIsOneOfTheSixAndTheChannelHasANameAndDescription) {
    NotificationMgr mgr(true, {});
    const auto& content = mgr.Content;
    const std::string text = mgr.listnotifies.at("daily_notify").content;
    // std::find returns end() when the text is not in the list.
    EXPECT_NE(std::find(content.begin(), content.end(), text), content.end());
    auto stored = Stored();
    ASSERT_EQ(stored.channels().size(), 1u);
    EXPECT_EQ(stored.channels()[0].id, "daily_notify");
    EXPECT_EQ(stored.channels()[0].name, "Daily reminder");
    EXPECT_FALSE(stored.channels()[0].description.empty());
    EXPECT_EQ(stored.channels()[0].importance, services::LocalNotifications::Importance::High);
}

// A schedule that is not JSON, or holds numbers its fields cannot take, is kept aside and replaced.
TEST_F(NotificationMgrTest, AnUnreadableScheduleIsKeptAsideAndReplaced) {
    const std::string channel = R"("channels": [{"id": "daily_notify"}])";
    // Both arguments are pasted in as raw JSON, so a case can write a value of the wrong kind:
    // scheduled("1.5", "") yields "id": 1.5 with an empty notification.
    const auto scheduled = [&](const std::string& id, const std::string& notification) {
        return "{" + channel + R"(, "scheduled": [{"id": )" + id +
               R"(, "channel": "daily_notify", "notification": {)" + notification + "}}]}";
    };
    // In turn: a document cut short, a fractional id, an id above 2147483647, the largest 32-bit
    // signed integer, a repeat far beyond 64 bits, text in place of a number, and an importance
    // far outside an integer's range. All but the first are valid JSON, so parsing alone does not
    // reject them.
    const std::string texts[] = {
        "{ truncated",
        scheduled("1.5", ""),
        scheduled("3000000000", ""),
        scheduled("1", R"("repeatSeconds": 1e30)"),
        scheduled("1", R"("badgeNumber": "two")"),
        R"({"channels": [{"id": "daily_notify", "importance": 1e300}], "scheduled": []})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Wiped for each case, or the file set aside by the previous one would be counted again
        // below.
        std::filesystem::remove_all(dataFolder());
        std::filesystem::create_directories(dataFolder());
        warnings_.clear();
        { std::ofstream(dataFolder() / "notifications.json") << text; }
        NotificationMgr mgr(false, {});
        // This reads the file once more before the warnings are counted. A total of one therefore
        // also shows that the replacement could be read without complaint.
        EXPECT_EQ(Stored().scheduled().size(), 1u);
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_NE(warnings_[0].find("notifications.json"), std::string::npos);
        int kept = 0;
        for (auto& entry : std::filesystem::directory_iterator(dataFolder())) {
            // rfind with position 0 tests for a prefix, so the name may go on after "unreadable".
            // The result adds 1 or 0 to the count.
            kept += entry.path().filename().string().rfind("notifications.json.unreadable", 0) == 0;
        }
        EXPECT_EQ(kept, 1);
    }
}

}  // namespace
