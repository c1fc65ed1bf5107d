#pragma once

#include <string>

#include "engine/assets/asset.h"

// The advertising settings, authored as the data asset "AdConfig": the initial interstitial
// spacing, the ad network's SDK key and the ad-unit ids. The key is a credential: nothing
// writes it to a log, an analytics record or the screen.
class AdConfig : public engine::Asset {
    REFLECT_DERIVED(AdConfig, engine::Asset, IsContainAdmob, AdTimeDelay, MaxSDKKey, AdmobSDKKey_Android,
                    AdmobSDKKey_IOS, Android_Banner, Android_Inter, Android_Reward, Android_AppOpenAds,
                    IOS_Banner, IOS_Inter, IOS_Reward, IOS_AppOpenAds)
  public:
    static constexpr const char* kResourcePath = "AdConfig";

    bool ContainAdmob() const { return IsContainAdmob; }
    int AdDelay() const { return AdTimeDelay; }
    const std::string& SDKKey() const { return MaxSDKKey; }
    const std::string& AdmobKeyAndroid() const { return AdmobSDKKey_Android; }
    const std::string& AdmobKeyIOS() const { return AdmobSDKKey_IOS; }
    const std::string& AndroidBanner() const { return Android_Banner; }
    const std::string& AndroidInter() const { return Android_Inter; }
    const std::string& AndroidReward() const { return Android_Reward; }
    const std::string& AndroidAppOpenAds() const { return Android_AppOpenAds; }
    const std::string& IOSBanner() const { return IOS_Banner; }
    const std::string& IOSInter() const { return IOS_Inter; }
    const std::string& IOSReward() const { return IOS_Reward; }
    const std::string& IOSAppOpenAds() const { return IOS_AppOpenAds; }

    // The four Android ad-unit ids and the SDK key, in one call.
    void OnChangeAdsConfig(std::string& banner, std::string& inter, std::string& reward, std::string& appopen,
                           std::string& key) const;

  private:
    bool IsContainAdmob = false;
    int AdTimeDelay = 0;
    std::string MaxSDKKey;
    std::string AdmobSDKKey_Android;
    std::string AdmobSDKKey_IOS;
    std::string Android_Banner;
    std::string Android_Inter;
    std::string Android_Reward;
    std::string Android_AppOpenAds;
    std::string IOS_Banner;
    std::string IOS_Inter;
    std::string IOS_Reward;
    std::string IOS_AppOpenAds;
};
