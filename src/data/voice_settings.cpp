/*
 * Reads and writes the sound settings in the current runtime's preference store. Nothing is cached
 * here: each getter asks the store anew, and each setter reports through its result whether the
 * write went through without an error.
 */
#include "data/voice_settings.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/prefs_store.h"

namespace voice_settings {
namespace {

engine::PrefsStore& Prefs() {
    return engine::Runtime::Current().prefs();
}

// Prefs() is evaluated inside the try, so a standard exception from reaching the store also ends
// as a log line and false. Other exception types pass through to the caller.
template <typename Write>
bool Store(const char* key, Write write) {
    try {
        write(Prefs());
        return true;
    } catch (const std::exception& e) {
        engine::LogError(std::string("cannot store the setting \"") + key + "\": " + e.what());
        return false;
    }
}

bool Flag(const char* key, bool fallback) {
    // A nonzero integer counts as on, so a stored 2 reads as true.
    return Prefs().GetInt(key, fallback ? 1 : 0) != 0;
}

bool SetFlag(const char* key, bool on) {
    return Store(key, [&](engine::PrefsStore& prefs) { prefs.SetInt(key, on ? 1 : 0); });
}

}  // namespace

std::string Output() {
    return Prefs().GetString(kOutputKey);
}
bool SetOutput(const std::string& output) {
    return Store(kOutputKey, [&](engine::PrefsStore& prefs) { prefs.SetString(kOutputKey, output); });
}
bool Microphone() {
    return Flag(kMicrophoneKey, false);
}
bool SetMicrophone(bool on) {
    return SetFlag(kMicrophoneKey, on);
}
bool Voice() {
    return Flag(kVoiceKey, true);
}
bool SetVoice(bool on) {
    return SetFlag(kVoiceKey, on);
}
bool Overlap() {
    return Flag(kOverlapKey, false);
}
bool SetOverlap(bool on) {
    return SetFlag(kOverlapKey, on);
}

nlohmann::ordered_json Hotkeys() {
    auto stored = Prefs().GetJson(kHotkeysKey);
    // A stored array or string gives an empty object, so callers can look up members without
    // checking the type.
    if (!stored || !stored->is_object()) return nlohmann::ordered_json::object();
    return *stored;
}
bool SetHotkeys(const nlohmann::ordered_json& table) {
    return Store(kHotkeysKey, [&](engine::PrefsStore& prefs) { prefs.SetJson(kHotkeysKey, table); });
}

}  // namespace voice_settings
