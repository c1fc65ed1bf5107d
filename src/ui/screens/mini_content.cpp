#include "ui/screens/mini_content.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_tweens.h"
#include "ui/screens/list_items.h"

namespace {
constexpr float kFadeSeconds = 0.15f;
}  // namespace

void MiniContent::Start() {
    engine::Ref<MiniContent> self = this;
    if (_btnBack) {
        _btnBack->onClick.AddListener([self] {
            if (self) self->OnHide();
        });
    }
}

void MiniContent::OnSetup(const TopicData* topicData) {
    engine::Transform* container = _parentContent.get();
    if (!topicData || !container || !_prefabsItem) return;
    if (_txtTitle) _txtTitle->text = topicData->nameTocpic;
    int i = 0;
    for (const TopicElement& element : topicData->_topics) {
        ActionButton* item = ListItemAt(container, *_prefabsItem, i);
        if (item) {
            item->gameObject()->SetActive(true);
            ShowSoundItem(*item, i, element, {});
        }
        ++i;
    }
    // Left over from a larger topic whose close was cut short by this opening.
    for (int rest = i; rest < container->childCount(); ++rest)
        container->GetChild(rest)->gameObject()->SetActive(false);
    if (engine::CanvasGroup* group = _canvasGroup.get()) {
        group->blocksRaycasts = true;
        // Replaces a fade-out still running, whose end would otherwise hide the new items.
        engine::KillTweens(group);
        engine::DOFade(group, 1.0f, kFadeSeconds);
    }
}

void MiniContent::OnHide() {
    engine::CanvasGroup* group = _canvasGroup.get();
    engine::Ref<engine::Transform> container = _parentContent.get();
    auto deactivateItems = [container] {
        if (!container) return;
        for (engine::Transform* child : container->children()) child->gameObject()->SetActive(false);
    };
    if (!group) {
        deactivateItems();
        return;
    }
    group->blocksRaycasts = false;
    engine::KillTweens(group);
    engine::DOFade(group, 0.0f, kFadeSeconds)->OnComplete(deactivateItems);
}

bool MiniContent::IsOpen() const {
    return isActiveAndEnabled() && _canvasGroup && _canvasGroup->blocksRaycasts;
}
