/*
 * Runs one full-screen ad from its set-up to its closing. Setup stores the request and listener
 * and fills in the controls; after that Update adds up unscaled time, and Refresh derives the
 * countdown, the close button, the progress bar and the reward from that one sum. The listener
 * hears of clicks, of the reward at most once, and of the closing once, whether the button or the
 * object's destruction brought it about.
 */
#include "services/ad_network/full_screen_ad.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/core/frame_schedule.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/host/screen.h"

namespace services {

void FitToSafeArea(engine::RectTransform& rect) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    if (w <= 0 || h <= 0) return;
    const engine::Rect safe = engine::Screen::safeArea();  // origin bottom left, as anchors are
    // With a screen 2000 pixels high and a safe area from y 100, 1800 high, the anchors run from
    // 0.05 to 0.95; zero offsets then put the edges right on them.
    rect.anchorMin = {safe.x / w, safe.y / h};
    rect.anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
}

void FullScreenAd::Setup(const FullScreenAdRequest& request, FullScreenAdListener listener) {
    request_ = request;
    listener_ = std::move(listener);
    elapsed_ = 0;
    format = std::string(AdFormatLabel(request.format));
    if (_imgCreative && !request.ad.fullScreenCreative.empty()) {
        try {
            _imgCreative->sprite = engine::Resources::Load<engine::Sprite>(request.ad.fullScreenCreative);
        } catch (const std::exception& e) {
            engine::LogWarning(std::string("ad network: ") + e.what());
        }
        if (!_imgCreative->sprite) {
            engine::LogWarning("ad network: creative '" + request.ad.fullScreenCreative + "' of house ad '" +
                               request.ad.id + "' is missing; its headline stands alone");
        }
    }
    if (_txtHeadline) _txtHeadline->text = request.ad.headline;
    if (_txtNetwork) _txtNetwork->text = "Ad \xC2\xB7 " + request.ad.networkName;
    if (_goProgress) _goProgress->SetActive(request.format == AdFormat::Rewarded);
    if (_btnClose) {
        // Listeners are added and none removed, so Setup is meant to run once per instance.
        _btnClose->onClick.AddListener([this] { OnClickClose(); });
    }
    if (_btnCreative) {
        _btnCreative->onClick.AddListener([this] {
            if (listener_.onClicked) listener_.onClicked();
        });
    }
    // Shows the right countdown before the first Update has run.
    Refresh();
}

void FullScreenAd::Update() {
    if (closed_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    Refresh();
    // The countdown and the reward's progress move every frame until both are done.
    const bool rewarding = request_.format == AdFormat::Rewarded && !rewardEarned;
    if (!closable || rewarding) engine::FrameRequest::Next();
}

void FullScreenAd::Refresh() {
    if (_rectSafeArea) FitToSafeArea(*_rectSafeArea);
    const double countdown = request_.countdownSeconds;
    closable = elapsed_ >= countdown;
    // Rounded up, so the number reaches 0 only when the button works: with a countdown of 5, 4.2
    // seconds elapsed still show 1.
    secondsLeft = closable ? 0 : static_cast<int>(std::ceil(countdown - elapsed_));
    if (_btnClose) _btnClose->interactable = closable;
    if (_txtCountdown) _txtCountdown->text = closable ? "\xE2\x9C\x95" : std::to_string(secondsLeft);

    if (request_.format != AdFormat::Rewarded) return;
    // The floor keeps the division below from dividing by zero. The watch time is separate from
    // the countdown, so a rewarded ad closed after the countdown but before this time pays
    // nothing.
    const double watch = std::max(request_.rewardedWatchSeconds, 0.001);
    watchedSeconds = static_cast<float>(std::min(elapsed_, watch));
    if (_imgProgress) {
        // The bar grows from the left: its right edge sits at the watched fraction.
        if (engine::RectTransform* bar = _imgProgress->rectTransform())
            bar->anchorMax.x = static_cast<float>(watchedSeconds / watch);
    }
    if (!rewardEarned && elapsed_ >= watch) {
        // Set before the call, so later refreshes cannot pay again.
        rewardEarned = true;
        if (listener_.onRewardEarned) listener_.onRewardEarned();
    }
    if (_txtReward) {
        const int left = static_cast<int>(std::ceil(watch - watchedSeconds));
        _txtReward->text = rewardEarned ? "Reward earned!" : "Reward in " + std::to_string(left) + " s";
    }
}

void FullScreenAd::OnClickClose() {
    if (!closable || closed_) return;
    // Reports the closing first; closed_ then keeps OnDestroy from reporting it a second time.
    Close();
    engine::Destroy(gameObject());
}

void FullScreenAd::Close() {
    closed_ = true;
    if (listener_.onClosed) listener_.onClosed();
}

void FullScreenAd::OnDestroy() {
    // Taken away by anything but its close button (the runtime shutting down): the network
    // still learns that the ad is gone, so it is never stuck showing.
    if (!closed_) Close();
}

}  // namespace services
