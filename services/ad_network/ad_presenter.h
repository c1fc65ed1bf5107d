#pragma once

#include <functional>

#include "engine/core/math.h"
#include "services/ad_network/ad_network.h"
#include "services/ad_network/ad_network_config.h"

namespace services {

// One full-screen ad to put on screen.
struct FullScreenAdRequest {
    AdFormat format = AdFormat::Interstitial;
    HouseAd ad;
    int countdownSeconds = 5;         // the close button works after this
    double rewardedWatchSeconds = 0;  // rewarded only: watched this long, the reward is earned
};

// What the screen reports back about a full-screen ad.
struct FullScreenAdListener {
    std::function<void()> onClicked;
    std::function<void()> onRewardEarned;  // rewarded only, at most once
    std::function<void()> onClosed;        // exactly once, after the user closed it
};

struct BannerRequest {
    HouseAd ad;
    engine::Color background{0, 0, 0, 1};
    bool adaptive = false;
    std::function<void()> onClicked;
};

// Puts the house network's ads on screen. The overlay presenter draws them above everything;
// tests use a scripted one.
class AdPresenter {
  public:
    virtual ~AdPresenter() = default;
    // Returns false (and shows nothing) when the ad cannot be shown.
    virtual bool ShowFullScreen(const FullScreenAdRequest& request, FullScreenAdListener listener) = 0;
    // Shows the creative in the banner strip, replacing the one shown.
    virtual void ShowBanner(const BannerRequest& request) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace services
