/*
 * Turns each haptic request into a line of text that is logged and appended to a list, which grows
 * until it is cleared.
 */
#include "services/haptics.h"

#include "engine/core/log.h"

namespace services {

Haptics& Haptics::Instance() {
    static Haptics haptics;
    return haptics;
}

// Log first: the move leaves the string unspecified.
void Haptics::Record(std::string request) {
    engine::LogInfo("haptics: " + request);
    requests_.push_back(std::move(request));
}

void Haptics::LightImpact() {
    Record("light impact");
}
void Haptics::Vibrate(std::int64_t milliseconds) {
    Record("vibrate " + std::to_string(milliseconds) + " ms");
}

// The pattern {0,100,50} with repeat -1 is recorded as "vibrate pattern [0,100,50] repeat -1".
void Haptics::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    std::string text = "vibrate pattern [";
    for (std::size_t i = 0; i < pattern.size(); ++i) text += (i ? "," : "") + std::to_string(pattern[i]);
    Record(text + "] repeat " + std::to_string(repeat));
}

// A vibration of unspecified length: a short default buzz.
void Haptics::Vibrate() {
    Record("vibrate");
}
void Haptics::Cancel() {
    Record("cancel");
}

}  // namespace services
