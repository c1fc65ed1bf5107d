#include "engine/host/launch_options.h"

#include "engine/ui/runtime_slot.h"

namespace engine {

LaunchOptions& LaunchOptions::Of(Runtime& runtime) {
    return PerRuntime<LaunchOptions>(runtime);
}

}  // namespace engine
