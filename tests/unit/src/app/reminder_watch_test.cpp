/*
 * Runs the reminders switch of the data controller against real unit files in a temporary
 * configuration folder. The fixture points the XDG variables into the test's data folder, so
 * installing and removing can be observed as files appearing and vanishing there. A notification
 * channel and one repeating notification are stored first, then the switch goes off, on and off
 * again.
 */
#include "app/reminder_watch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "data/data_api_controller.h"
#include "engine/core/game_object.h"
#include "services/notifications/local_notifications.h"
#include "support/data_test_support.h"

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // An unset variable leaves old_ empty, so the destructor unsets it instead of restoring an
        // empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the fixture passes string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// A user systemd as far as the app can tell ($XDG_RUNTIME_DIR/systemd), and the units in the
// test's own folder. No user manager runs, so systemctl's part fails and is logged.
class ReminderWatchTest : public data_test::DataTest {
  protected:
    ReminderWatchTest()
        : runtimeDir_("XDG_RUNTIME_DIR", (dataFolder() / "runtime").string()),
          configHome_("XDG_CONFIG_HOME", (dataFolder() / "config").string()) {
        std::filesystem::create_directories(dataFolder() / "runtime" / "systemd");
    }
    std::filesystem::path timer() const {
        return dataFolder() / "config/systemd/user/honkaroo-reminder.timer";
    }

  private:
    ScopedEnv runtimeDir_;
    ScopedEnv configHome_;
};

TEST_F(ReminderWatchTest, TheRemindersSwitchInstallsAndRemovesTheTimerAtOnce) {
    services::LocalNotifications schedule(dataFolder() / "notifications.json");
    schedule.RegisterNotificationChannel({"daily_notify", "Daily reminder", "", {}});
    schedule.SendNotification({"Quandrel", "Antistress with your friends!", "2026-12-24T19:00:00", 86400},
                              "daily_notify");

    auto* api = engine::GameObject::Create("Data")->AddComponent<DataAPIController>();
    api->OnInit();
    ReminderWatch::Of(runtime()).Begin();
    EXPECT_FALSE(std::filesystem::exists(timer()));

    // Switching off with no timer installed must change nothing. No frame runs between a call and
    // its check, so the files must change within NotiDefault itself.
    api->NotiDefault(false);
    EXPECT_FALSE(std::filesystem::exists(timer()));
    api->NotiDefault(true);
    EXPECT_TRUE(std::filesystem::exists(timer()));
    api->NotiDefault(false);
    EXPECT_FALSE(std::filesystem::exists(timer()));
    EXPECT_FALSE(std::filesystem::exists(timer().parent_path() / "honkaroo-reminder.service"));
}

}  // namespace
