/*
 * Runs the ledger against real files in the runtime's data folder, so a second ledger built over
 * that folder plays the part of another process. The stored mark moves forward when a show
 * callback returns true or a time is marked seen, and a fire time at or below the mark is refused
 * without running the callback.
 */
#include "services/notifications/reminder_ledger.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/runtime_fixture.h"

namespace {

class ReminderLedgerTest : public test_support::RuntimeTest {
  protected:
    std::filesystem::path folder() { return runtime().dataFolder(); }
};

TEST_F(ReminderLedgerTest, AFireTimeIsShownOnceAndOnlyALaterOneAfterIt) {
    services::ReminderLedger ledger(folder());
    int shown = 0;
    auto show = [&] {
        ++shown;
        return true;
    };
    EXPECT_TRUE(ledger.ShowOnce(1000, show));
    EXPECT_FALSE(ledger.ShowOnce(1000, show));
    EXPECT_FALSE(services::ReminderLedger(folder()).ShowOnce(999, show));  // another process, an older one
    EXPECT_TRUE(ledger.ShowOnce(2000, show));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(services::ReminderLedger(folder()).LastShown(), 2000);
}

TEST_F(ReminderLedgerTest, AReminderThatCouldNotBeShownStaysDue) {
    services::ReminderLedger ledger(folder());
    EXPECT_FALSE(ledger.ShowOnce(1000, [] { return false; }));
    // A callback that returns false records nothing, so the mark is still empty and the same 1000
    // is accepted below.
    EXPECT_FALSE(ledger.LastShown());
    EXPECT_TRUE(ledger.ShowOnce(1000, [] { return true; }));
}

TEST_F(ReminderLedgerTest, AFireTimeMarkedSeenIsNotShownAndTheMarkNeverGoesBack) {
    services::ReminderLedger ledger(folder());
    ledger.MarkSeen(1500);
    EXPECT_FALSE(ledger.ShowOnce(1500, [] { return true; }));
    ledger.MarkSeen(1200);
    EXPECT_EQ(ledger.LastShown(), 1500);
}

TEST_F(ReminderLedgerTest, AnUnreadableLedgerIsKeptAsideWithAWarning) {
    // Valid JSON but not a whole number, so the warning has to name the field as well as the file.
    // The temporary stream closes at the semicolon, before the ledger reads.
    std::ofstream(folder() / "reminder_shown.json") << R"({"lastShownFireTime": 1.5})";
    services::ReminderLedger ledger(folder());
    EXPECT_FALSE(ledger.LastShown());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("reminder_shown.json"), std::string::npos) << warnings_[0];
    EXPECT_NE(warnings_[0].find("lastShownFireTime"), std::string::npos) << warnings_[0];
    EXPECT_FALSE(std::filesystem::exists(folder() / "reminder_shown.json"));
}

}  // namespace
