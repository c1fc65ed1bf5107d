/*
 * Fills in and lays out the banner strip at the bottom of the screen. Show takes over the
 * request's ad, colour and click callback, loads the picture and places the strip. Update places
 * it again each time it runs, so a rotated or resized screen is followed without a new Show. Awake
 * wires the button once, to whatever callback the latest Show stored.
 */
#include "services/ad_network/banner_ad.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/host/screen.h"
#include "engine/ui/canvas.h"

namespace services {

float BannerAd::StripHeight(float width, bool adaptiveSize) {
    constexpr float u = kCanvasUnitsPerBannerUnit;
    if (!adaptiveSize) return 50 * u;
    // Figured over at most a phone's width (360 banner units): a wide desktop window gets a
    // phone's banner, which the screens leave room for, not a strip as tall as a tablet's.
    const float phoneWidth = std::min(width, kPhoneWidthUnits * u);
    // In canvas units, a strip 1440 wide is figured as 1080, giving 1080 * 50 / 320 = 168.75; one
    // 720 wide gives 112.5, raised to the floor of 150.
    return std::clamp(phoneWidth * 50.0f / 320.0f, 50 * u, 90 * u);
}

void BannerAd::Awake() {
    if (_btnBanner) {
        _btnBanner->onClick.AddListener([this] {
            if (onClicked_) onClicked_();
        });
    }
}

void BannerAd::Show(const BannerRequest& request) {
    creative = request.ad.id;
    adaptive = request.adaptive;
    onClicked_ = request.onClicked;
    if (_imgBackground) _imgBackground->color = request.background;
    if (_imgCreative) {
        // Cleared first, so a failed load leaves no sprite and is reported below, instead of the
        // last ad's picture staying up with the new ad's click.
        _imgCreative->sprite = nullptr;
        try {
            _imgCreative->sprite = engine::Resources::Load<engine::Sprite>(request.ad.bannerCreative);
        } catch (const std::exception& e) {
            engine::LogWarning(std::string("ad network: ") + e.what());
        }
        if (!_imgCreative->sprite) {
            engine::LogWarning("ad network: banner creative '" + request.ad.bannerCreative +
                               "' of house ad '" + request.ad.id + "' is missing");
        }
    }
    Place();
}

void BannerAd::Update() {
    Place();
}

void BannerAd::Place() {
    if (!_rectStrip) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (w <= 0 || h <= 0) return;
    const engine::Rect safe = engine::Screen::safeArea();  // origin bottom left
    engine::RectTransform& strip = *_rectStrip;
    strip.anchorMin = {safe.x / w, safe.y / h};
    strip.anchorMax = {(safe.x + safe.width) / w, safe.y / h};
    strip.pivot = {0.5f, 0.0f};
    strip.anchoredPosition = {0, 0};
    float scale = 1;
    if (auto* canvas = gameObject()->GetComponent<engine::Canvas>()) scale = canvas->scaleFactor();
    const float widthUnits = scale > 0 ? safe.width / scale : safe.width;
    // Both anchors share one y, so this y is the full height, while an x of 0 keeps the anchors'
    // width.
    strip.sizeDelta = {0, StripHeight(widthUnits, adaptive)};
}

}  // namespace services
