#pragma once

#include <string>

// What the ad network reports with each paid impression. Passed by reference from the
// adapter to the analytics sinks and read during the call.
struct AdRevenueInfo {
    std::string unitId;       // ad-unit identifier of the impression
    std::string format;       // the network's name of the ad format
    std::string networkName;  // the network that served the impression
    std::string placement;    // placement name (the app never sets one)
    double revenue = 0;       // US dollars
};

// Where AdMgr reports each paid impression: the analytics hub implements it, and AdMgr finds it
// in the loaded scenes. Declared here so that the ads need not know analytics.
class IAdRevenueSink {
  public:
    virtual ~IAdRevenueSink() = default;
    virtual void OnAdRevenue(const AdRevenueInfo& adInfo) = 0;
};
