/*
 * Serialises a WAV header and interleaved float samples, either as raw floats or converted to
 * 16-bit PCM. The constructor writes a header for zero frames, Write appends samples behind it and
 * counts frames, and Close goes back to rewrite the header with the final count. Stream errors and
 * the size limit are turned into AudioError by Fail.
 */
#include "engine/audio/wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_error.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatIeeeFloat = 3;

// Little-endian field writers, so the file is the same whatever the host byte order.
void Put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}
// A tag is four characters plus the string terminator, which is not written; the array size makes
// a tag of another length a compile error.
void PutTag(std::vector<char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

int BytesPerSample(WavSampleFormat format) {
    return format == WavSampleFormat::Float32 ? 4 : 2;
}

// Float WAVs carry an 18-byte fmt chunk and a fact chunk; plain PCM needs neither.
std::uint32_t HeaderBytes(WavSampleFormat format) {
    // Must match what WriteHeader emits, because the size fields depend on it. Float: 12 RIFF + 26
    // fmt + 12 fact + 8 data header = 58; PCM: 12 + 24 + 8 = 44.
    return format == WavSampleFormat::Float32 ? 58 : 44;
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file, int channels, int rate, WavSampleFormat format)
    : file_(file), channels_(channels), rate_(rate), format_(format) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) throw AudioError("cannot create WAV file '" + file.string() + "': " + std::strerror(errno));
    WriteHeader();
}

WavWriter::~WavWriter() {
    try {
        Close();
    } catch (const AudioError&) {
        // Nothing sensible to do in a destructor; callers that care call Close() themselves.
    }
}

// Runs once on opening and again on closing. The format never changes in between, so both headers
// have the same length and the second one overwrites the first without touching samples.
void WavWriter::WriteHeader() {
    const std::uint32_t bytesPerFrame = static_cast<std::uint32_t>(channels_ * BytesPerSample(format_));
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(frames_) * bytesPerFrame;
    std::vector<char> h;
    PutTag(h, "RIFF");
    // The RIFF size leaves out the first 8 bytes, the tag and the size itself. For 100 stereo
    // float frames dataBytes is 800 and this field is 58 - 8 + 800 = 850.
    Put32(h, static_cast<std::uint32_t>(HeaderBytes(format_) - 8 + dataBytes));
    PutTag(h, "WAVE");
    PutTag(h, "fmt ");
    const bool isFloat = format_ == WavSampleFormat::Float32;
    Put32(h, isFloat ? 18 : 16);
    Put16(h, isFloat ? kFormatIeeeFloat : kFormatPcm);
    Put16(h, static_cast<std::uint16_t>(channels_));
    Put32(h, static_cast<std::uint32_t>(rate_));
    Put32(h, static_cast<std::uint32_t>(rate_) * bytesPerFrame);
    Put16(h, static_cast<std::uint16_t>(bytesPerFrame));
    Put16(h, static_cast<std::uint16_t>(BytesPerSample(format_) * 8));
    if (isFloat) {
        Put16(h, 0);  // no extension bytes
        PutTag(h, "fact");
        Put32(h, 4);
        Put32(h, static_cast<std::uint32_t>(frames_));
    }
    PutTag(h, "data");
    Put32(h, static_cast<std::uint32_t>(dataBytes));
    out_.seekp(0);
    out_.write(h.data(), static_cast<std::streamsize>(h.size()));
    if (!out_) Fail("cannot write the header of", true);
}

void WavWriter::Write(std::span<const float> interleaved) {
    if (!out_.is_open()) Fail("cannot append to closed", false);
    const std::int64_t frames = static_cast<std::int64_t>(interleaved.size()) / channels_;
    const std::uint64_t bytesPerFrame = static_cast<std::uint64_t>(channels_) * BytesPerSample(format_);
    // Leaves room for the header so that the RIFF size also fits in 32 bits. The check comes
    // before any output, so a refused block leaves the file and frames_ as they were.
    const std::uint64_t limit = std::numeric_limits<std::uint32_t>::max() - HeaderBytes(format_);
    if (static_cast<std::uint64_t>(frames_ + frames) * bytesPerFrame > limit)
        Fail("4 GiB size limit reached in", false);

    const std::size_t count = static_cast<std::size_t>(frames * channels_);
    if (format_ == WavSampleFormat::Float32) {
        static_assert(std::numeric_limits<float>::is_iec559);
        std::vector<char> bytes;
        bytes.reserve(count * 4);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t bits;
            // Copies the bit pattern, not the numeric value, so that Put32 can emit it in
            // little-endian order.
            std::memcpy(&bits, &interleaved[i], 4);
            Put32(bytes, bits);
        }
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    } else {
        std::vector<char> bytes;
        bytes.reserve(count * 2);
        for (std::size_t i = 0; i < count; ++i) {
            // Clamping keeps the scaled value within -32767..32767, so it fits int16_t: 1.5
            // becomes 32767 and 0.5 becomes 16384 after rounding.
            const float s = std::clamp(interleaved[i], -1.0f, 1.0f);
            Put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
        }
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (!out_) Fail("cannot write to", true);
    frames_ += frames;
}

void WavWriter::Close() {
    if (!out_.is_open()) return;
    try {
        WriteHeader();
    } catch (const AudioError&) {
        // Closing before rethrowing makes a later Close, such as the destructor's, return at once
        // instead of trying the header again.
        out_.close();
        throw;
    }
    out_.close();
    // close() flushes what is still buffered, so a failed last write may only show up here.
    if (out_.fail()) Fail("cannot finish", true);
}

void WavWriter::Fail(const char* what, bool systemError) {
    // Callers pass false for errors that do not come from the system, where errno could hold an
    // unrelated earlier failure.
    const std::string reason = systemError && errno != 0 ? std::string(": ") + std::strerror(errno) : "";
    throw AudioError(std::string(what) + " WAV file '" + file_.string() + "'" + reason);
}

}  // namespace engine
