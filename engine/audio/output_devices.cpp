/*
 * Asks OpenAL for its output names and its default one, and formats them as text with the default
 * marked. The queries pass a null device, so no device has to be open.
 */
#include "engine/audio/output_devices.h"

#include <AL/alc.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// OpenAL returns device lists as names separated by NUL and ended by two NULs.
std::vector<std::string> SplitList(const ALCchar* list) {
    std::vector<std::string> names;
    // Each step skips a name and its NUL, so "A\0B\0\0" yields A and B. A null or empty list
    // yields nothing.
    for (const ALCchar* at = list; at != nullptr && *at != '\0'; at += std::strlen(at) + 1)
        names.emplace_back(at);
    return names;
}

}  // namespace

bool OutputDevices::Contains(const std::string& name) const {
    return std::find(names.begin(), names.end(), name) != names.end();
}

OutputDevices ListOutputDevices() {
    OutputDevices devices;
    // Both queries must use the same family of names, or the default would not match an entry in
    // the list.
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    devices.names = SplitList(alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER));
    const ALCchar* fallback =
        alcGetString(nullptr, all ? ALC_DEFAULT_ALL_DEVICES_SPECIFIER : ALC_DEFAULT_DEVICE_SPECIFIER);
    if (fallback != nullptr) devices.defaultName = fallback;
    return devices;
}

std::string DescribeOutputDevices(const OutputDevices& devices) {
    std::string text;
    for (const std::string& name : devices.names)
        text += (name == devices.defaultName ? "* " : "  ") + name + "\n";
    return text;
}

}  // namespace engine
