#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "services/ad_network/ad_presenter.h"

namespace services {

// The banner strip of the house network: on its own canvas above the app, at the bottom of
// the screen inside the safe area, as wide as the safe area. An adaptive banner is as tall as
// a 320 x 50 banner scaled to that width (within 50 to 90 of its units, and no taller than at
// a phone's width of 360); a fixed one is 50.
class BannerAd : public engine::Behaviour {
    REFLECT_DERIVED(BannerAd, engine::Behaviour, _rectStrip, _imgBackground, _imgCreative, _btnBanner,
                    creative, adaptive)
  public:
    // Units of a banner: a 320-wide banner is 50 tall; one unit is this many canvas units.
    static constexpr float kCanvasUnitsPerBannerUnit = 3.0f;
    // The widest strip an adaptive banner's height is figured for, in banner units.
    static constexpr float kPhoneWidthUnits = 360.0f;

    engine::Ref<engine::RectTransform> _rectStrip;
    engine::Ref<engine::Image> _imgBackground;
    engine::Ref<engine::Image> _imgCreative;
    engine::Ref<engine::Button> _btnBanner;

    // State, for the driver's print and dump.
    std::string creative;  // the house ad shown
    bool adaptive = false;

    void Show(const BannerRequest& request);
    void Awake() override;
    void Update() override;

    // The strip's height in canvas units for a strip `width` canvas units wide.
    static float StripHeight(float width, bool adaptive);

  private:
    void Place();
    std::function<void()> onClicked_;
};

}  // namespace services
