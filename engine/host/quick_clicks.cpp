#include "engine/host/quick_clicks.h"

#include "engine/ui/runtime_slot.h"

namespace engine {

QuickClicks& QuickClicks::Of(Runtime& runtime) {
    return PerRuntime<QuickClicks>(runtime);
}

std::vector<Vector2> QuickClicks::Take() {
    std::vector<Vector2> taken;
    taken.swap(queued_);
    return taken;
}

}  // namespace engine
