/*
 * Loads and stores the player volume, skipping the preference store when the runtime has none.
 */
#include "data/volume_pref.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/atomic_file.h"
#include "engine/host/prefs_store.h"

namespace VolumePref {

float Load(float fallback) {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (!runtime.hasPrefs()) return fallback;
    const float stored = runtime.prefs().GetFloat(Key, fallback);
    // Both ends are valid: 0 and 1 are returned as stored, while 1.5 or NaN gives the fallback.
    return std::isfinite(stored) && stored >= 0 && stored <= 1 ? stored : fallback;
}

void Store(float volume) {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (!runtime.hasPrefs()) return;
    engine::PrefsStore& prefs = runtime.prefs();
    // The fallback -1 lies outside the volume range, so a first Store(1) is still written even
    // though 1 is the default.
    if (prefs.GetFloat(Key, -1) == volume) return;
    try {
        prefs.SetFloat(Key, volume);
    } catch (const engine::IoError& e) {
        engine::LogWarning(std::string("the volume was not stored: ") + e.what());
    }
}

}  // namespace VolumePref
