#include "ui/screens/base_contents.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_tweens.h"

namespace {
constexpr float kShowSeconds = 0.1f;
constexpr float kHideSeconds = 0.15f;
}  // namespace

// A new fade replaces the one running, so a panel shown again while it fades out is not
// deactivated afterwards by the old fade's end.
void BaseContents::OnShow() {
    gameObject()->SetActive(true);
    engine::CanvasGroup* group = _canvasGroup.get();
    if (!group) return;
    group->blocksRaycasts = true;
    engine::KillTweens(group);
    engine::Ref<engine::CanvasGroup> target = group;
    engine::DOFade(group, 1.0f, kShowSeconds)->OnComplete([target] {
        if (target) target->interactable = true;
    });
}

void BaseContents::OnHide() {
    engine::CanvasGroup* group = _canvasGroup.get();
    if (!group) {
        gameObject()->SetActive(false);
        return;
    }
    group->interactable = false;
    group->blocksRaycasts = false;
    engine::KillTweens(group);
    engine::Ref<engine::GameObject> panel = gameObject();
    engine::DOFade(group, 0.0f, kHideSeconds)->OnComplete([panel] {
        if (panel) panel->SetActive(false);
    });
}
