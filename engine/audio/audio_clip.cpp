#include "engine/audio/audio_clip.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <optional>
#include <span>
#include <system_error>
#include <utility>

#include "engine/assets/decode_limits.h"
#include "engine/audio/audio_error.h"

namespace engine {
namespace {

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

std::string Describe(const std::filesystem::path& file) {
    return "sound file '" + file.string() + "'";
}

// Refuses what is not a plain file of a sound's size before any decoder sees it: a folder or a
// FIFO would fail or block inside libsndfile, and an oversized file would be decoded whole.
void CheckFile(const std::filesystem::path& file) {
    // One stat gives both the kind and the size.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        throw AudioError("cannot open " + Describe(file) + ": " + std::generic_category().message(errno));
    if (!S_ISREG(info.st_mode))
        throw AudioError("cannot open " + Describe(file) + ": it is not a regular file");
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    // libsndfile calls a 0-byte file an unrecognised format; say what is really wrong.
    if (size == 0) throw AudioError("cannot open " + Describe(file) + ": the file is empty (0 bytes)");
    if (auto beyond = ClipFileBeyondLimits(static_cast<std::int64_t>(size)))
        throw AudioError(Describe(file) + " is refused: " + *beyond);
}

SndfileHandle OpenOrThrow(const std::filesystem::path& file, SF_INFO& info) {
    info = {};
    CheckFile(file);
    SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
    if (handle == nullptr) {
        // sf_strerror(nullptr) reports why the most recent sf_open failed.
        throw AudioError("cannot open " + Describe(file) + ": " + sf_strerror(nullptr));
    }
    return SndfileHandle(handle);
}

// Ogg (and MPEG, where libsndfile has it) derive the frame count from the last page or an
// average bit rate, so it may be off; the other formats store it in the header.
bool HeaderCountIsExact(const SF_INFO& info) {
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if (container == SF_FORMAT_OGG) return false;
#ifdef SF_FORMAT_MPEG
    if (container == SF_FORMAT_MPEG) return false;
#endif
    return info.frames >= 0 && info.frames < SF_COUNT_MAX;
}

// Channels and sample rate from an Ogg Vorbis file's first page, which holds the
// identification header alone: libsndfile's open would also set up the decoder (its code
// books) and look for the last page, which costs more than the rest of a catalogue's start-up.
// Null for anything else (other Ogg codecs, other formats, damage), which goes through
// libsndfile so that its errors are the ones reported.
std::optional<std::pair<int, int>> VorbisLayout(const std::filesystem::path& file) {
    // 27 bytes of page header, a one-segment table, then the 30-byte identification packet.
    std::array<unsigned char, 58> page{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(page.data()), page.size())) return std::nullopt;
    static constexpr unsigned char kIdentification[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    const bool firstPage = std::equal(page.begin(), page.begin() + 4, "OggS") && page[4] == 0 && page[5] == 2;
    if (!firstPage || page[26] != 1 || page[27] != 30 ||
        !std::equal(std::begin(kIdentification), std::end(kIdentification), page.begin() + 28))
        return std::nullopt;
    auto little = [&page](std::size_t at) {
        return std::uint32_t{page[at]} | (std::uint32_t{page[at + 1]} << 8) |
               (std::uint32_t{page[at + 2]} << 16) | (std::uint32_t{page[at + 3]} << 24);
    };
    const std::uint32_t version = little(35), rate = little(40);
    const int channels = page[39];
    if (version != 0 || channels == 0 || rate == 0 || rate > 0x7fffffff || (page[57] & 1) == 0)
        return std::nullopt;
    return std::make_pair(channels, static_cast<int>(rate));
}

void CheckLayout(int channels, int rate, const std::string& what) {
    if (channels < 1 || channels > 2) {
        throw AudioError(what + " has " + std::to_string(channels) +
                         " channels; only mono and stereo sounds are supported");
    }
    if (rate <= 0) throw AudioError(what + " has an invalid sample rate " + std::to_string(rate));
    if (auto beyond = ClipBeyondLimits(0, rate)) throw AudioError(what + " is refused: " + *beyond);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Open(const std::filesystem::path& file, std::string resourcePath) {
    CheckFile(file);
    if (auto layout = VorbisLayout(file)) {
        CheckLayout(layout->first, layout->second, Describe(file));
        std::shared_ptr<AudioClip> clip(new AudioClip());
        clip->file_ = file;
        clip->SetResourcePath(std::move(resourcePath));
        clip->channels_ = layout->first;
        clip->frequency_ = layout->second;
        return clip;  // the length of an Ogg stream is known once it is decoded
    }
    SF_INFO info;
    SndfileHandle handle = OpenOrThrow(file, info);
    CheckLayout(info.channels, info.samplerate, Describe(file));

    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->file_ = file;
    clip->SetResourcePath(std::move(resourcePath));
    clip->channels_ = info.channels;
    clip->frequency_ = info.samplerate;
    clip->framesExact_ = HeaderCountIsExact(info);
    clip->frames_ = clip->framesExact_ ? info.frames : std::max<sf_count_t>(info.frames, 0);
    if (clip->framesExact_ && clip->frames_ == 0) throw AudioError(Describe(file) + " contains no samples");
    if (auto beyond = ClipBeyondLimits(clip->frames_, clip->frequency_))
        throw AudioError(Describe(file) + " is refused: " + *beyond);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> interleaved, int channels, int rate,
                                                  std::string name) {
    const std::string what = "sound '" + name + "'";
    CheckLayout(channels, rate, what);
    if (interleaved.empty()) throw AudioError(what + " contains no samples");
    if (interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        throw AudioError(what + " has " + std::to_string(interleaved.size()) +
                         " samples, which is not a whole number of " + std::to_string(channels) +
                         "-channel frames");
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->SetResourcePath(std::move(name));
    clip->channels_ = channels;
    clip->frequency_ = rate;
    clip->frames_ = static_cast<std::int64_t>(interleaved.size()) / channels;
    clip->framesExact_ = true;
    clip->decoded_ = true;
    clip->samples_ = std::move(interleaved);
    return clip;
}

template <class Sink>
std::int64_t AudioClip::DecodeFile(Sink&& sink) {
    SF_INFO info;
    SndfileHandle handle = OpenOrThrow(file_, info);
    if (info.channels != channels_ || info.samplerate != frequency_) {
        throw AudioError(Describe(file_) + " changed since it was opened");
    }
    // Read until libsndfile has no more, because estimated counts can be short or long.
    constexpr sf_count_t kChunkFrames = 4096;
    // Decoding stops one chunk past the length limit whatever the header said, so a header
    // that lies about its data costs a refusal, not memory.
    const sf_count_t maxFrames = MaxClipFrames(frequency_);
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * channels_));
    sf_count_t total = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(handle.get(), chunk.data(), kChunkFrames);
        if (got <= 0) break;
        // The decode gain goes on before the samples are stored, so every reader gets them levelled.
        const std::span<float> piece(chunk.data(), static_cast<std::size_t>(got * channels_));
        if (decodeGain_ != 1.0f) {
            for (float& sample : piece) sample *= decodeGain_;
        }
        sink(std::span<const float>(piece));
        total += got;
        if (total > maxFrames) {
            throw AudioError(Describe(file_) + " is refused: it decodes to more than " +
                             std::to_string(static_cast<int>(DecodeLimits::kMaxClipSeconds / 60)) +
                             " minutes of sound, the limit for a sound");
        }
    }
    if (total == 0) {
        const int err = sf_error(handle.get());
        throw AudioError(Describe(file_) + " contains no samples" +
                         (err != SF_ERR_NO_ERROR ? std::string(": ") + sf_strerror(handle.get()) : ""));
    }
    frames_ = total;
    framesExact_ = true;
    return total;
}

void AudioClip::EnsureDecoded() {
    if (decoded_) return;
    // The header count is only a hint for the allocation, capped at the length limit so a bogus
    // header cannot make us reserve gigabytes.
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(frames_, 0, MaxClipFrames(frequency_)) *
                                             channels_));
    DecodeFile([&samples](std::span<const float> piece) {
        samples.insert(samples.end(), piece.begin(), piece.end());
    });
    samples.shrink_to_fit();
    samples_ = std::move(samples);
    decoded_ = true;
}

std::vector<std::int16_t> AudioClip::ReadPcm16() {
    std::vector<std::int16_t> pcm;
    auto append = [&pcm](std::span<const float> piece) {
        // OpenAL reads a 16-bit sample back as s / 32768.
        for (float v : piece) {
            const long s = std::lrint(static_cast<double>(v) * 32768.0);
            pcm.push_back(static_cast<std::int16_t>(std::clamp<long>(s, -32768, 32767)));
        }
    };
    if (decoded_) {
        append(samples_);
        return pcm;
    }
    constexpr std::int64_t kMaxHintFrames = std::int64_t{48000} * 60 * 10;
    pcm.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(frames_, 0, kMaxHintFrames) * channels_));
    DecodeFile(append);
    pcm.shrink_to_fit();
    return pcm;
}

std::int64_t AudioClip::frames() {
    if (!framesExact_) EnsureDecoded();
    return frames_;
}

double AudioClip::length() {
    return static_cast<double>(frames()) / frequency_;
}

}  // namespace engine
