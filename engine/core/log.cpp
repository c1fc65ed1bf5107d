/*
 * Counts each line by level, prints it if echo is on and passes it to the listeners. The free
 * functions write to the current runtime's log, or to a temporary one when there is none.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <exception>

#include "engine/core/runtime.h"

namespace engine {

void Log::Write(LogLevel level, const std::string& message) {
    // Listeners are called from a copy, after the lock is released: the mutex is not recursive, so
    // one that logs or removes itself would otherwise deadlock.
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(mutex_);
        ++counts_[static_cast<int>(level)];
        for (auto& [id, l] : listeners_) listeners.push_back(l);
    }
    if (echo_) {
        // Indexed by the enum's value, so the order must match LogLevel.
        static const char* prefix[] = {"", "warning: ", "error: "};
        std::fprintf(stderr, "%s%s\n", prefix[static_cast<int>(level)], message.c_str());
    }
    for (auto& l : listeners) l(level, message);
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(mutex_);
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [id](auto& entry) { return entry.first == id; });
}

int Log::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return counts_[static_cast<int>(level)];
}

static void WriteCurrent(LogLevel level, const std::string& message) {
    if (Runtime* runtime = Runtime::TryCurrent()) {
        runtime->log().Write(level, message);
    } else {
        // A new Log has echo on and no listeners, so the line only goes to standard error.
        Log fallback;
        fallback.Write(level, message);
    }
}

void LogInfo(const std::string& message) {
    WriteCurrent(LogLevel::Info, message);
}
void LogWarning(const std::string& message) {
    WriteCurrent(LogLevel::Warning, message);
}
void LogError(const std::string& message) {
    WriteCurrent(LogLevel::Error, message);
}

std::string DescribeCurrentException() {
    const std::exception_ptr current = std::current_exception();
    // Rethrowing a null exception_ptr is undefined, so this case must return first.
    if (!current) return "nothing (no exception is being handled)";
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace engine
