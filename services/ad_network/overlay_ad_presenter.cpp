/*
 * Puts ads on screen by instantiating overlay templates and passing the request to the component
 * on their root object. A full-screen ad gets a new instance for each show, while the banner is
 * created on first use and then only switched on and off. A template that cannot be used is
 * logged; the full-screen path also returns false, so the network can report a display failure.
 */
#include "services/ad_network/overlay_ad_presenter.h"

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "services/ad_network/banner_ad.h"
#include "services/ad_network/full_screen_ad.h"

namespace services {

namespace {
// An overlay object from its template, kept across scene loads; null (logged) when the
// template or its component is missing.
template <class T>
T* InstantiateOverlay(const char* path) {
    std::shared_ptr<engine::Template> original;
    try {
        original = engine::Resources::Load<engine::Template>(path);
    } catch (const std::exception& e) {
        engine::LogError(std::string("ad network: ") + e.what());
        return nullptr;
    }
    // Loading can fail by exception or by returning null; both end as a logged null result.
    if (!original) {
        engine::LogError(std::string("ad network: the overlay template ") + path + " is missing");
        return nullptr;
    }
    engine::GameObject* root = engine::Instantiate(*original);
    T* component = root->GetComponent<T>();
    if (!component) {
        engine::LogError(std::string("ad network: the overlay template ") + path + " has no " +
                         T::Reflection().name);
        // The object already exists by now, so it is destroyed rather than left in the scene
        // without its component.
        engine::Destroy(root);
        return nullptr;
    }
    engine::DontDestroyOnLoad(root);
    return component;
}
}  // namespace

bool OverlayAdPresenter::ShowFullScreen(const FullScreenAdRequest& request, FullScreenAdListener listener) {
    // An ad that has closed but whose object still exists does not block the next one.
    if (current_ && !current_->closed()) return false;  // one full-screen ad at a time
    FullScreenAd* ad = InstantiateOverlay<FullScreenAd>(kFullScreenTemplate);
    if (!ad) return false;
    ad->Setup(request, std::move(listener));
    current_ = ad;
    return true;
}

void OverlayAdPresenter::ShowBanner(const BannerRequest& request) {
    if (!banner_) {
        BannerAd* banner = InstantiateOverlay<BannerAd>(kBannerTemplate);
        // banner_ stays empty after a failure, so the next call tries the template again.
        if (!banner) return;
        banner_ = banner;
    }
    // Undoes an earlier HideBanner, which deactivates the instance instead of destroying it.
    banner_->gameObject()->SetActive(true);
    banner_->Show(request);
}

void OverlayAdPresenter::HideBanner() {
    if (banner_) banner_->gameObject()->SetActive(false);
}

std::unique_ptr<AdPresenter> MakeOverlayAdPresenter() {
    return std::make_unique<OverlayAdPresenter>();
}

}  // namespace services
