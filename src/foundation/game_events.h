/*
 * Names the event bus topics and defines the records published with them. A publisher gives
 * Observer::Notify a topic and a pointer to a record, and each callback receives that pointer as
 * the plain ObserverParam base, so it must convert it to the concrete record itself. Nothing here
 * ties a topic to a record type: publisher and subscriber have to agree on the pair.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/observer.h"
#include "services/attribution/attribution_service.h"

// The event-bus topic names of the app, in one place. Several constants differ from their
// values ("levelstart" is OnPlayMiniGame): code uses the constant, the bus and analytics see
// the value. Topics match by exact, case-sensitive comparison.
struct GameEventsConfig {
    // The value is the key under which the bus stores callbacks, so code that spells out the text
    // instead of using the constant stops matching when the value changes.
    static constexpr const char* OnPlayMiniGame = "levelstart";
    static constexpr const char* OnClickAds = "click_ads";
    static constexpr const char* OnViewAds = "view_ads";
    static constexpr const char* OnPlayNextLevelMiniGame = "nextlevel";
    static constexpr const char* OnReplayMiniGame = "levelreplay";
    static constexpr const char* OnContinueMiniGame = "levelup";
    static constexpr const char* OnEndMiniGame = "levelend";
    // From here to the end of the list, value and constant are spelled alike; the seven above
    // differ.
    static constexpr const char* OnOutWhenPlayMiniGame = "OnOutWhenPlayMiniGame";
    static constexpr const char* OnUserBackGame = "OnUserBackGame";
    static constexpr const char* OnCompleteLevelMiniGame = "OnCompleteLevelMiniGame";
    static constexpr const char* OnUseReward = "OnUseReward";
    static constexpr const char* OnUserCompleteWatchReward = "OnUserCompleteWatchReward";
    static constexpr const char* OnAdRevenue = "OnAdRevenue";
    static constexpr const char* OnAdRevenueAppOpenAd = "OnAdRevenueAppOpenAd";
    static constexpr const char* OnChangeSound = "OnChangeSound";
    static constexpr const char* OnChangeVibrate = "OnChangeVibrate";
    static constexpr const char* OnChangeDifficulty = "OnChangeDifficulty";
    static constexpr const char* OnBackHomeMenu = "OnBackHomeMenu";
};

// Payload records of the topics. Fields start empty: strings absent, numbers zero.

struct ConfigParamPlayMiniGame : Torvane::Base::DesignPattern::ObserverParam {
    // Being optional, an unset name can be told apart from an empty one.
    std::optional<std::string> nameGame;  // the title of the clicked mini-game button
};

struct ConfigParamReplayMiniGame : Torvane::Base::DesignPattern::ObserverParam {
    std::optional<std::string> nameGame;
    std::optional<std::string> gameType;
    // Zero is also the starting value, so a subscriber cannot tell level 0 from a level that was
    // never set.
    int level = 0;
};

struct ConfigParamContinueMiniGame : Torvane::Base::DesignPattern::ObserverParam {
    std::optional<std::string> nameGame;
    int level = 0;
};

struct ConfigParamEndMiniGame : Torvane::Base::DesignPattern::ObserverParam {
    std::optional<std::string> nameGame;
    float _time = 0;
};

struct ConfigParamOutWhenPlayMiniGame : Torvane::Base::DesignPattern::ObserverParam {
    std::optional<std::string> nameGame;
};

struct ConfigParamOnCompleteLevel : Torvane::Base::DesignPattern::ObserverParam {
    std::optional<std::string> nameGame;
    float timePlayLevel = 0;
    // Free text: the type does not limit which states a publisher may put here.
    std::optional<std::string> stateComplete;
};

struct ConfigParamUseReward : Torvane::Base::DesignPattern::ObserverParam {
    std::optional<std::string> nameGame;
    std::optional<std::string> rewardType;
};

// Has the same fields as ConfigParamUseReward but is a separate type, so a dynamic_cast from the
// base pointer to one yields null for the other.
struct ConfigParamCompleteWatchReward : Torvane::Base::DesignPattern::ObserverParam {
    std::optional<std::string> nameGame;
    std::optional<std::string> rewardType;
};

struct ConfigParamAdRevenue : Torvane::Base::DesignPattern::ObserverParam {
    std::optional<std::string> source;
    double revenue = 0;
    std::optional<std::string> networkname;
    std::optional<std::string> adunitIdentifier;
    std::optional<std::string> placement;
};

struct ConfigParamAdRevenueAppOpenAd : Torvane::Base::DesignPattern::ObserverParam {
    // Starts as null, so a subscriber must check it before use. Copying the pointer keeps the
    // revenue data alive after the publication ends.
    std::shared_ptr<services::AttributionAdRevenue> adRevenue;
};

struct ConfigParamClickAds : Torvane::Base::DesignPattern::ObserverParam {
    double revenue = 0;
    std::optional<std::string> moneyType;
    std::optional<std::string> ad_platform;
    std::optional<std::string> ad_source;
    std::optional<std::string> ad_unit_name;
    std::optional<std::string> ad_format;
};

// Mirrors ConfigParamClickAds field for field without sharing a base beyond ObserverParam; a field
// added to one does not appear in the other.
struct ConfigParamViewAds : Torvane::Base::DesignPattern::ObserverParam {
    double revenue = 0;
    std::optional<std::string> moneyType;
    std::optional<std::string> ad_platform;
    std::optional<std::string> ad_source;
    std::optional<std::string> ad_unit_name;
    std::optional<std::string> ad_format;
};
