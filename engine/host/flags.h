#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A bad command line: the message names the flag; the program exits with status 2.
class FlagError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct HostOptions {
    std::optional<std::string> dataDir;
    std::optional<std::string> assets;
    int width = 540;
    int height = 960;
    std::optional<Rect> safeArea;  // top-left origin as given on the command line
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::optional<std::string> script;
    double step = 1.0 / 60.0;
    std::optional<std::string> audioOut;
    std::optional<std::string> tourDir;
    // --virtual-mic: the app plays into its virtual microphone for this run only.
    bool virtualMic = false;
    bool help = false;
    bool version = false;
    // --bench FRAMES: time the start-up to the first drawn frame, then FRAMES idle frames.
    std::optional<int> bench;
    // --bench-script FILE: with --bench, the driver script run before the idle frames instead
    // of the app's own (which brings up its start view); the figures then include the idle CPU
    // share and the sound device's.
    std::optional<std::string> benchScript;
    // --bench-seconds S: with --bench, the idle part lasts S seconds of real time (window).
    std::optional<double> benchSeconds;
    std::vector<std::string> positional;  // a subcommand and its arguments
};

HostOptions ParseFlags(const std::vector<std::string>& args);
std::string FlagsHelp();

}  // namespace engine
