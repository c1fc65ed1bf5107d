/*
 * Turns pointer positions into a clamped value and shows that value through the anchors of the
 * fill and handle rects. Pointer input becomes a fraction of the slide area, then a value, and
 * passes through Set, which updates the visuals before it notifies. Update refreshes the anchors
 * again from the value field.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The limits may be given in either order, while std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // An unchanged value still refreshes the anchors but does not notify.
    if (v == value) {
        UpdateVisuals();
        return;
    }
    value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
    // Avoids dividing by an empty range. Descending ranges work: from 10 to 0, value 2.5 gives
    // -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly, so enabling the slider does not notify listeners.
    value = Clamp(value);
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    UpdateVisuals();  // picks up values written straight into the field
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = vertical() ? 1 : 0;
    auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        Vector2 min = fill->anchorMin, max = fill->anchorMax;
        if (reversed()) {
            // A reversed fill grows from the far end: t = 0.25 spans anchors 0.75 to 1. Anchors
            // across the slide keep their values.
            setAxis(min, 1 - t);
            setAxis(max, 1);
        } else {
            setAxis(min, 0);
            setAxis(max, t);
        }
        fill->anchorMin = min;
        fill->anchorMax = max;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed() ? 1 - t : t;
        Vector2 min = handle->anchorMin, max = handle->anchorMax;
        setAxis(min, at);
        setAxis(max, at);
        handle->anchorMin = min;
        handle->anchorMax = max;
    }
}

const RectTransform* Slider::SlideArea() const {
    if (const RectTransform* handle = handleRect.get()) {
        if (auto* area = dynamic_cast<const RectTransform*>(handle->parent())) return area;
    }
    if (const RectTransform* fill = fillRect.get()) {
        if (auto* area = dynamic_cast<const RectTransform*>(fill->parent())) return area;
    }
    return dynamic_cast<const RectTransform*>(transform());
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    // Reset on each accepted press, so a press outside the handle brings its centre to the
    // pointer.
    grabOffset_ = 0;
    if (const RectTransform* handle = handleRect.get()) {
        const Rect r = handle->screenRect();
        if (r.Contains(data.position)) {
            // Example: pressing at x 126 on a handle centred at 120 stores 6, and dragging to 156
            // then aims the centre at 150.
            grabOffset_ =
                vertical() ? data.position.y - (r.y + r.height / 2) : data.position.x - (r.x + r.width / 2);
            return;  // pressing the handle keeps the value until it moves
        }
    }
    UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable()) return;
    UpdateDrag(data);
}

void Slider::UpdateDrag(const PointerEventData& data) {
    const RectTransform* area = SlideArea();
    if (!area) return;
    const Rect r = area->screenRect();
    float t = 0;
    if (vertical()) {
        // An area without extent cannot be mapped, so the value stays as it is.
        if (r.height <= 0) return;
        // Screen y grows downwards; a bottom-to-top slider grows upwards.
        t = 1 - (data.position.y - grabOffset_ - r.y) / r.height;
    } else {
        if (r.width <= 0) return;
        t = (data.position.x - grabOffset_ - r.x) / r.width;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    // Example: an area from x 100, 200 wide, with the pointer at 150 gives t = 0.25, which a
    // right-to-left slider reads as 0.75.
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::DumpState(Json& out) const {
    out["value"] = value;
    out["minValue"] = minValue;
    out["maxValue"] = maxValue;
    out["interactable"] = interactable;
}

}  // namespace engine
