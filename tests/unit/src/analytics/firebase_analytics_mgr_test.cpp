// The analytics event sink: the impression event, the level events gated by the dependency
// check, free-form events and the builders.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "analytics/firebase_analytics_mgr.h"
#include "app/game_mgr.h"
#include "foundation/game_events.h"
#include "support/ads_test_support.h"

namespace {

using services::AnalyticsParameter;

// "name=value" with doubles marked, so a string "0.0012" and a double 0.0012 differ.
std::vector<std::string> Describe(const std::vector<AnalyticsParameter>& params) {
    std::vector<std::string> out;
    for (const auto& p : params) {
        // A parameter holds a double or a string. With another alternative std::get below would
        // throw, so a new value type shows up as a failing test instead of being described
        // wrongly.
        if (const auto* d = std::get_if<double>(&p.value)) {
            out.push_back(p.name + "=(double)" + engine::Json(*d).dump());
        } else {
            out.push_back(p.name + "=" + std::get<std::string>(p.value));
        }
    }
    return out;
}

// These tests call the sink directly, without the hub. The fake service records events, and the
// static flag stands for the finished dependency check that level events wait for.
class FirebaseSinkTest : public test_support::RuntimeTest {
  protected:
    FirebaseSinkTest() {
        // The flag is static, so a test that called Ready() would otherwise leave the gate open
        // for the next one.
        FireBaseAnalyticsMgr::IsInitFirebaseComplete = false;
        services::InstallAnalyticsService(service);
    }
    // Sets the flag directly, so a test decides the exact moment at which the gate opens.
    void Ready() { FireBaseAnalyticsMgr::IsInitFirebaseComplete = true; }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : service->events) out.push_back(e.name);
        return out;
    }
    template <class P>
    static std::shared_ptr<P> Payload(const char* name) {
        // Works for payload types with a nameGame field. The caller keeps a shared pointer, so it
        // can still change the payload after handing it to the sink.
        auto p = std::make_shared<P>();
        p->nameGame = name;
        return p;
    }

    // Shared with the installed service, so the test can read its events and switch its failures
    // on and off after installation.
    std::shared_ptr<ads_test::FakeAnalyticsService> service =
        std::make_shared<ads_test::FakeAnalyticsService>();
    FireBaseAnalyticsMgr sink;
};

TEST_F(FirebaseSinkTest, AnImpressionIsSentWithItsSixParametersInOrderEvenBeforeTheCheck) {
    // Ready() is not called, so this also proves that impressions bypass the gate. The revenue
    // must arrive as a double, which Describe marks, while the other five parameters are strings.
    sink.OnAdRevenue(AdRevenueInfo{"8b2e4d6f0a1c3579", "INTER", "Moonbeam Ads", "", 0.0012});
    ASSERT_EQ(service->events.size(), 1u);
    EXPECT_EQ(service->events[0].name, "ad_impression");
    EXPECT_EQ(Describe(service->events[0].params),
              (std::vector<std::string>{"ad_platform=applovin_max_sdk", "ad_source=Moonbeam Ads",
                                        "ad_unit_name=8b2e4d6f0a1c3579", "ad_format=INTER",
                                        "value=(double)0.0012", "currency=USD"}));
}

TEST_F(FirebaseSinkTest, AFailingServiceCostsTheCallerNothing) {
    service->throwOnLog = true;
    // Without this the level end would be dropped at the gate and never reach the throwing
    // service, so its check would prove nothing.
    Ready();
    EXPECT_NO_THROW(sink.OnAdRevenue(AdRevenueInfo{}));
    EXPECT_NO_THROW(sink.OnSendAnalytics("levelend", Payload<ConfigParamEndMiniGame>("Quiz")));
    EXPECT_NO_THROW(sink.OnTrackingEvent("e", {"a", "b"}));
    EXPECT_NO_THROW(sink.Analytics_SendEvent_ClickAds(ConfigParamClickAds{}));
}

// Dropped quietly for the user, but each drop is one line in the developer's log saying why.
TEST_F(FirebaseSinkTest, EachDropSaysWhyInTheLog) {
    // The gate must be open, or the level end without a name would be dropped for being early and
    // not for its missing name.
    Ready();
    // serviceDown makes the fake throw when an event is logged. The cases with false are refused
    // by the sink itself because of their input, while the service works.
    struct Case {
        const char* what;
        bool serviceDown;
        std::function<void(FireBaseAnalyticsMgr&)> send;
        const char* line;
    };
    const Case cases[] = {
        {"impression", true, [](auto& s) { s.OnAdRevenue(AdRevenueInfo{}); },
         "an ad impression was not sent: analytics is down"},
        {"free-form", true,
         [](auto& s) {
             s.OnTrackingEvent("e", {"a", "b"});
         },
         "\"e\" was not sent: analytics is down"},
        {"odd parameters", false,
         [](auto& s) {
             s.OnTrackingEvent("three", {"a", "1", "b"});
         },
         "\"three\" was not sent: a parameter name without a value"},
        {"click without values", false,
         [](auto& s) { s.Analytics_SendEvent_ClickAds(ConfigParamClickAds{}); },
         "an ad click without its platform, source, unit or format was not sent"},
        {"level end without a name", false,
         [](auto& s) { s.OnSendAnalytics("levelend", std::make_shared<ConfigParamEndMiniGame>()); },
         "a level end without a name was not sent"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the whole list can be compared, which proves exactly one
        // line per drop and not merely that the line is among others.
        infos_.clear();
        service->throwOnLog = c.serviceDown;
        EXPECT_NO_THROW(c.send(sink)) << c.what;
        EXPECT_EQ(infos_, (std::vector<std::string>{std::string("FireBaseAnalyticsMgr: ") + c.line}))
            << c.what;
    }
    // Checked once after the loop: not one of the five cases may have left an event in the fake.
    EXPECT_TRUE(service->events.empty());
}

TEST_F(FirebaseSinkTest, LevelEventsBeforeTheCheckAreDroppedNotQueued) {
    auto end = Payload<ConfigParamEndMiniGame>("Quiz");
    end->_time = 5.5f;
    // The flag is still false for these five calls, which cover the level end and the four
    // builders that respect the gate.
    sink.OnSendAnalytics("levelend", end);
    sink.Analytics_SendEvent_LevelTimePlay("Quiz", 1);
    sink.Analytics_SendEvent_TypePlay("Quiz", "fast");
    sink.Analytics_SendEvent_Custom("custom");
    sink.Analytics_SendEvent_RewardType("reward", "fast", "7");
    Ready();
    // Gives a queue, if there were one, ten frames to send its contents after the gate opens.
    // Nothing may come out.
    Frames(10);
    EXPECT_TRUE(service->events.empty());
    // The same name and payload now go through, so the earlier drop was caused by the flag alone.
    // One event in the list also shows that the first attempt was not sent late.
    sink.OnSendAnalytics("levelend", end);
    EXPECT_EQ(Names(), (std::vector<std::string>{"level_end"}));
}

// success is the text expected in the parameter of that name, which carries the formatted time and
// not a yes or no.
struct LevelEndCase {
    float time;
    const char* success;
};

TEST_F(FirebaseSinkTest, LevelEndSendsTheNameAndTheTimeWithTwoIntegerDigitsAndTwoDecimals) {
    Ready();
    // Two integer digits are a minimum, not a limit: 5.5 is padded to "05.50", while 123.456 keeps
    // its three digits and rounds to "123.46". Rounding may carry into a new digit, as 9.999
    // becomes "10.00".
    const LevelEndCase cases[] = {{5.5f, "05.50"}, {123.456f, "123.46"}, {0, "00.00"}, {9.999f, "10.00"}};
    for (const auto& c : cases) {
        // Emptied so that events[0] belongs to the current case.
        service->events.clear();
        auto end = Payload<ConfigParamEndMiniGame>("Quiz");
        end->_time = c.time;
        sink.OnSendAnalytics(GameEventsConfig::OnEndMiniGame, end);
        ASSERT_EQ(service->events.size(), 1u) << c.time;
        EXPECT_EQ(Describe(service->events[0].params),
                  (std::vector<std::string>{"level_name=Quiz", std::string("success=") + c.success}));
    }
}

TEST_F(FirebaseSinkTest, OtherNamesAndMismatchedPayloadsSendNothing) {
    Ready();
    // Each call breaks one condition: a name the sink does not handle, a payload of another type
    // than the name calls for, a null payload, or an empty level name. The gate is open, so it
    // cannot be the reason for the silence.
    sink.OnSendAnalytics("click_ads", std::make_shared<ConfigParamClickAds>());
    sink.OnSendAnalytics("view_ads", std::make_shared<ConfigParamViewAds>());
    sink.OnSendAnalytics("levelup", Payload<ConfigParamContinueMiniGame>("Quiz"));
    sink.OnSendAnalytics("LevelEnd", Payload<ConfigParamEndMiniGame>("Quiz"));  // names are case-sensitive
    sink.OnSendAnalytics("levelend", Payload<ConfigParamPlayMiniGame>("Quiz"));
    sink.OnSendAnalytics("levelend", nullptr);
    sink.OnSendAnalytics("levelend", std::make_shared<ConfigParamEndMiniGame>());  // no name
    // An event that goes out with a delay, as "levelstart" does, would not show at once, so frames
    // are run before the check.
    Frames(60);
    EXPECT_TRUE(service->events.empty());
}

TEST_F(FirebaseSinkTest, FreeFormEventsPairNamesWithValues) {
    // Ready() is not called, since free-form events do not wait for the check. The list alternates
    // name and value: {"a", "1", "b"} leaves "b" without a value, and the whole event is dropped,
    // not just the last name. An empty list is valid and sends an event without parameters.
    sink.OnTrackingEvent("three", {"a", "1", "b"});
    sink.OnTrackingEvent("two", {"a", "1"});
    sink.OnTrackingEvent("none", {});
    ASSERT_EQ(Names(), (std::vector<std::string>{"two", "none"}));
    EXPECT_EQ(Describe(service->events[0].params), (std::vector<std::string>{"a=1"}));
    EXPECT_TRUE(service->events[1].params.empty());
}

TEST_F(FirebaseSinkTest, BuildersSendTheirEventsOnceReady) {
    ConfigParamClickAds click;
    click.revenue = 0.25;
    // The event below still reports USD: the currency does not come from this field.
    click.moneyType = "EUR";
    click.ad_platform = "applovin_max_sdk";
    click.ad_source = "Lint & Co";
    click.ad_unit_name = "u1";
    click.ad_format = "BANNER";
    sink.Analytics_SendEvent_ClickAds(click);  // does not wait for the check
    Ready();
    sink.Analytics_SendEvent_LevelTimePlay("Quiz", 7.25f);
    sink.Analytics_SendEvent_TypePlay("Quiz", "timed");
    sink.Analytics_SendEvent_Custom("opened_shop");
    sink.Analytics_SendEvent_RewardType("reward_used", "timed", "3");
    // A null argument is accepted and sends nothing, so the six calls give five names below.
    sink.Analytics_SendEvent_AdRevenue(nullptr);
    ASSERT_EQ(Names(), (std::vector<std::string>{"ad_click", "level_end", "select_content", "opened_shop",
                                                 "reward_used"}));
    EXPECT_EQ(
        Describe(service->events[0].params),
        (std::vector<std::string>{"ad_platform=applovin_max_sdk", "ad_source=Lint & Co", "ad_unit_name=u1",
                                  "ad_format=BANNER", "value=(double)0.25", "currency=USD"}));
    EXPECT_EQ(Describe(service->events[1].params),
              (std::vector<std::string>{"level_name=Quiz", "success=07.25"}));
    EXPECT_EQ(Describe(service->events[2].params),
              (std::vector<std::string>{"level_name=Quiz", "content_type=timed"}));
    EXPECT_TRUE(service->events[3].params.empty());
    // For this builder the first argument is used three times: as the event name, and as both name
    // and value of the first parameter.
    EXPECT_EQ(Describe(service->events[4].params),
              (std::vector<std::string>{"reward_used=reward_used", "TypePlay=timed", "GameTypeID=3"}));
}

// "levelstart" goes out half a second later through the game manager's delayed action.
class LevelStartTest : public FirebaseSinkTest {
  protected:
    // The delayed send needs a GameMgr in the world, which the base fixture does not create.
    LevelStartTest() { engine::GameObject::Create("GameMgr")->AddComponent<GameMgr>(); }

    // Moves game time to exactly t. Each pass asks for the remaining time as one frame, so a frame
    // that advances by less is made up for by the next, and the limit of three keeps it from
    // looping forever. The exact comparison relies on times a double holds exactly, such as 10.25.
    // A failed ASSERT here leaves this helper but does not stop the calling test.
    void At(double t) {
        for (int i = 0; i < 3 && engine::Time::time() < t; ++i) runtime().Frame(t - engine::Time::time());
        ASSERT_EQ(engine::Time::time(), t);
    }
};

TEST_F(LevelStartTest, IsSentHalfASecondAfterTheCallWithTheNameReadThen) {
    Ready();
    At(10.0);
    auto start = Payload<ConfigParamPlayMiniGame>("Quiz");
    sink.OnSendAnalytics(GameEventsConfig::OnPlayMiniGame, start);
    EXPECT_TRUE(service->events.empty()) << "not at once";
    start->nameGame = "Quiz 2";  // the payload is read when the event goes out
    // Called at 10.0, the event is due at 10.5: nothing may be out at 10.25, and one event must be
    // out once 10.5 is reached.
    At(10.25);
    EXPECT_TRUE(service->events.empty());
    At(10.5);
    ASSERT_EQ(Names(), (std::vector<std::string>{"level_start"}));
    EXPECT_EQ(Describe(service->events[0].params), (std::vector<std::string>{"level_name=Quiz 2"}));
}

TEST_F(LevelStartTest, IsDroppedWhenAskedBeforeTheCheck) {
    // The gate is tested when the call is made, not when the delay ends: the flag turns true right
    // afterwards, well inside the half second, and the event is still dropped. Running on to 5.0
    // leaves ample time for a late send.
    sink.OnSendAnalytics(GameEventsConfig::OnPlayMiniGame, Payload<ConfigParamPlayMiniGame>("Quiz"));
    Ready();
    At(5.0);
    EXPECT_TRUE(service->events.empty());
}

}  // namespace
