// AdMgr hands each paid impression to the scene object that takes impressions (the analytics
// hub in the app); the ads know only the IAdRevenueSink they declare.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_revenue_info.h"
#include "support/ads_test_support.h"

namespace {

using ads_test::AdFormat;

class RecordingSink : public engine::Behaviour, public IAdRevenueSink {
    REFLECT_DERIVED(RecordingSink, engine::Behaviour)
  public:
    std::vector<AdRevenueInfo> received;
    void OnAdRevenue(const AdRevenueInfo& adInfo) override { received.push_back(adInfo); }
};

class AdRevenueSinkTest : public ads_test::AdsTest {
  protected:
    // The adapter hears the network's notifications once it has started (the full-screen
    // formats 3 seconds later).
    void StartAds() {
        mgr->OnInit();
        network->Initialized();
        At(3.0);
    }
    int NotReportedWarnings() const {
        int count = 0;
        for (const auto& line : warnings_)
            count += line.find("the impression is not reported") != std::string::npos;
        return count;
    }
};

TEST_F(AdRevenueSinkTest, EveryImpressionReachesTheSinkInTheScene) {
    auto* sink = engine::GameObject::Create("Hub")->AddComponent<RecordingSink>();
    StartAds();
    network->RevenuePaid(AdFormat::Interstitial, 0.009);
    network->RevenuePaid(AdFormat::Banner, 0.0006);
    ASSERT_EQ(sink->received.size(), 2u);
    EXPECT_EQ(sink->received[0].unitId, ads_test::kInterUnit);
    EXPECT_DOUBLE_EQ(sink->received[1].revenue, 0.0006);
    EXPECT_EQ(NotReportedWarnings(), 0);
}

TEST_F(AdRevenueSinkTest, WithoutASinkEachImpressionIsAWarning) {
    StartAds();
    network->RevenuePaid(AdFormat::Interstitial, 0.009);
    network->RevenuePaid(AdFormat::Rewarded, 0.014);
    EXPECT_EQ(NotReportedWarnings(), 2);
}

}  // namespace
