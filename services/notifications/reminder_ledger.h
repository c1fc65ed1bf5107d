#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>

namespace services {

// The fire time of the last reminder shown (reminder_shown.json in the data folder), so that
// no fire time is shown twice, whether the running app or `honkaroo remind` shows it. Both go
// through ShowOnce, which holds an exclusive lock on reminder.lock from the check to the record.
class ReminderLedger {
  public:
    explicit ReminderLedger(std::filesystem::path dataFolder);

    // When fireTime is later than the last one shown: runs `show` and, if it returns true,
    // records fireTime. Returns whether it was shown.
    bool ShowOnce(std::time_t fireTime, const std::function<bool()>& show);
    // Records fireTime as seen without showing it (it fell due while the user was in the app).
    void MarkSeen(std::time_t fireTime);
    std::optional<std::time_t> LastShown() const;

  private:
    std::optional<std::time_t> ReadLocked() const;
    void WriteLocked(std::time_t fireTime) const;

    std::filesystem::path folder_;
};

}  // namespace services
