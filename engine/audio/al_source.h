#pragma once

#include <AL/al.h>

namespace engine {

// Creates an OpenAL source that plays its buffer at exactly the buffer's level: at the
// listener, relative to it, with no distance roll-off, and with stereo channels routed
// straight to the output channels instead of being panned. Throws AudioError when OpenAL
// has no sources left.
ALuint CreateFlatSource();

// Stops the source and detaches its buffer, so the buffer can be deleted.
void ResetSource(ALuint source);

}  // namespace engine
