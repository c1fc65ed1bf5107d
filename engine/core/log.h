#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The runtime's log. Lines go to standard error and to any listeners (tests, the driver).
class Log {
  public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    void Write(LogLevel level, const std::string& message);
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void SetEcho(bool echo) { echo_ = echo; }  // whether lines are also printed
    int count(LogLevel level) const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
    int counts_[3] = {0, 0, 0};
    bool echo_ = true;
};

// Write to the current runtime's log (standard error when no runtime exists).
void LogInfo(const std::string& message);
void LogWarning(const std::string& message);
void LogError(const std::string& message);

// What a catch-all block swallowed, for the developer's log: the exception's message, or that it
// was not a std::exception. Call it inside the catch block.
std::string DescribeCurrentException();

}  // namespace engine
