#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/reflect/callbacks.h"

namespace services {

enum class AdFormat { AppOpen, Interstitial, Rewarded, Banner };

// The network's own name of a format, as it reports it in every ad record.
std::string_view AdFormatLabel(AdFormat format);
// The key of a format in the network's config and inventory files ("app_open", ...).
std::string_view AdFormatKey(AdFormat format);

// What the network reports about one ad: its unit, its format, who served it and what its
// impression paid (US dollars).
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// Handed to the initialised notification.
struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode;
};

enum class BannerPosition { TopCenter, BottomCenter };

// Notifications of one full-screen format. Each names the ad unit first.
struct FullScreenAdEvents {
    engine::Callback<const std::string&, const AdInfo&> onAdLoaded;
    engine::Callback<const std::string&, const AdError&> onAdLoadFailed;
    engine::Callback<const std::string&, const AdInfo&> onAdDisplayed;
    engine::Callback<const std::string&, const AdError&, const AdInfo&> onAdDisplayFailed;
    engine::Callback<const std::string&, const AdInfo&> onAdClicked;
    engine::Callback<const std::string&, const AdInfo&> onAdHidden;
    engine::Callback<const std::string&, const AdInfo&> onAdRevenuePaid;
    // Rewarded ads only: the user watched to the end.
    engine::Callback<const std::string&, const AdReward&, const AdInfo&> onAdReceivedReward;
};

struct BannerAdEvents {
    engine::Callback<const std::string&, const AdInfo&> onAdLoaded;
    engine::Callback<const std::string&, const AdError&> onAdLoadFailed;
    engine::Callback<const std::string&, const AdInfo&> onAdClicked;
    engine::Callback<const std::string&, const AdInfo&> onAdRevenuePaid;
};

// The calls and notifications of an ad-mediation network, as the app's adapter uses them.
// Notifications arrive on the main thread, never inside the call that caused them.
// Subscriptions are made by adding to the event members and are never removed.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    engine::Callback<const SdkConfiguration&> onSdkInitialized;
    FullScreenAdEvents appOpen;
    FullScreenAdEvents interstitial;
    FullScreenAdEvents rewarded;
    BannerAdEvents banner;

    // The key must be set before initialising.
    virtual void SetSdkKey(const std::string& key) = 0;
    // Returns at once; onSdkInitialized reports the outcome later.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // Full-screen formats.
    virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement = "",
                        const std::string& customData = "") = 0;

    // The banner: created hidden, then shown and hidden on request.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // The notifications of a full-screen format.
    FullScreenAdEvents& EventsOf(AdFormat format);
};

}  // namespace services
