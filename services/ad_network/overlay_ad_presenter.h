#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "services/ad_network/ad_presenter.h"

namespace engine {
class GameObject;
}

namespace services {

class BannerAd;
class FullScreenAd;

// Draws the house network's ads as overlays above the app: each full-screen ad is an
// instance of the template Ads/FullScreenAd (its own top-most canvas carrying FullScreenAd),
// the banner one instance of Ads/BannerAd kept for the whole run. Both survive scene loads.
class OverlayAdPresenter final : public AdPresenter {
  public:
    static constexpr const char* kFullScreenTemplate = "Ads/FullScreenAd";
    static constexpr const char* kBannerTemplate = "Ads/BannerAd";

    bool ShowFullScreen(const FullScreenAdRequest& request, FullScreenAdListener listener) override;
    void ShowBanner(const BannerRequest& request) override;
    void HideBanner() override;

    FullScreenAd* current() const { return current_.get(); }
    BannerAd* banner() const { return banner_.get(); }

  private:
    engine::Ref<FullScreenAd> current_;
    engine::Ref<BannerAd> banner_;
};

std::unique_ptr<AdPresenter> MakeOverlayAdPresenter();

}  // namespace services
