#pragma once

#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

// An on/off switch: a tap flips isOn; `graphic` (the check mark) shows while on.
// onValueChanged runs only when the value actually changes. Within a group, turning one on
// turns the others off, and the last one cannot be turned off unless the group allows it.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    REFLECT_DERIVED(Toggle, Selectable, isOn, graphic, group, onValueChanged)
  public:
    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override {
        PointerEventData data;
        OnPointerClick(data);
    }

  private:
    void Set(bool value, bool notify);
    void ShowGraphic();
    Ref<ToggleGroup> registeredGroup_;
};

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Behaviour {
    REFLECT_DERIVED(ToggleGroup, Behaviour, allowSwitchOff)
  public:
    bool allowSwitchOff = false;

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // Turns the others off after `toggle` turned on.
    void NotifyToggleOn(Toggle* toggle, bool notify);
    bool AnyTogglesOn() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }

  private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
