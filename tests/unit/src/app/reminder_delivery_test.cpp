#include "app/reminder_delivery.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/runtime_fixture.h"

namespace {

TEST(FileAddress, EscapesWhatAnAddressCannotHold) {
    EXPECT_EQ(FileAddress("/usr/share/honkaroo/assets/Sprites/app_icon.png"),
              "file:///usr/share/honkaroo/assets/Sprites/app_icon.png");
    EXPECT_EQ(FileAddress("/home/pat/my sounds/100%#?.png"), "file:///home/pat/my%20sounds/100%25%23%3F.png");
}

TEST(DesktopReminder, CarriesTheRemindersWordsAndTheAppsIcon) {
    services::LocalNotifications::Notification reminder;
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
    void Store(const std::string& prefs) { std::ofstream(runtime().dataFolder() / "prefs.json") << prefs; }
};

TEST_F(RemindersOnInPrefsTest, FollowsTheStoredSwitchAndIsOnWithoutADocument) {
    EXPECT_TRUE(RemindersOnInPrefs(runtime().dataFolder()));
    Store(R"({"DataPlayer": "{\"appSetting\":{},\"notifi_default\":false}"})");
    EXPECT_FALSE(RemindersOnInPrefs(runtime().dataFolder()));
    Store(R"({"DataPlayer": "{\"appSetting\":{},\"notifi_default\":true}"})");
    EXPECT_TRUE(RemindersOnInPrefs(runtime().dataFolder()));
}

}  // namespace
