/*
 * Makes the advertising components and the configuration asset known to the type registry; scenes
 * and assets that name these types need this call before they load.
 */
#include "ads/ads_types.h"

#include "ads/ad_config.h"
#include "ads/ad_mgr.h"
#include "ads/remote_controller.h"
#include "engine/assets/type_registry.h"
#include "services/ad_network/banner_ad.h"
#include "services/ad_network/full_screen_ad.h"

void RegisterAdsTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.AddComponent<AdMgr>();
    registry.AddComponent<RemoteController>();
    registry.AddAsset<AdConfig>();
    registry.AddComponent<services::FullScreenAd>();
    registry.AddComponent<services::BannerAd>();
}
