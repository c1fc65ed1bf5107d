/*
 * A click or a setter call ends in Set, which may refuse the change, stores the value, refreshes
 * the graphic, lets the group switch its other toggles off, and then runs the listeners. The group
 * calls back into Set on those others, and this ends there because turning off never notifies the
 * group. Membership runs from OnEnable to OnDisable through registeredGroup_, so assigning `group`
 * in between takes effect at the next enable.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.get()) {
        g->Register(this);
        registeredGroup_ = g;
        if (isOn) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = registeredGroup_.get()) g->Unregister(this);
    registeredGroup_ = nullptr;
    Selectable::OnDisable();
}

void Toggle::Update() {
    Selectable::Update();
    // isOn is a public field that can be written without Set, so the graphic is brought back in
    // line here.
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    ToggleGroup* g = registeredGroup_.get();
    if (!value && g && isActiveAndEnabled() && !g->allowSwitchOff) {
        // The group keeps one on: only another toggle turning on switches this one off.
        bool anotherOn = false;
        for (Toggle* t : g->toggles()) anotherOn = anotherOn || (t != this && t->isOn);
        if (!anotherOn) return;
    }
    // Stored before the group is told: the others may switch off only because they find this one
    // already on.
    isOn = value;
    ShowGraphic();
    if (value && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetTransitionAlpha(isOn ? 1.0f : 0.0f);
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase(toggles_, toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // A copy, because listeners run by SetIsOn may enable or disable toggles and so change
    // toggles_.
    const auto others = toggles_;
    for (Toggle* t : others) {
        if (t == toggle || !t->isOn) continue;
        // Allowed even without switch-off: `toggle` is on now.
        if (notify) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn; });
}

}  // namespace engine
