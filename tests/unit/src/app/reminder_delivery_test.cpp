/*
 * Checks how a stored reminder reaches the desktop through the `remind` command. The pure steps,
 * turning a path into a file address and a reminder into a desktop notification, are tested alone.
 * The stored switch and the command itself need a real data folder, where the command must respect
 * the lock that a running app holds.
 */
#include "app/reminder_delivery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/host/single_instance.h"
#include "services/notifications/local_notifications.h"

#include "support/runtime_fixture.h"

namespace {

TEST(FileAddress, EscapesWhatAnAddressCannotHold) {
    EXPECT_EQ(FileAddress("/usr/share/honkaroo/assets/Sprites/app_icon.png"),
              "file:///usr/share/honkaroo/assets/Sprites/app_icon.png");
    // The space becomes %20, and "100%#?" becomes "100%25%23%3F", while slashes stay. The percent
    // sign needs escaping too, or a reader of the address would take it for the start of an
    // escape.
    EXPECT_EQ(FileAddress("/home/pat/my sounds/100%#?.png"), "file:///home/pat/my%20sounds/100%25%23%3F.png");
}

TEST(DesktopReminder, CarriesTheRemindersWordsAndTheAppsIcon) {
    services::LocalNotifications::Notification reminder;
    // Differs from the app name on purpose of the check: title and appName below must come from
    // different sources.
    reminder.title = "Quandrel";
    reminder.text = "Time to relax & twitch your finger!";
    const auto n = DesktopReminder(reminder, "/opt/honkaroo/assets");
    EXPECT_EQ(n.appName, "Honkaroo");
    EXPECT_EQ(n.title, "Quandrel");
    EXPECT_EQ(n.body, "Time to relax & twitch your finger!");
    EXPECT_EQ(n.icon, "file:///opt/honkaroo/assets/Sprites/app_icon.png");
    EXPECT_EQ(n.desktopEntry, "honkaroo");
}

class RemindersOnInPrefsTest : public test_support::RuntimeTest {
  protected:
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next read. An existing file is overwritten.
    void Store(const std::string& prefs) { std::ofstream(runtime().dataFolder() / "prefs.json") << prefs; }
};

TEST_F(RemindersOnInPrefsTest, FollowsTheStoredSwitchAndIsOnWithoutADocument) {
    // No file has been stored yet, and a missing document counts as switched on.
    EXPECT_TRUE(RemindersOnInPrefs(runtime().dataFolder()));
    // The value of DataPlayer is itself a JSON document kept as a string, hence the escaped
    // quotes: the switch is found only after parsing twice.
    Store(R"({"DataPlayer": "{\"appSetting\":{},\"notifi_default\":false}"})");
    EXPECT_FALSE(RemindersOnInPrefs(runtime().dataFolder()));
    Store(R"({"DataPlayer": "{\"appSetting\":{},\"notifi_default\":true}"})");
    EXPECT_TRUE(RemindersOnInPrefs(runtime().dataFolder()));
}

// `remind` and a running copy of the app share the data folder's one-copy lock.
class RunRemindTest : public test_support::RuntimeTest {
  protected:
    // Runs `remind` on `folder`; its standard output in `out`.
    int Remind(const std::filesystem::path& folder, std::string& out) {
        // The capture must be ended by GetCapturedStdout before another begins, so it encloses
        // just this one run.
        testing::internal::CaptureStdout();
        const int status = RunRemind(folder, "/no/assets");
        out = testing::internal::GetCapturedStdout();
        return status;
    }
};

TEST_F(RunRemindTest, LeavesADueReminderToTheCopyHoldingTheFolder) {
    services::LocalNotifications schedule(dataFolder() / "notifications.json");
    schedule.RegisterNotificationChannel({"daily_notify", "Daily reminder", "", {}});
    // The fire time is long past and repeats daily, so the reminder is due whenever the test runs.
    // The silence that follows can then be put down to the lock.
    schedule.SendNotification({"Quandrel", "Antistress with your friends!", "2020-01-01T09:00:00", 86400},
                              "daily_notify");
    // Must be taken before the command runs and kept in a variable, so that the folder stays held
    // during the run.
    auto running = engine::InstanceLock::TryTake(dataFolder(), "honkaroo");
    ASSERT_NE(running, nullptr);
    std::string out;
    EXPECT_EQ(Remind(dataFolder(), out), 0);
    EXPECT_EQ(out, "honkaroo is running and shows its reminders itself\n");
    // No record of a shown reminder may be written, as this run showed none.
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "reminder_shown.json"));
}

TEST_F(RunRemindTest, HoldsTheFolderOnlyForItsRunAndCreatesNoMissingFolder) {
    const std::filesystem::path missing = dataFolder() / "never-run";
    // An existing folder without a schedule and a folder that does not exist give the same answer
    // and a zero status.
    for (const auto& folder : {dataFolder(), missing}) {
        SCOPED_TRACE(folder.string());
        std::string out;
        EXPECT_EQ(Remind(folder, out), 0);
        EXPECT_EQ(out, "nothing due\n");
    }
    // A non-null result means the lock could be taken again, so the finished run no longer holds
    // it.
    EXPECT_NE(engine::InstanceLock::TryTake(dataFolder(), "honkaroo"), nullptr) << "remind let the lock go";
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
