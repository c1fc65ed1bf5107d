#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct pa_mainloop;
struct pa_context;
struct pa_operation;

namespace services {

// A request the sound server refused or did not answer; the message says which and why.
class PulseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A blocking connection to the PulseAudio server (or PipeWire's PulseAudio server): the one
// named by PULSE_SERVER, else the user's. Each call runs the connection's own main loop until
// the server answers or a few seconds pass, so it belongs on a path the user started (a switch),
// not on every frame. Never spawns a server.
class PulseConnection {
  public:
    struct Module {
        std::uint32_t index = 0;
        std::string name;
        std::string argument;
    };
    struct Device {
        std::string name;         // the server's name, e.g. "alsa_output.pci-0000_00_1f.3.analog-stereo"
        std::string description;  // what people see, and what OpenAL lists
    };
    struct Defaults {
        std::string sink;
        std::string source;
    };

    // Null with `whyNot` filled in ("no sound server: Connection refused") when there is none.
    static std::unique_ptr<PulseConnection> Connect(const std::string& clientName, std::string& whyNot);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    std::vector<Module> Modules();
    std::vector<Device> Sinks();
    std::vector<Device> Sources();
    Defaults Server();
    // Returns the new module's index. Throws PulseError naming the module when it is refused.
    std::uint32_t LoadModule(const std::string& name, const std::string& argument);
    // Throws PulseError when the server refuses (a module already gone is not an error).
    void UnloadModule(std::uint32_t index);

  private:
    PulseConnection(pa_mainloop* loop, pa_context* context) : loop_(loop), context_(context) {}
    // Runs the loop until `operation` is done; throws PulseError naming `what` on a timeout
    // or a broken connection.
    void Wait(pa_operation* operation, const std::string& what);
    std::string LastError() const;

    pa_mainloop* loop_;
    pa_context* context_;
};

}  // namespace services
