/*
 * Take swaps the queue with an empty list, so a queued click is handed out once.
 */
#include "engine/host/quick_clicks.h"

#include "engine/core/runtime.h"

namespace engine {

QuickClicks& QuickClicks::Of(Runtime& runtime) {
    return runtime.Extension<QuickClicks>();
}

std::vector<Vector2> QuickClicks::Take() {
    std::vector<Vector2> taken;
    taken.swap(queued_);
    return taken;
}

}  // namespace engine
