#include "library/toast.h"

#include "engine/core/frame_schedule.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

Toast* Toast::Current() {
    return current_.get();
}

void Toast::Awake() {
    current_ = this;
}

void Toast::OnDestroy() {
    if (current_.get() == this) current_ = nullptr;
}

void Toast::Start() {
    engine::Ref<Toast> self = this;
    if (_action) {
        _action->onClick.AddListener([self] {
            if (!self) return;
            engine::Action action = self->action_;
            self->Hide();
            action.Invoke();
        });
    }
}

void Toast::Show(const std::string& message, float seconds, const std::string& actionName,
                 engine::Action action) {
    message_ = message;
    action_ = std::move(action);
    hideAt_ = seconds > 0 ? engine::Time::unscaledTime() + seconds : 0;
    if (_label) _label->text = message;
    if (_action) _action->gameObject()->SetActive(!actionName.empty());
    if (_actionLabel) _actionLabel->text = actionName;
    if (_panel) _panel->SetActive(true);
}

void Toast::Hide() {
    message_.clear();
    action_ = {};
    if (_panel) _panel->SetActive(false);
}

void Toast::Update() {
    if (hideAt_ > 0 && engine::Time::unscaledTime() >= hideAt_)
        Hide();
    else if (hideAt_ > 0)
        engine::FrameRequest::At(hideAt_);
}

void ShowToast(const std::string& message, float seconds) {
    if (Toast* toast = Toast::Current()) {
        toast->Show(message, seconds);
    } else {
        engine::LogWarning("no floating message to show: " + message);
    }
}
