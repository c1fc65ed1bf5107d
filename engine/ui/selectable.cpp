/*
 * Tracks whether a widget is pressed, hovered or focused and turns that state into a tint on its
 * target graphic. The event methods store a flag and call ApplyTransition, which picks the colour
 * afresh from all the state.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && GroupsAllowInteraction(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

// A graphic added after the widget (code adding components one by one) is found here.
void Selectable::Start() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    ApplyTransition();
}

void Selectable::OnEnable() {
    ApplyTransition();
}

// Repeated on each update because the public fields and the canvas groups above can change without
// a call to this class.
void Selectable::Update() {
    ApplyTransition();
}

void Selectable::SetHovered(bool hovered) {
    hovered_ = hovered;
    ApplyTransition();
}

void Selectable::SetFocused(bool focused) {
    focused_ = focused;
    ApplyTransition();
}

// White leaves the graphic's own colour unchanged. focused_ is kept, so a focused widget is
// highlighted again once enabled.
void Selectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetTransitionColor(Color::White());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTransition();
}

// Does not check IsInteractable, so a widget disabled during a press is still released.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition == SelectionTransition::None) {
        g->SetTransitionColor(Color::White());
        return;
    }
    // The first match wins: disabled, pressed, highlighted, normal.
    const Color state = !IsInteractable() ? colors.disabledColor
                        : pressed_        ? colors.pressedColor
                        : isHighlighted() ? colors.highlightedColor
                                          : colors.normalColor;
    const float m = colors.colorMultiplier;
    // Capped at 1 per channel: with a multiplier of 1.5, 0.78 becomes 1 and an alpha of 0.5
    // becomes 0.75.
    g->SetTransitionColor({std::min(state.r * m, 1.0f), std::min(state.g * m, 1.0f),
                           std::min(state.b * m, 1.0f), std::min(state.a * m, 1.0f)});
}

}  // namespace engine
