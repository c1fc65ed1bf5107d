/*
 * Overwrites all five of the caller's strings, even with empty text where the asset has none.
 */
#include "ads/ad_config.h"

void AdConfig::OnChangeAdsConfig(std::string& banner, std::string& inter, std::string& reward,
                                 std::string& appopen, std::string& key) const {
    banner = Android_Banner;
    inter = Android_Inter;
    reward = Android_Reward;
    appopen = Android_AppOpenAds;
    key = MaxSDKKey;
}
