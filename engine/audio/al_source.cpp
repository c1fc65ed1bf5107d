/*
 * Sets up sources so that OpenAL's 3D processing leaves their sound alone, and takes buffers off
 * them again.
 */
#include "engine/audio/al_source.h"

#include <AL/alext.h>

#include <string>

#include "engine/audio/audio_error.h"

namespace engine {

ALuint CreateFlatSource() {
    alGetError();  // clear anything left over from earlier calls
    ALuint source = 0;
    alGenSources(1, &source);
    if (ALenum err = alGetError(); err != AL_NO_ERROR) {
        const ALchar* text = alGetString(err);
        throw AudioError(std::string("cannot create an OpenAL source: ") + (text != nullptr ? text : "?"));
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // Optional: without the extension the source is still returned, just without direct routing.
    if (alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE) {
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    return source;
}

void ResetSource(ALuint source) {
    // Stop first: OpenAL refuses to change the buffer of a playing or paused source.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
}

}  // namespace engine
