#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_voice.h"
#include "engine/audio/wav_writer.h"

namespace engine {

class AlDevice;
class AudioBackend;

enum class AudioMode {
    // A sound card mixed by OpenAL's own thread in real time. Without a sound card the
    // system warns once and runs silently on the loopback device instead.
    Real,
    // Headless: nothing is mixed until Render() is called with simulated time.
    Loopback,
};

using AudioWarningSink = std::function<void(const std::string&)>;

struct AudioSystemOptions {
    AudioMode mode = AudioMode::Real;
    // Loopback mixing happens in periods of this many frames.
    int periodFrames = 256;
    // Keep everything rendered in memory, for captured().
    bool captureToMemory = false;
    WavSampleFormat captureFormat = WavSampleFormat::Float32;
    // Bytes of clip PCM kept in OpenAL buffers (16-bit stereo, 192 KB a second at 48 kHz);
    // past it the least recently played clips not playing are let go and decoded again
    // when next played.
    std::size_t bufferBudgetBytes = std::size_t{64} << 20;
    // Transient sources for one-shots; past this the oldest one-shot is cut off.
    std::size_t maxOneShots = 32;
    // Receives warnings (no sound device, sounds that fail to play). Empty: stderr.
    AudioWarningSink warn;
    // Leave the device closed until OpenDevice() or the first call that needs it, so a start
    // can show its first frame first. Loopback periods rendered before then are silence, as
    // the device would have mixed them with nothing playing.
    bool openLater = false;
};

// Owns the OpenAL device and context, the clip buffers and the capture. Everything here is
// called from the main thread.
class AudioSystem {
  public:
    static constexpr int kSampleRate = 48000;  // loopback output, stereo float

    // Throws AudioError if the loopback device cannot be opened (on opening, with openLater).
    explicit AudioSystem(AudioSystemOptions options = {});
    ~AudioSystem();  // also finishes an active capture
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMode mode() const { return options_.mode; }
    // True when mixing happens in Render(): Loopback mode, or Real mode without a card.
    bool rendersOnDemand() const;
    // True in Real mode when no sound card could be opened.
    bool silent() const;
    // Opens the device now if it is not open yet (see AudioSystemOptions::openLater).
    void OpenDevice() const;
    bool deviceOpen() const { return backend_ != nullptr; }
    int sampleRate() const { return kSampleRate; }
    int periodFrames() const { return options_.periodFrames; }
    // The sound card's rate, mixing period and latency as OpenAL reports them (the
    // loopback's own figures when mixing on demand; no latency there).
    int deviceFrequency() const;
    int devicePeriodFrames() const;
    std::optional<double> deviceLatencyMs() const;
    // True while the sound card's mixer rests: nothing has played for a second of frames.
    // The next sound wakes it.
    bool deviceResting() const;

    // Advances mixing by `seconds` of simulated time: renders every whole period that time
    // covers and carries the rest (fractions of a frame included) to the next call, so the
    // rendered length tracks the clock to within one period. Does no mixing when a sound
    // card mixes in real time.
    void Render(double seconds);
    std::int64_t renderedFrames() const { return renderedFrames_; }
    // A sound card mixing in real time: seconds until a frame is needed to follow it (a sound
    // playing once ends, or a quiet mixer is due to rest). Nothing when mixing on demand, or
    // when only a new sound can change what it does.
    std::optional<double> SecondsUntilDue() const;

    // Writes everything rendered from now on to a stereo 48 kHz WAV file (replacing an
    // active capture). Throws AudioError naming the file if it cannot be created, or when
    // a sound card mixes in real time and there is nothing to capture.
    void StartCapture(const std::filesystem::path& wav);
    // Finishes the WAV file; no-op without a capture. Throws AudioError naming the file if
    // the last write fails.
    void StopCapture();
    bool capturing() const { return capture_ != nullptr; }

    // Everything rendered so far, interleaved stereo; empty unless captureToMemory is set.
    const std::vector<float>& captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }

    // Global volume, 0..1 (clamped); 0 mutes everything.
    void SetListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }

    // Throws AudioError when OpenAL has no sources left.
    std::unique_ptr<AudioVoice> CreateVoice();

    // Real mode: the output being mixed to, as ListOutputDevices names it; "" is the default.
    const std::string& output() const { return output_; }
    // False when the sound card mixed to has gone away (see AlDevice::connected).
    bool outputConnected() const;
    // Real mode: moves mixing to `output` ("" for the default). Sounds playing stop; clips
    // are uploaded again when next played. Returns false with `whyNot` set, keeping the
    // current output, when it cannot be opened or the system mixes on demand (headless). A
    // device not open yet (openLater) opens on `output` without opening the default first.
    bool SwitchOutput(const std::string& output, std::string& whyNot);

    // Called just after each play call reaches OpenAL, voice or one-shot (benchmarks time a
    // press to the play call by it).
    void SetOnPlay(std::function<void()> onPlay);

    // Keeps the sound card's mixer running while nothing plays (it rests otherwise).
    void KeepAwake(bool on);

    // Silences every voice and every one-shot at once: the next period mixed is quiet.
    void StopAll();
    // Whether any voice's clip or one-shot is playing.
    bool AnyPlaying() const;

    std::size_t cachedBufferCount() const;
    std::size_t cachedBufferBytes() const;
    std::size_t bufferBudgetBytes() const { return options_.bufferBudgetBytes; }
    std::uint64_t bufferEvictions() const;
    std::uint64_t bufferReleases() const;
    std::size_t oneShotSourceCount() const;

  private:
    void Warn(const std::string& message) const;
    void MakeBackend(std::unique_ptr<AlDevice> device) const;
    void WriteCapture(const float* frames, int count);
    AudioBackend& Backend() const;
    // Renders the whole periods `seconds` completes into the capture; silence without a device.
    void RenderPeriods(double seconds, AlDevice* device);

    AudioSystemOptions options_;
    mutable std::shared_ptr<AudioBackend> backend_;  // null until the device is open
    std::function<void()> onPlay_;
    mutable bool silent_ = false;
    double pendingFrames_ = 0;
    std::int64_t renderedFrames_ = 0;
    std::vector<float> period_;
    std::unique_ptr<WavWriter> capture_;
    std::vector<float> captured_;
    float listenerVolume_ = 1.0f;
    std::string output_;
};

}  // namespace engine
