#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace engine {

// A sound that can be played: interleaved samples in -1..1, one or two channels.
// Clips opened from a file read only the header up front. The audio system reads a file
// clip as 16-bit PCM straight into its OpenAL buffer (ReadPcm16) and holds no decoded copy;
// EnsureDecoded() keeps float samples in the clip for code that wants them. Clips are
// shared: the audio system caches one OpenAL buffer per clip while the clip lives and its
// byte budget allows.
class AudioClip : public Asset {
  public:
    // Reads the header of a WAV, OGG or FLAC file. Throws AudioError naming the file when it
    // is missing, unreadable, empty or has more than two channels. `resourcePath` is the
    // name the rest of the program knows the sound by (e.g. "sounds/honk.ogg").
    static std::shared_ptr<AudioClip> Open(const std::filesystem::path& file, std::string resourcePath);

    // A clip from samples already in memory (synthesized sounds, tests). Throws AudioError
    // naming `name` for a channel count other than 1 or 2, a rate <= 0, or a sample count
    // that is empty or not a whole number of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<float> interleaved, int channels, int rate,
                                                  std::string name);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes the whole file once; later calls return at once. Throws AudioError naming the
    // file if it cannot be read any more or yields no samples.
    void EnsureDecoded();
    bool decoded() const { return decoded_; }
    // A gain every sample is multiplied by when decoded (a sound levelled to a loudness);
    // set it before the first decode. 1 by default.
    void SetDecodeGain(float linear) { decodeGain_ = linear; }

    // The whole clip as interleaved 16-bit PCM, in the clip's channel layout (rounded and
    // clamped to full scale). A file clip that holds no float samples is decoded a piece at
    // a time, so no float copy of the whole sound exists; its length is exact afterwards.
    // Throws AudioError like EnsureDecoded().
    std::vector<std::int16_t> ReadPcm16();

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Exact once decoded. Before that it is the header's count, and when the format only
    // estimates it (Ogg) the clip is decoded first so the answer is exact.
    std::int64_t frames();
    double length();  // seconds, exact in the same way as frames()

    const std::filesystem::path& file() const { return file_; }

    // Interleaved samples; empty until decoded.
    const std::vector<float>& data() const { return samples_; }

  private:
    AudioClip() = default;
    // Decodes the file, handing each piece of interleaved floats to `sink`; returns frames.
    template <class Sink>
    std::int64_t DecodeFile(Sink&& sink);

    std::filesystem::path file_;
    int channels_ = 0;
    int frequency_ = 0;
    std::int64_t frames_ = 0;
    bool framesExact_ = false;
    bool decoded_ = false;
    float decodeGain_ = 1.0f;
    std::vector<float> samples_;
};

}  // namespace engine
