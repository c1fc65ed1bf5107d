/*
 * Fits the layout to the screen's shape: insets a panel by the safe area, shows the banner on tall
 * screens and picks the camera size. The three components are independent, and each reads the
 * screen in Start without watching for later changes.
 */
#include "ui/framework/layout_adapters.h"

#include "ads/ad_mgr.h"
#include "engine/audio/audio_source.h"
#include "engine/core/find.h"
#include "engine/core/log.h"
#include "engine/host/screen.h"
#include "engine/ui/rect_transform.h"

namespace {

void ShowBanner() {
    if (AdMgr* ads = AdMgr::Instance()) ads->OnBannerView(true);
}

}  // namespace

void MySafeArea::Start() {
    canvasScaler = engine::FindObjectOfType<engine::CanvasScaler>();
    ApplyVerticalSafeArea();
}

void MySafeArea::ApplyVerticalSafeArea() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) {
        engine::LogError("MySafeArea on '" + gameObject()->path() + "' needs a RectTransform");
        return;
    }
    if (!canvasScaler) {
        engine::LogError("MySafeArea on '" + gameObject()->path() +
                         "': no CanvasScaler in the loaded scenes");
        return;
    }
    const engine::Rect safe = engine::Screen::safeArea();
    const float screenHeight = static_cast<float>(engine::Screen::height());
    // Guards the divisions below; the insets and offsets keep their earlier values.
    if (screenHeight <= 0) return;
    const float referenceHeight = canvasScaler->referenceResolution.y;
    // On a screen 2400 pixels high with a reference height of 1920, a safe area starting at 60 and
    // 2220 high gives 60 / 2400 * 1920 = 48 at the bottom and 120 / 2400 * 1920 = 96 at the top.
    bottomUnits = safe.y / screenHeight * referenceHeight;
    topUnits = (screenHeight - (safe.y + safe.height)) / screenHeight * referenceHeight;

    engine::Vector2 low = rect->offsetMin();
    engine::Vector2 high = rect->offsetMax();
    low.y = bottomUnits;
    high.y = -topUnits;
    rect->SetOffsetMin(low);
    rect->SetOffsetMax(high);
}

bool ScreenRatioShowBanner::IsTall(int width, int height) {
    // Divided as real numbers: 1920 by 1080 gives about 1.78 and is tall, 1600 by 1000 gives 1.6
    // and is not. Integer division would give 1 for both.
    return width > 0 && static_cast<double>(height) / static_cast<double>(width) > kTallRatio;
}

void ScreenRatioShowBanner::Start() {
    if (IsTall(engine::Screen::width(), engine::Screen::height())) ShowBanner();
}

void CameraScaleOthor::Start() {
    const int width = engine::Screen::width();
    if (width <= 0) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::LogWarning("CameraScaleOthor on '" + gameObject()->path() + "': no main camera");
        return;
    }
    const float ratio = static_cast<float>(engine::Screen::height()) / static_cast<float>(width);
    // With the default limits, 1920 by 1080 matches neither branch and keeps the camera's own
    // size.
    if (ratio > ratioNormal) {
        camera->orthographicSize = _tallSize;
    } else if (ratio <= ratioTablet) {
        camera->orthographicSize = _tabletSize;
    }
}
