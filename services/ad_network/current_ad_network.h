#pragma once

#include <memory>

#include "services/ad_network/ad_network.h"

namespace services {

class HouseAdNetwork;

// The ad network of the current runtime: the one installed there (a test's scripted fake),
// else the house network, created on first use from Ads/AdNetwork.json and Ads/Inventory.json
// and moved on once a frame. When those files cannot be used the error is logged and an
// offline network stands in: it never initialises, so no ad ever loads.
AdNetwork& CurrentAdNetwork();
// Installs `network` for the current runtime; null goes back to the house network.
void InstallAdNetwork(std::shared_ptr<AdNetwork> network);
// The house network of the current runtime (created if needed), or null when another network
// is installed or the house network could not start.
HouseAdNetwork* CurrentHouseAdNetwork();

}  // namespace services
