#pragma once

// Sound-file fixtures for the audio tests, written with libsndfile into a private
// temporary directory (test_support::TempDir) that is removed afterwards.

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace audio_test {

// Writes interleaved samples; `format` is a libsndfile major|subtype, e.g.
// SF_FORMAT_WAV | SF_FORMAT_PCM_16.
inline void WriteSoundFile(const std::filesystem::path& file, int format, int channels, int rate,
                           const std::vector<float>& interleaved) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (out == nullptr)
        throw std::runtime_error("cannot write fixture " + file.string() + ": " + sf_strerror(nullptr));
    const auto frames = static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(channels));
    if (frames > 0 && sf_writef_float(out, interleaved.data(), frames) != frames) {
        sf_close(out);
        throw std::runtime_error("short write to fixture " + file.string());
    }
    sf_close(out);
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A sine at `hz` with amplitude `amplitude`, the same in every channel.
inline std::vector<float> Sine(double seconds, int channels, int rate, double hz = 440,
                               float amplitude = 0.5f) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f) {
        const float v = amplitude * static_cast<float>(std::sin(2 * 3.141592653589793 * hz * f / rate));
        for (int c = 0; c < channels; ++c) samples[f * channels + c] = v;
    }
    return samples;
}

}  // namespace audio_test
