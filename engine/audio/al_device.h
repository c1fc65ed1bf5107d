#pragma once

#include <AL/alc.h>

#include <memory>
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

    // The default sound card. Returns nullptr with `whyNot` filled in when there is none
    // (OpenAL does not fall back on its own), so the caller can decide what to do.
    static std::unique_ptr<AlDevice> OpenDefault(std::string& whyNot) { return OpenOutput("", whyNot); }
    // The output OpenAL lists as `output` (see ListOutputDevices), or the default when empty.
    static std::unique_ptr<AlDevice> OpenOutput(const std::string& output, std::string& whyNot);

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

    // Loopback only: mixes `frames` stereo float frames into `out`.
    void Render(float* out, int frames) const;

  private:
    using RenderFn = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);

    AlDevice(ALCdevice* device, ALCcontext* context, RenderFn render, std::string name);

    ALCdevice* device_;
    ALCcontext* context_;
    RenderFn render_;
    std::string name_;
};

}  // namespace engine
