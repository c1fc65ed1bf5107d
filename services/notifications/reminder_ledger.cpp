#include "services/notifications/reminder_ledger.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/host/atomic_file.h"

namespace services {

namespace {

constexpr const char* kLedgerFile = "reminder_shown.json";
constexpr const char* kLockFile = "reminder.lock";

int OpenLockFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error(file.string() + ": cannot open (" + std::strerror(errno) + ")");
    return fd;
}

// An exclusive lock for the life of the object.
class ExclusiveLock {
  public:
    explicit ExclusiveLock(const std::filesystem::path& file) : fd_(OpenLockFile(file)) {
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                throw std::runtime_error(file.string() + ": cannot lock (" + std::strerror(errno) + ")");
            }
        }
    }
    ~ExclusiveLock() { ::close(fd_); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

  private:
    int fd_;
};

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
        return std::nullopt;
    }
}

void ReminderLedger::WriteLocked(std::time_t fireTime) const {
    nlohmann::json json{{"lastShownFireTime", static_cast<long long>(fireTime)}};
    engine::WriteFileAtomically(folder_ / kLedgerFile, json.dump() + "\n");
}

std::optional<std::time_t> ReminderLedger::LastShown() const {
    ExclusiveLock lock(folder_ / kLockFile);
    return ReadLocked();
}

bool ReminderLedger::ShowOnce(std::time_t fireTime, const std::function<bool()>& show) {
    ExclusiveLock lock(folder_ / kLockFile);
    const auto last = ReadLocked();
    if (last && *last >= fireTime) return false;
    if (!show()) return false;
    WriteLocked(fireTime);
    return true;
}

void ReminderLedger::MarkSeen(std::time_t fireTime) {
    ExclusiveLock lock(folder_ / kLockFile);
    const auto last = ReadLocked();
    if (last && *last >= fireTime) return;
    WriteLocked(fireTime);
}

}  // namespace services
