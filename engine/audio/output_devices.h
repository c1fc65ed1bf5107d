#pragma once

#include <string>
#include <vector>

namespace engine {

// The sound outputs OpenAL can open, as OpenAL Soft names them (with PulseAudio, a sink's
// description). Enumeration asks the sound system each time, so a device that was removed or
// plugged in shows up at the next call.
struct OutputDevices {
    std::vector<std::string> names;
    std::string defaultName;  // empty when OpenAL names no default

    bool Contains(const std::string& name) const;
};

// Every output (ALC_ENUMERATE_ALL_EXT, else the plain device list) and the default one.
OutputDevices ListOutputDevices();

// One device a line, the default marked with "*" in front ("  " before the others).
std::string DescribeOutputDevices(const OutputDevices& devices);

}  // namespace engine
