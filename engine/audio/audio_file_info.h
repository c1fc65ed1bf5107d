#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// What a sound file says about itself before it is decoded: its layout, its length and the
// title stored in its tags. Read by libsndfile, so WAV, FLAC, Ogg Vorbis, Opus and MP3 open.
struct AudioFileInfo {
    int channels = 0;
    int sampleRate = 0;
    // The header's frame count; an estimate for Ogg and MP3.
    std::int64_t frames = 0;
    std::string format;  // "WAV", "FLAC", "Ogg", "MP3", ... for messages
    std::string title;   // empty when the file carries no title tag

    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// Opens `file`'s header. Throws AudioError whose message is the reason alone, in a user's words
// ("not a sound file", "empty", "has 6 channels; only mono and stereo sounds play"), so callers
// can put the file's name in front.
AudioFileInfo ReadAudioFileInfo(const std::filesystem::path& file);

}  // namespace engine
