#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The settings of the output, the microphone, overlapping sounds and hotkeys: each its own key
// in the preference store, beside "DataPlayer" (whose format they never touch). A value of
// the wrong type reads as the default; a failed write is logged and leaves the stored value.
namespace voice_settings {

inline constexpr const char* kOutputKey = "SoundOutput";            // string, "" = the default output
inline constexpr const char* kMicrophoneKey = "VirtualMicrophone";  // 0/1
inline constexpr const char* kVoiceKey = "VirtualMicrophoneVoice";  // 0/1, default 1
inline constexpr const char* kOverlapKey = "SoundsOverlap";         // 0/1
inline constexpr const char* kHotkeysKey = "Hotkeys";               // {"ctrl+1": "play:Topic|Sound", ...}

std::string Output();
bool SetOutput(const std::string& output);
bool Microphone();
bool SetMicrophone(bool on);
bool Voice();
bool SetVoice(bool on);
bool Overlap();
bool SetOverlap(bool on);
// The stored table, or an empty object when it is missing or not an object.
nlohmann::ordered_json Hotkeys();
bool SetHotkeys(const nlohmann::ordered_json& table);

}  // namespace voice_settings
