#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
inline std::span<const std::string_view> EnumNames(SliderDirection) {
    static constexpr std::string_view names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    return names;
}
template <>
struct FieldTraits<SliderDirection> : NamedEnumTraits<SliderDirection> {};

// A value from minValue to maxValue set by the pointer: pressing jumps to the pointer, and
// dragging follows it (pressing on the handle keeps the offset to its centre). The pointer is
// mapped over the handle's parent rect (the slide area), else the fill's parent, else the
// slider itself. The fill rect's anchors and the handle's anchors follow the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    REFLECT_DERIVED(Slider, Selectable, fillRect, handleRect, direction, minValue, maxValue, wholeNumbers,
                    value, onValueChanged)
  public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    UiEvent<float> onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void DumpState(Json& out) const override;

  private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    const RectTransform* SlideArea() const;
    bool vertical() const {
        return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }

    float grabOffset_ = 0;  // pointer offset from the handle centre, along the slide, in pixels
};

}  // namespace engine
