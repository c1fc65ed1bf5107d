#pragma once

#include "engine/host/flags.h"

namespace engine {

class Runtime;

// The command line the host was started with, for the parts of the app that a flag changes
// for one run (e.g. --virtual-mic). Empty options in runtimes the host did not make (tests).
struct LaunchOptions {
    explicit LaunchOptions(Runtime&) {}
    static LaunchOptions& Of(Runtime& runtime);

    HostOptions options;
};

}  // namespace engine
