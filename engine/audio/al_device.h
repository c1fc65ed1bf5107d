#pragma once

#include <AL/alc.h>

#include <memory>
#include <optional>
#include <string>

namespace engine {

// One OpenAL Soft device with its context: either a sound card that mixes on OpenAL's own
// thread, or a loopback device that mixes only when Render() is called.
class AlDevice {
  public:
    // Stereo float output at `rate`, without HRTF or the output limiter so that levels and
    // timing in the output are exactly those of the sources. Throws AudioError if OpenAL
    // has no loopback support or refuses the format.
    static std::unique_ptr<AlDevice> OpenLoopback(int rate);

    // The sound card OpenAL knows as `deviceName` (as alcGetString lists them with
    // ALC_ALL_DEVICES_SPECIFIER), or the default one when it is empty, mixed with short
    // periods unless the user's OpenAL configuration says otherwise (openal_config.h).
    // Every real output is opened here. Returns nullptr with `whyNot` filled in when it
    // cannot be opened (OpenAL does not fall back on its own), so the caller can decide.
    static std::unique_ptr<AlDevice> OpenOutput(const std::string& deviceName, std::string& whyNot);
    static std::unique_ptr<AlDevice> OpenDefault(std::string& whyNot) { return OpenOutput("", whyNot); }

    ~AlDevice();
    AlDevice(const AlDevice&) = delete;
    AlDevice& operator=(const AlDevice&) = delete;

    // OpenAL calls act on the process-wide current context; every entry point of the audio
    // system calls this first so several systems (e.g. in tests) do not trip over each other.
    void MakeCurrent() const;

    bool loopback() const { return render_ != nullptr; }
    const std::string& name() const { return name_; }

    // False once a sound card has gone away (unplugged, its sound server sink removed); the
    // device then plays nothing until it is replaced. A loopback device is always connected.
    bool connected() const;

    // The output's rate and mixing period as OpenAL runs them.
    int frequency() const;
    int periodFrames() const;
    // How long a sample mixed now takes to reach the output, as OpenAL reports it
    // (ALC_SOFT_device_clock); empty where it cannot tell (loopback, an older library).
    std::optional<double> latencyMs() const;

    // A sound card's mixer stops (ALC_SOFT_pause_device) while nothing plays, so a quiet app
    // costs no processor; Resume() starts it again before a sound plays. No-ops on the
    // loopback device and where the library lacks the extension.
    void Pause();
    void Resume();
    bool paused() const { return paused_; }

    // Loopback only: mixes `frames` stereo float frames into `out`.
    void Render(float* out, int frames) const;

  private:
    using RenderFn = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);

    AlDevice(ALCdevice* device, ALCcontext* context, RenderFn render, std::string name);

    ALCdevice* device_;
    ALCcontext* context_;
    RenderFn render_;
    std::string name_;
    bool paused_ = false;
};

}  // namespace engine
