#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace engine {

enum class WavSampleFormat { Float32, Pcm16 };

// Streams interleaved float samples into a WAV file. The header is written with
// placeholder sizes up front and patched by Close(), so the file is valid only once closed
// (the destructor closes it too).
class WavWriter {
  public:
    // Throws AudioError naming the file if it cannot be created.
    WavWriter(const std::filesystem::path& file, int channels, int rate, WavSampleFormat format);
    ~WavWriter();

    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Appends whole frames (`interleaved.size()` must be a multiple of the channel count).
    // Throws AudioError naming the file on a write error or when the file would outgrow
    // the 4 GiB a WAV header can describe.
    void Write(std::span<const float> interleaved);

    // Patches the sizes into the header and closes the file. Idempotent. Throws AudioError
    // naming the file if the final write fails.
    void Close();

    const std::filesystem::path& file() const { return file_; }
    std::int64_t framesWritten() const { return frames_; }

  private:
    void WriteHeader();
    [[noreturn]] void Fail(const char* what, bool systemError);

    std::filesystem::path file_;
    std::ofstream out_;
    int channels_;
    int rate_;
    WavSampleFormat format_;
    std::int64_t frames_ = 0;
};

}  // namespace engine
