#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The largest picture and sound the app decodes. Every decoder checks these from a file's header,
// before it allocates anything for the pixels or samples, so a file that claims to be huge costs
// a refusal instead of gigabytes. Each refusal names the limit it met.
struct DecodeLimits {
    // Pictures: either side (8192 x 8192 is 64 Mpx, 256 MB as ARGB).
    static constexpr std::int64_t kMaxPictureSide = 8192;

    // Sounds: the length, the file on disk, and the sample rate (a header with an absurd rate
    // would otherwise make ten minutes of samples enormous).
    static constexpr double kMaxClipSeconds = 10 * 60;
    static constexpr std::int64_t kMaxClipFileBytes = std::int64_t{50} * 1024 * 1024;
    static constexpr int kMaxClipSampleRate = 384000;
};

// Why a picture of `width` x `height` pixels (as its header gives them) is refused, or nullopt.
inline std::optional<std::string> PictureBeyondLimits(std::int64_t width, std::int64_t height) {
    if (width > DecodeLimits::kMaxPictureSide || height > DecodeLimits::kMaxPictureSide) {
        return "it measures " + std::to_string(width) + "x" + std::to_string(height) +
               " pixels, beyond the limit of " + std::to_string(DecodeLimits::kMaxPictureSide) + "x" +
               std::to_string(DecodeLimits::kMaxPictureSide) + " (64 Mpx)";
    }
    return std::nullopt;
}

// Why a sound file of `fileBytes` bytes is refused before it is opened, or nullopt.
inline std::optional<std::string> ClipFileBeyondLimits(std::int64_t fileBytes) {
    if (fileBytes > DecodeLimits::kMaxClipFileBytes) {
        return "the file is " + std::to_string(fileBytes) + " bytes, beyond the limit of " +
               std::to_string(DecodeLimits::kMaxClipFileBytes / (1024 * 1024)) + " MB for a sound";
    }
    return std::nullopt;
}

// Why a sound of `frames` frames at `rate` Hz is refused, or nullopt. Also checks the rate alone.
inline std::optional<std::string> ClipBeyondLimits(std::int64_t frames, int rate) {
    if (rate > DecodeLimits::kMaxClipSampleRate) {
        return "its sample rate " + std::to_string(rate) + " Hz is beyond the limit of " +
               std::to_string(DecodeLimits::kMaxClipSampleRate) + " Hz";
    }
    if (rate > 0 && static_cast<double>(frames) / rate > DecodeLimits::kMaxClipSeconds) {
        return "it lasts " + std::to_string(static_cast<std::int64_t>(static_cast<double>(frames) / rate)) +
               " s, beyond the limit of " +
               std::to_string(static_cast<int>(DecodeLimits::kMaxClipSeconds / 60)) + " minutes for a sound";
    }
    return std::nullopt;
}

// The most frames a clip at `rate` Hz may decode to: decoding stops there even when the header
// said less (a header that lies about its data).
inline std::int64_t MaxClipFrames(int rate) {
    return static_cast<std::int64_t>(DecodeLimits::kMaxClipSeconds * rate);
}

}  // namespace engine
