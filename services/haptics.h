#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace services {

// Stand-in for the platform's haptics library and vibrator service. A desktop has neither,
// so every request is logged (and counted, so callers can be checked).
class Haptics {
  public:
    static Haptics& Instance();

    // One light-impact haptic.
    void LightImpact();
    // Vibrator service calls: "vibrate" with a duration, a pattern, or nothing; "cancel".
    void Vibrate(std::int64_t milliseconds);
    void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    void Vibrate();
    void Cancel();

    const std::vector<std::string>& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

  private:
    void Record(std::string request);
    std::vector<std::string> requests_;
};

}  // namespace services
