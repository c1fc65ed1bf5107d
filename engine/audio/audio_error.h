#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Raised for anything the audio backend cannot do: unreadable sound files, a device that
// cannot be opened, a capture file that cannot be written. The message names the file or
// the device involved.
class AudioError : public std::runtime_error {
  public:
    explicit AudioError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
