/*
 * Answers what a sound file holds without decoding it. File system checks run first because they
 * can give exact reasons, then libsndfile opens the header, and the channel count and rate must
 * pass before anything is copied into the result. The errors raised here leave out the file's
 * name, which the caller puts in front.
 */
#include "engine/audio/audio_file_info.h"

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "engine/audio/audio_error.h"

namespace engine {
namespace {

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

// The mask drops the sample encoding, so a 16-bit and a float WAV get the same name. A container
// that libsndfile cannot name becomes "sound".
std::string FormatName(int format) {
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_TYPEMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name) {
        std::string name = info.name;
        // "WAV (Microsoft)", "MPEG-1/2 Audio": the part before the brackets is enough.
        if (auto bracket = name.find(" ("); bracket != std::string::npos) name.resize(bracket);
        return name;
    }
    return "sound";
}

}  // namespace

AudioFileInfo ReadAudioFileInfo(const std::filesystem::path& file) {
    // With an error_code these calls report failure instead of throwing filesystem_error, so
    // callers have AudioError alone to handle for them.
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status)) throw AudioError("no such file");
    if (!std::filesystem::is_regular_file(status)) throw AudioError("not a regular file");
    const auto size = std::filesystem::file_size(file, error);
    if (error) throw AudioError("cannot be read (" + error.message() + ")");
    if (size == 0) throw AudioError("the file is empty");
    // Opening the file once shows whether it may be read, with the reason in errno. Without this,
    // a file lacking read permission would be called "not a sound file" below.
    if (std::FILE* probe = std::fopen(file.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        throw AudioError(std::string("cannot be read (") + std::strerror(errno) + ")");
    }

    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> handle(sf_open(file.c_str(), SFM_READ, &info));
    if (!handle) {
        // libsndfile's own words for a file it does not recognise mislead ("does not exist or
        // is not a regular file" for text named .mp3); the checks above rule those out.
        throw AudioError("not a sound file (WAV, FLAC, Ogg Vorbis, Opus or MP3)");
    }
    if (info.channels < 1 || info.channels > 2)
        throw AudioError("has " + std::to_string(info.channels) +
                         " channels; only mono and stereo sounds play");
    if (info.samplerate <= 0) throw AudioError("has no valid sample rate");
    AudioFileInfo result;
    result.channels = info.channels;
    result.sampleRate = info.samplerate;
    // A count that is not positive, or is SF_COUNT_MAX, becomes 0, so seconds() gives 0 and not an
    // absurd length.
    result.frames = info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : 0;
    result.format = FormatName(info.format);
    // The text belongs to the handle, which closes on return, so it is copied into the result.
    if (const char* title = sf_get_string(handle.get(), SF_STR_TITLE)) result.title = title;
    return result;
}

}  // namespace engine
