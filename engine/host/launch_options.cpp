/*
 * Looks the options up as the runtime's extension of this type.
 */
#include "engine/host/launch_options.h"

#include "engine/core/runtime.h"

namespace engine {

LaunchOptions& LaunchOptions::Of(Runtime& runtime) {
    return runtime.Extension<LaunchOptions>();
}

}  // namespace engine
