#include "ui/screens/quick_play.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/host/quick_clicks.h"
#include "engine/ui/event_system.h"
#include "ui/screens/action_button.h"
#include "ui/screens/board_voices.h"

namespace {

// The list item under the point, front-most first, found from whatever part of it was hit.
ActionButton* ItemAt(engine::Vector2 at) {
    for (const engine::RaycastResult& hit : engine::EventSystem::current().RaycastAll(at)) {
        for (engine::Transform* t = hit.gameObject->transform(); t != nullptr; t = t->parent()) {
            if (auto* item = t->gameObject()->GetComponent<ActionButton>()) return item;
        }
        return nullptr;  // something else is on top
    }
    return nullptr;
}

}  // namespace

void QuickPlay::Update() {
    for (engine::Vector2 at : engine::QuickClicks::Of(engine::Runtime::Current()).Take()) {
        ActionButton* item = ItemAt(at);
        BoardVoices* board = BoardVoices::Instance();
        if (!item || !item->quickClip || !board) continue;
        std::shared_ptr<engine::AudioClip> clip = item->quickClip();
        if (!clip) continue;
        board->Play(clip);
        ++played;
    }
}
