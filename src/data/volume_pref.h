#pragma once

// The player's volume (0 to 1), kept across starts under its own key in the preference
// store, beside the save document (whose format it leaves alone).
namespace VolumePref {
inline constexpr const char* Key = "Volume";
// The volume before any is stored: the player's slider is authored at full volume.
inline constexpr float Default = 1;
// The stored volume, or `fallback` when none is stored or the value is out of range.
float Load(float fallback);
// Stores it; a store that cannot be written is logged and the app goes on.
void Store(float volume);
}  // namespace VolumePref
