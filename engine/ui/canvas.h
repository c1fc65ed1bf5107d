#pragma once

#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/named_enum.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The root of a UI tree drawn over the screen. A root canvas covers the whole screen; its
// children are laid out in canvas units that the CanvasScaler maps to pixels. Canvases are
// drawn in order of sortingOrder (then in the order they appear); a nested canvas with
// overrideSorting is drawn in that order too, above or below its parent canvas.
class Canvas : public Behaviour {
    REFLECT_DERIVED(Canvas, Behaviour, sortingOrder, overrideSorting)
  public:
    int sortingOrder = 0;
    bool overrideSorting = false;

    // No enabled canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Screen pixels per canvas unit (from the CanvasScaler of the root canvas).
    float scaleFactor() const;
    // Whether this canvas sorts on its own (a root canvas, or a nested one overriding).
    bool sortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
    // The geometry of a root canvas: the whole screen, size in canvas units.
    UiGeometry ScreenGeometry() const;

    // An enabled canvas is laid out and drawn by the runtime's UI system (brought up with it).
    void OnEnable() override;
    void OnDisable() override;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
inline std::span<const std::string_view> EnumNames(ScaleMode) {
    static constexpr std::string_view names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
    return names;
}
template <>
struct FieldTraits<ScaleMode> : NamedEnumTraits<ScaleMode> {};

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
inline std::span<const std::string_view> EnumNames(ScreenMatchMode) {
    static constexpr std::string_view names[] = {"MatchWidthOrHeight", "Expand"};
    return names;
}
template <>
struct FieldTraits<ScreenMatchMode> : NamedEnumTraits<ScreenMatchMode> {};

// Scales a root canvas to the screen. With ScaleWithScreenSize, one canvas unit is
// 2^lerp(log2(w / refW), log2(h / refH), match) pixels: a 1080 x 1920 reference shown at
// 540 x 960 draws everything at half size. Expand takes the smaller of w / refW and
// h / refH instead, so the canvas is never smaller than the reference on either axis: a
// landscape window gets a wide canvas of full reference height, and layout that fits the
// reference fits every window.
class CanvasScaler : public Behaviour {
    REFLECT_DERIVED(CanvasScaler, Behaviour, uiScaleMode, referenceResolution, screenMatchMode,
                    matchWidthOrHeight, scaleFactor)
  public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  // ConstantPixelSize

    float ScaleFor(float screenWidth, float screenHeight) const;
};

// Multiplies the alpha of everything below it, and gates input below it: not interactable
// turns widgets off, not blocking raycasts lets the pointer pass through. ignoreParentGroups
// makes it start afresh instead of combining with the groups above.
class CanvasGroup : public Behaviour {
    REFLECT_DERIVED(CanvasGroup, Behaviour, alpha, interactable, blocksRaycasts, ignoreParentGroups)
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void DumpState(Json& out) const override;
};

// Whether widgets below `object` may be used: every enabled canvas group above it, up to one
// that ignores its parents, is interactable.
bool GroupsAllowInteraction(const GameObject* object);

}  // namespace engine
