#include "library/import_checks.h"

#include "engine/audio/loudness_meter.h"

services::ImportChecks LibraryImportChecks() {
    services::ImportChecks checks;
    // The same meter and target as the sound pack, so an added sound plays as loud as the pack.
    checks.gainDb = [](engine::AudioClip& clip) -> std::optional<double> {
        const engine::Loudness loudness =
            engine::MeasureLoudness(clip.data(), clip.channels(), clip.frequency());
        return engine::GainToTargetDb(loudness);
    };
    return checks;
}
