#include "library/import_checks.h"

#include <system_error>

#include "engine/assets/decode_limits.h"
#include "engine/audio/audio_error.h"
#include "engine/audio/loudness_meter.h"

services::ImportChecks LibraryImportChecks() {
    services::ImportChecks checks;
    // The limits every clip of the app is held to, from the file's size and its header, before
    // anything is decoded.
    checks.limits = [](const std::filesystem::path& file, const engine::AudioFileInfo& info) {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(file, error);
        if (!error) {
            if (auto beyond = engine::ClipFileBeyondLimits(static_cast<std::int64_t>(bytes)))
                throw engine::AudioError(*beyond);
        }
        if (auto beyond = engine::ClipBeyondLimits(info.frames, info.sampleRate))
            throw engine::AudioError(*beyond);
    };
    // The same meter and target as the sound pack, so an added sound plays as loud as the pack.
    checks.gainDb = [](engine::AudioClip& clip) -> std::optional<double> {
        const engine::Loudness loudness =
            engine::MeasureLoudness(clip.data(), clip.channels(), clip.frequency());
        return engine::GainToTargetDb(loudness);
    };
    return checks;
}
