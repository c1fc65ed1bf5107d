#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "services/ad_network/ad_network.h"

namespace services {

// A config or inventory file that cannot be used; the message names the file and the field.
class AdNetworkConfigError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One house ad: a friendly campaign for another app, with what an impression of it pays in
// each format it serves (eCPM, US dollars per thousand impressions).
struct HouseAd {
    std::string id;
    std::string networkName;
    std::string headline;
    std::string fullScreenCreative;  // sprite resource path
    std::string bannerCreative;      // sprite resource path
    std::map<AdFormat, double> ecpm;

    bool Serves(AdFormat format) const { return ecpm.count(format) != 0; }
    // Revenue of one impression in US dollars.
    double RevenueOf(AdFormat format) const { return ecpm.at(format) / 1000.0; }
};

struct AdInventory {
    std::vector<HouseAd> ads;
    std::vector<const HouseAd*> Serving(AdFormat format) const;
};

// How the house network behaves, and the key and ad units it accepts.
struct AdNetworkConfig {
    static constexpr int kMaxCountdownSeconds = 5;

    std::string sdkKey;
    std::map<AdFormat, std::string> adUnits;
    double fillRate = 1.0;        // chance that a load fills, 0..1
    double loadLatencyMin = 0.5;  // seconds from a load request to its outcome
    double loadLatencyMax = 1.5;
    double initLatency = 0.25;         // seconds from initialising to the initialised notification
    int countdownSeconds = 5;          // before a full-screen ad can be closed, 0..5
    double rewardedWatchSeconds = 6;   // a rewarded ad pays its reward when watched this long
    double bannerRefreshSeconds = 30;  // a visible banner shows a new creative this often

    // The format whose unit is `adUnitId`, if the unit belongs to `format`.
    bool Accepts(AdFormat format, const std::string& adUnitId) const;
};

// Parse and check the files; `where` names the file in errors.
AdNetworkConfig ParseAdNetworkConfig(const engine::Json& json, const std::string& where);
AdInventory ParseAdInventory(const engine::Json& json, const std::string& where);

// The house network's files under the assets folder.
inline constexpr const char* kAdNetworkConfigPath = "Ads/AdNetwork";
inline constexpr const char* kAdInventoryPath = "Ads/Inventory";

}  // namespace services
