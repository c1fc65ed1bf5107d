#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"

// Keeps its panel inside the screen's safe area vertically: the bottom edge above the bottom
// strip, the top edge below the top strip (notches, gesture bars). Horizontal insets are left.
class MySafeArea : public engine::Behaviour {
    REFLECT_DERIVED(MySafeArea, engine::Behaviour, bottomUnits, topUnits)
  public:
    engine::Ref<engine::CanvasScaler> canvasScaler;
    float bottomUnits = 0;  // bottom inset in reference units, last computed
    float topUnits = 0;     // top inset in reference units, last computed

    // Recomputes the insets from the safe area and the canvas scaler's reference height, and
    // applies them to this object's rect transform.
    void ApplyVerticalSafeArea();

    void Start() override;
};

// Shows the banner on tall screens (height / width above 1.7).
class ScreenRatioShowBanner : public engine::Behaviour {
    REFLECT_DERIVED(ScreenRatioShowBanner, engine::Behaviour)
  public:
    static constexpr double kTallRatio = 1.7;
    static bool IsTall(int width, int height);

    void Start() override;
};

// Picks the main camera's orthographic size by the screen's height-to-width ratio, taken as
// a real number: above ratioNormal the tall size, at or below ratioTablet the tablet size,
// in between unchanged.
// Spelling kept on purpose: see src/NAMES.md.
class CameraScaleOthor : public engine::Behaviour {
    REFLECT_DERIVED(CameraScaleOthor, engine::Behaviour, _tabletSize, _tallSize, ratioNormal, ratioTablet)
  public:
    float _tabletSize = 7.2f;
    float _tallSize = 10.8f;
    float ratioNormal = 1.8f;
    float ratioTablet = 1.5f;

    void Start() override;
};
