#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/callbacks.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

// A floating message at the bottom of the screen that stays for some seconds, optionally with
// one action ("Undo"). A new message replaces the one shown. The toast's own object stays
// active (it is found through it); `_panel` is what shows and hides.
class Toast : public engine::Behaviour {
    REFLECT_DERIVED(Toast, engine::Behaviour, _panel, _label, _action, _actionLabel)
  public:
    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Button> _action;
    engine::Ref<engine::Text> _actionLabel;

    // The toast of the loaded scenes, or null.
    static Toast* Current();

    // Shows `message` for `seconds` of real time (0: until replaced or hidden).
    void Show(const std::string& message, float seconds, const std::string& actionName = {},
              engine::Action action = {});
    void Hide();
    const std::string& message() const { return message_; }
    bool shown() const { return _panel && _panel->activeSelf(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static inline engine::Ref<Toast> current_;
    std::string message_;
    engine::Action action_;
    double hideAt_ = 0;
};

// Shows `message` on the toast when there is one (a warning in the log otherwise, so a
// message is never lost).
void ShowToast(const std::string& message, float seconds = 4.0f);
