// The analytics hub: which sinks it makes, their order, and a failing sink.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ads_test_support.h"
#include "analytics/analytics_mgr.h"
#include "analytics/firebase_analytics_mgr.h"
#include "analytics/plinth_analytics_mgr.h"

namespace {

using Type = AnalyticsMgr::AnalyticType;

// Both sinks are tested through fakes that write to one shared log, so a single comparison shows
// what was sent and in which order across the sinks.
class AnalyticsHubTest : public test_support::RuntimeTest {
  protected:
    // IsInitFirebaseComplete is static and would carry over from an earlier test, so it is reset
    // here. The fakes already exist at this point, because member initializers run before the
    // constructor body.
    AnalyticsHubTest() {
        RegisterAnalyticsTypes();
        FireBaseAnalyticsMgr::IsInitFirebaseComplete = false;
        analytics->sharedLog = &log;
        attribution->sharedLog = &log;
        services::InstallAnalyticsService(analytics);
        services::InstallAttributionService(attribution);
    }
    // The type list has to be set before the first frame, because the hub makes its sinks in that
    // frame and has none until then. On return the frame has run and the sinks are in place.
    AnalyticsMgr* Hub(std::vector<Type> types) {
        auto* hub = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsMgr>();
        hub->_typeAnalytics = std::move(types);
        Frame();
        return hub;
    }
    // The fields are positional: ad unit, format, network, an empty fourth field, then revenue.
    static AdRevenueInfo Impression(double revenue = 0.009) {
        return AdRevenueInfo{"8b2e4d6f0a1c3579", "INTER", "Pondside Media", "", revenue};
    }

    // The fakes hold a raw pointer to this vector, so it must stay in place while they can still
    // be called.
    std::vector<std::string> log;
    std::shared_ptr<ads_test::FakeAnalyticsService> analytics =
        std::make_shared<ads_test::FakeAnalyticsService>();
    std::shared_ptr<ads_test::FakeAttributionService> attribution =
        std::make_shared<ads_test::FakeAttributionService>();
};

TEST_F(AnalyticsHubTest, HasNoSinksBeforeItsFirstFrame) {
    auto* hub = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsMgr>();
    hub->_typeAnalytics = {Type::Firebase, Type::Adjust};
    // No frame has run yet, so the impression finds no sink and the call must simply do nothing.
    hub->OnAdRevenue(Impression());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(hub->sinkCount(), 0u);
}

// The name becomes the suffix of the generated test name, so it must be unique and made of letters
// and digits.
struct OrderCase {
    const char* name;
    std::vector<Type> types;
    std::vector<std::string> log;
};
// gtest finds this by argument-dependent lookup and prints the case name on failure in place of
// the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class AnalyticsHubOrderTest : public AnalyticsHubTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(AnalyticsHubOrderTest, EveryImpressionReachesTheListedSinksInOrder) {
    auto* hub = Hub(GetParam().types);
    hub->OnAdRevenue(Impression());
    EXPECT_EQ(log, GetParam().log);
}

// An empty expected log means that neither fake was reached. In the duplicate case a second Adjust
// sink would add a second "attribution applovin_max_sdk" line, so one line proves one sink. The
// value 42 stands before Adjust to show that skipping it does not end the walk through the list.
INSTANTIATE_TEST_SUITE_P(
    Lists, AnalyticsHubOrderTest,
    testing::Values(OrderCase{"FirebaseThenAdjust",
                              {Type::Firebase, Type::Adjust},
                              {"analytics ad_impression", "attribution applovin_max_sdk"}},
                    OrderCase{"AdjustThenFirebase",
                              {Type::Adjust, Type::Firebase},
                              {"attribution applovin_max_sdk", "analytics ad_impression"}},
                    OrderCase{"NoneMakesNoSink", {Type::None}, {}},
                    OrderCase{"PlinthAcceptsAndSendsNothing", {Type::Plinth}, {}},
                    OrderCase{"UnknownTypeIsSkipped",
                              {static_cast<Type>(42), Type::Adjust},
                              {"attribution applovin_max_sdk"}},
                    OrderCase{"ATypeListedTwiceMakesOneSink",
                              {Type::Adjust, Type::Adjust},
                              {"attribution applovin_max_sdk"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsHubTest, AFailingSinkDoesNotCostTheOthersTheImpression) {
    auto* hub = Hub({Type::Adjust, Type::Firebase});
    // The failing sink is first in the list, so its exception comes before Firebase has had its
    // turn. With the order reversed, the test could not tell whether the hub carries on.
    attribution->throwOnTrack = true;
    hub->OnAdRevenue(Impression(0.01));
    EXPECT_EQ(log, (std::vector<std::string>{"analytics ad_impression"}));
    attribution->throwOnTrack = false;
    hub->OnAdRevenue(Impression(0.02));
    // The log is not cleared between the calls: the first line is from the 0.01 impression, the
    // other two from 0.02. Adjust appearing again shows that a failure does not remove a sink from
    // the hub.
    EXPECT_EQ(log, (std::vector<std::string>{"analytics ad_impression", "attribution applovin_max_sdk",
                                             "analytics ad_impression"}));
}

TEST_F(AnalyticsHubTest, StartsEachSinkOnceOnItsFirstFrame) {
    Hub({Type::Firebase});
    EXPECT_TRUE(analytics->checkRequested());
    EXPECT_EQ(warnings_.size(), 0u);
}

TEST_F(AnalyticsHubTest, TrackingEventsGoToTheSinkOfTheirTypeOnly) {
    auto* hub = Hub({Type::Adjust, Type::Firebase});
    hub->OnTrackingEvent(Type::Firebase, "tapped", {"button", "horn"});
    hub->OnTrackingEvent(Type::Plinth, "tapped", {"button", "horn"});  // no such sink
    hub->OnTrackingEvent(Type::Adjust, "tapped", {"button", "horn"});  // the attribution sink ignores it
    // Three calls, one line: only the Firebase call leaves a trace in the shared log.
    EXPECT_EQ(log, (std::vector<std::string>{"analytics tapped"}));
}

TEST_F(AnalyticsHubTest, AttributionRecordsTheImpressionAsAdRevenue) {
    auto* hub = Hub({Type::Adjust});
    hub->OnAdRevenue(AdRevenueInfo{"unit-1", "BANNER", "Lint & Co", "", 0.05});
    // ASSERT ends the test here when the record is missing, since the next line indexes the
    // vector.
    ASSERT_EQ(attribution->records.size(), 1u);
    const auto& r = attribution->records[0];
    EXPECT_EQ(r.source(), "applovin_max_sdk");
    // Exact comparison of doubles works because the revenue is handed on without arithmetic.
    EXPECT_EQ(r.revenue(), 0.05);
    EXPECT_EQ(r.currency(), "USD");
    EXPECT_EQ(r.adRevenueNetwork(), "Lint & Co");
    EXPECT_EQ(r.adRevenueUnit(), "unit-1");
    EXPECT_EQ(r.adRevenuePlacement(), "");
    EXPECT_FALSE(r.adImpressionsCount());
    EXPECT_TRUE(r.partnerParameters().empty());
}

}  // namespace
