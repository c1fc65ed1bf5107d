/*
 * Remembers one value, the latest fire time shown or seen, in a small JSON file and refuses fire
 * times that are not later. The public methods that touch the file take the lock first and then
 * call ReadLocked and WriteLocked, which do no locking themselves.
 */
#include "services/notifications/reminder_ledger.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/host/atomic_file.h"
#include "engine/host/file_lock.h"

namespace services {

namespace {

constexpr const char* kLedgerFile = "reminder_shown.json";
constexpr const char* kLockFile = "reminder.lock";

}  // namespace

ReminderLedger::ReminderLedger(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {}

std::optional<std::time_t> ReminderLedger::ReadLocked() const {
    const auto file = folder_ / kLedgerFile;
    std::optional<std::string> text = engine::ReadFile(file);
    if (!text) return std::nullopt;
    try {
        const auto json = nlohmann::json::parse(*text);
        const auto& value = json.at("lastShownFireTime");
        if (!value.is_number_integer())
            throw std::runtime_error("\"lastShownFireTime\": expected a whole number");
        return static_cast<std::time_t>(value.get<long long>());
    } catch (const std::exception& e) {
        const auto kept = engine::KeepAside(file, "unreadable");
        engine::LogWarning(file.string() + " could not be read (" + e.what() + "); it was kept as " +
                           kept.string());
        // The callers then go on as if no reminder had been shown yet, the same as without a file.
        return std::nullopt;
    }
}

void ReminderLedger::WriteLocked(std::time_t fireTime) const {
    nlohmann::json json{{"lastShownFireTime", static_cast<long long>(fireTime)}};
    engine::WriteFileAtomically(folder_ / kLedgerFile, json.dump() + "\n");
}

std::optional<std::time_t> ReminderLedger::LastShown() const {
    const engine::FileLock lock(folder_ / kLockFile);
    return ReadLocked();
}

bool ReminderLedger::ShowOnce(std::time_t fireTime, const std::function<bool()>& show) {
    const engine::FileLock lock(folder_ / kLockFile);
    const auto last = ReadLocked();
    // With 1000 recorded, 1000 and 900 are refused and 1001 goes on to `show`.
    if (last && *last >= fireTime) return false;
    // Nothing is recorded when `show` returns false or throws, so the same fire time can be
    // offered again.
    if (!show()) return false;
    WriteLocked(fireTime);
    return true;
}

void ReminderLedger::MarkSeen(std::time_t fireTime) {
    const engine::FileLock lock(folder_ / kLockFile);
    const auto last = ReadLocked();
    // An older time must not replace a later one, or fire times in between could be shown again.
    if (last && *last >= fireTime) return;
    WriteLocked(fireTime);
}

}  // namespace services
