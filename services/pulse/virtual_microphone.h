#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/pulse/pulse_connection.h"

namespace services {

// A microphone other programs can record from, named "Honkaroo Microphone", that carries the
// board's sounds and, mixed in, the user's own microphone. Made of server modules:
//
//   OpenAL -> "Honkaroo sounds" (null sink) -+-> loopback -> the speakers
//                                            +-> loopback -> mix (null sink) -> remapped source
//   default source (the user's voice) ------------> loopback -^                "Honkaroo Microphone"
//
// The board plays into "Honkaroo sounds" instead of the speakers, so the speakers hear the
// sounds but not the user's voice. Every module carries the property honkaroo.owner=<pid> in
// its arguments, so what a killed run left behind is recognised and removed by the next one.
class VirtualMicrophone {
  public:
    static constexpr const char* kMicrophoneDescription = "Honkaroo Microphone";
    static constexpr const char* kSoundsDescription = "Honkaroo sounds";
    static constexpr const char* kMixDescription = "Honkaroo Microphone mix";
    static constexpr const char* kOwnerProperty = "honkaroo.owner";
    // Latency each loopback keeps; small, as the sounds go through one on either path.
    static constexpr int kLoopbackLatencyMs = 20;

    // Unloads every module tagged by a process that no longer runs (or is another program by
    // now); returns how many. Modules of a live run, this one included, stay.
    static int RemoveLeftovers(PulseConnection& server);
    // The pid a module's argument is tagged with, or 0 when it is not ours.
    static int OwnerOf(const std::string& argument);
    // Whether an output of this name is one of the devices made here (kept out of output lists).
    static bool IsOwnDevice(const std::string& description);

    explicit VirtualMicrophone(std::unique_ptr<PulseConnection> server);
    ~VirtualMicrophone();  // removes what it made
    VirtualMicrophone(const VirtualMicrophone&) = delete;
    VirtualMicrophone& operator=(const VirtualMicrophone&) = delete;

    // Makes the modules. `speakers` is the description of the output to hear the sounds on
    // (as OpenAL lists it; "" for the server's default). Throws PulseError, having removed
    // what it had made, when the server refuses a module. A voice that cannot be mixed in
    // leaves the microphone without it (see voiceError()).
    void Create(const std::string& speakers, bool voice);
    // Moves the speakers' loopback to another output.
    void SetSpeakers(const std::string& speakers);
    // Mixes the default source in, or stops doing so.
    void SetVoice(bool on);
    // Unloads every module made here; a module already gone is no error.
    void Remove();

    bool active() const { return sounds_ != kNone; }
    bool voice() const { return voiceLoop_ != kNone; }
    // Why the voice was not mixed in at Create(), or "".
    const std::string& voiceError() const { return voiceError_; }
    // Indexes of the modules made here, in the order they were loaded.
    std::vector<std::uint32_t> modules() const;
    PulseConnection& server() { return *server_; }

  private:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    std::string Tag(const std::string& description) const;
    std::string SinkNameOf(const std::string& description);
    std::uint32_t Loopback(const std::string& source, const std::string& sink, const std::string& what);
    void Unload(std::uint32_t& index);

    std::unique_ptr<PulseConnection> server_;
    int pid_;
    std::string soundsSink_, mixSink_, micSource_, speakersSink_, voiceError_;
    std::uint32_t sounds_ = kNone, mix_ = kNone, toSpeakers_ = kNone, toMix_ = kNone, voiceLoop_ = kNone,
                  microphone_ = kNone;
};

}  // namespace services
