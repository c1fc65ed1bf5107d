#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/named_enum.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

// Tints for the states of a widget, multiplied with its target graphic's colour.
struct ColorBlock {
    REFLECT(ColorBlock, normalColor, highlightedColor, pressedColor, disabledColor, colorMultiplier)
    Color normalColor = Color::White();
    Color highlightedColor{0.86f, 0.86f, 0.86f, 1};  // the pointer over it, or keyboard focus
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

enum class SelectionTransition { None, ColorTint };
inline std::span<const std::string_view> EnumNames(SelectionTransition) {
    static constexpr std::string_view names[] = {"None", "ColorTint"};
    return names;
}
template <>
struct FieldTraits<SelectionTransition> : NamedEnumTraits<SelectionTransition> {};

// Base of the widgets the pointer works: interactable (with the canvas groups above it), a
// target graphic (this object's graphic unless set) tinted by the widget's state.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    REFLECT_DERIVED(Selectable, Behaviour, interactable, transition, targetGraphic, colors)
  public:
    bool interactable = true;
    SelectionTransition transition = SelectionTransition::ColorTint;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isHighlighted() const { return hovered_ || focused_; }
    // The event system tells it when the pointer comes over it or leaves, and when it gains or
    // loses the keyboard focus.
    void SetHovered(bool hovered);
    void SetFocused(bool focused);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

  protected:
    // Sets the target graphic's tint for the current state.
    void ApplyTransition();

  private:
    bool pressed_ = false;
    bool hovered_ = false;
    bool focused_ = false;
};

}  // namespace engine
