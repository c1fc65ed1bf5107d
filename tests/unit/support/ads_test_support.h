/*
 * Records what the app asks of its ad, analytics and attribution services, and lets a test decide
 * when and how those services answer. The fakes send nothing by themselves: a load or an
 * initialization stays pending until the test calls the matching notification method. Calls to the
 * ad network carry the game time, so delays can be measured, while the other two fakes can write
 * to one common log that shows their relative order. AdsTest puts the ad network in place before
 * it creates AdMgr and moves game time to exact instants.
 */
#pragma once

// Shared by the advertising, analytics and remote-configuration tests: scripted fakes of the
// platform services and a runtime with the app's advertising objects in it.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_mgr.h"
#include "ads/ads_types.h"
#include "analytics/analytics_types.h"
#include "data/data_api_controller.h"
#include "data/game_setting_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/host/prefs_store.h"
#include "support/runtime_fixture.h"
#include "services/ad_network/ad_network.h"
#include "services/ad_network/current_ad_network.h"
#include "services/analytics/analytics_service.h"
#include "services/attribution/attribution_service.h"

namespace ads_test {

using services::AdFormat;

// The ids of the test's "AdConfig" asset.
inline constexpr const char* kKey = "test-sdk-key";
// Each format has a unit id of its own, so a request that mixes them up shows in the recorded
// argument and is answered "not ready" by IsAdReady.
inline constexpr const char* kBannerUnit = "unit-banner";
inline constexpr const char* kInterUnit = "unit-inter";
inline constexpr const char* kRewardUnit = "unit-reward";
inline constexpr const char* kAppOpenUnit = "unit-appopen";

// The text is joined without escaping, so the ids must not contain quotes or backslashes. The
// delay is written as a bare number: 30 gives "AdTimeDelay": 30.
inline std::string AdConfigJson(int adTimeDelay) {
    return R"({"type": "AdConfig", "AdTimeDelay": )" + std::to_string(adTimeDelay) + R"(, "MaxSDKKey": ")" +
           kKey + R"(", "Android_Banner": ")" + kBannerUnit + R"(", "Android_Inter": ")" + kInterUnit +
           R"(", "Android_Reward": ")" + kRewardUnit + R"(", "Android_AppOpenAds": ")" + kAppOpenUnit +
           R"("})";
}

inline const char* UnitOf(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return kAppOpenUnit;
        case AdFormat::Interstitial:
            return kInterUnit;
        case AdFormat::Rewarded:
            return kRewardUnit;
        case AdFormat::Banner:
            return kBannerUnit;
    }
    return "";
}

// An ad network whose readiness the test sets and whose notifications the test sends. Every
// call is recorded with the game time it was made at.
class FakeAdNetwork final : public services::AdNetwork {
  public:
    // Calls that have no format of their own, such as "key" and "init", are stored under Banner,
    // so filter them by name.
    struct Call {
        std::string what;  // "key", "init", "load", "show", "banner-create", "banner-param", ...
        AdFormat format = AdFormat::Banner;
        std::string arg;
        double time = 0;
    };

    std::vector<Call> calls;
    // A format with no entry counts as not ready. Loaded sets the entry and ShowAd clears it;
    // tests may also write it directly.
    std::map<AdFormat, bool> ready;

    void SetSdkKey(const std::string& key) override { Record("key", AdFormat::Banner, key); }
    // Only notes the request; IsInitialized stays false until the test calls Initialized, as with
    // an SDK that starts in the background.
    void InitializeSdk() override { Record("init", AdFormat::Banner, ""); }
    bool IsInitialized() const override { return initialized; }
    void LoadAd(AdFormat format, const std::string& unit) override { Record("load", format, unit); }
    bool IsAdReady(AdFormat format, const std::string& unit) const override {
        // Uses find because operator[] would insert an entry, which a const method cannot do.
        auto it = ready.find(format);
        return unit == UnitOf(format) && it != ready.end() && it->second;
    }
    // Readiness is not checked and no event follows, so the test must send Hidden or DisplayFailed
    // itself. The last two arguments are not recorded.
    void ShowAd(AdFormat format, const std::string& unit, const std::string&, const std::string&) override {
        Record("show", format, unit);
        ready[format] = false;  // a shown ad is used up
    }
    // The position becomes part of the argument, for example "unit-banner bottom-centre"; any
    // position other than BottomCenter is written as top-centre.
    void CreateBanner(const std::string& unit, services::BannerPosition position) override {
        Record(
            "banner-create", AdFormat::Banner,
            unit + (position == services::BannerPosition::BottomCenter ? " bottom-centre" : " top-centre"));
    }
    void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                 const std::string& value) override {
        Record("banner-param", AdFormat::Banner, unit + " " + key + "=" + value);
    }
    void SetBannerBackgroundColor(const std::string& unit, engine::Color c) override {
        // std::to_string prints six decimals, so a component of 1 is recorded as "1.000000" and
        // expected strings must use that form.
        Record("banner-colour", AdFormat::Banner,
               unit + " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
                   "," + std::to_string(c.a));
    }
    void ShowBanner(const std::string& unit) override { Record("banner-show", AdFormat::Banner, unit); }
    void HideBanner(const std::string& unit) override { Record("banner-hide", AdFormat::Banner, unit); }

    // ---- notifications, sent when the test says
    void Initialized() {
        // Set before the event goes out, so a handler that asks IsInitialized already gets true.
        initialized = true;
        onSdkInitialized(services::SdkConfiguration{true, "ZZ"});
    }
    services::AdInfo Info(AdFormat format, double revenue = 0.009) const {
        services::AdInfo info;
        info.adUnitIdentifier = UnitOf(format);
        info.adFormat = std::string(services::AdFormatLabel(format));
        info.networkName = "Test Network";
        info.revenue = revenue;
        return info;
    }
    void Loaded(AdFormat f) {
        // Must come before the event: a handler may show the ad at once, and ShowAd's clearing of
        // the entry would be overwritten if it were set afterwards.
        ready[f] = true;
        EventsOf(f).onAdLoaded(UnitOf(f), Info(f));
    }
    // Leaves ready untouched, so an ad marked ready earlier stays so.
    void LoadFailed(AdFormat f) { EventsOf(f).onAdLoadFailed(UnitOf(f), services::AdError{204, "No fill"}); }
    void Hidden(AdFormat f) { EventsOf(f).onAdHidden(UnitOf(f), Info(f)); }
    void DisplayFailed(AdFormat f) {
        EventsOf(f).onAdDisplayFailed(UnitOf(f), services::AdError{-24, "not ready"}, Info(f));
    }
    // Independent of Hidden, so a test can send the reward before the ad closes, after it, or not
    // at all.
    void Reward() {
        rewarded.onAdReceivedReward(kRewardUnit, services::AdReward{"reward", 1}, Info(AdFormat::Rewarded));
    }
    void RevenuePaid(AdFormat f, double revenue) {
        // Banner revenue goes through the banner's own event object, the other formats through
        // EventsOf.
        if (f == AdFormat::Banner) {
            banner.onAdRevenuePaid(kBannerUnit, Info(f, revenue));
        } else {
            EventsOf(f).onAdRevenuePaid(UnitOf(f), Info(f, revenue));
        }
    }

    // ---- what was asked
    int Count(const std::string& what, AdFormat format) const {
        int n = 0;
        for (const auto& c : calls) n += (c.what == what && c.format == format) ? 1 : 0;
        return n;
    }
    // Counts the name across all formats, unlike the overload above.
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& c : calls) n += c.what == what ? 1 : 0;
        return n;
    }
    // Times come back in call order, so the difference between neighbours is the delay between two
    // requests.
    std::vector<double> TimesOf(const std::string& what, AdFormat format) const {
        std::vector<double> times;
        for (const auto& c : calls) {
            if (c.what == what && c.format == format) times.push_back(c.time);
        }
        return times;
    }
    // "load INTER", "banner-create unit-banner bottom-centre", ... in call order.
    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            // Loads and shows are listed by format label and leave the unit id out; other calls
            // print their argument when it is not empty.
            if (c.what == "load" || c.what == "show") {
                out.push_back(c.what + " " + std::string(services::AdFormatLabel(c.format)));
            } else {
                out.push_back(c.what + (c.arg.empty() ? "" : " " + c.arg));
            }
        }
        return out;
    }

    bool initialized = false;

  private:
    // The one place where calls are stamped with game time. The queries IsInitialized and
    // IsAdReady do not pass through it, so polling leaves no trace in the log.
    void Record(std::string what, AdFormat format, std::string arg) {
        calls.push_back({std::move(what), format, std::move(arg), engine::Time::time()});
    }
};

// An analytics service whose dependency check completes when the test says, on a worker thread.
class FakeAnalyticsService final : public services::AnalyticsService {
  public:
    struct Event {
        std::string name;
        std::vector<services::AnalyticsParameter> params;
    };
    std::vector<Event> events;
    // Not owned, so the list must outlive its use here. Giving the attribution fake the same list
    // shows which service was told first.
    std::vector<std::string>* sharedLog = nullptr;  // also records "analytics <event>" here
    bool throwOnLog = false;

    void CheckAndFixDependenciesAsync(DependencyContinuation continuation) override {
        // Keeps the continuation without running it; a second request replaces the first.
        continuation_ = std::move(continuation);
    }
    void LogEvent(const std::string& name, const std::vector<services::AnalyticsParameter>& params) override {
        // Thrown before anything is stored, so a failed event appears neither in events nor in the
        // shared log.
        if (throwOnLog) throw std::runtime_error("analytics is down");
        events.push_back({name, params});
        if (sharedLog) sharedLog->push_back("analytics " + name);
    }

    bool checkRequested() const { return static_cast<bool>(continuation_); }
    // Runs the check's continuation on a worker thread and waits for it.
    void CompleteCheck(services::DependencyStatus status) {
        // The assertion only returns from this method, which has to return void for that reason;
        // the calling test continues.
        ASSERT_TRUE(continuation_) << "no dependency check was requested";
        const auto caller = std::this_thread::get_id();
        std::thread worker([&] {
            // Compared with the id taken on the calling thread, so a test can confirm that the
            // continuation really ran elsewhere.
            continuationThreadDiffers = std::this_thread::get_id() != caller;
            continuation_(status);
        });
        // Joining keeps the locals captured by reference alive while the worker uses them, and
        // makes its writes visible to the caller. An exception escaping the continuation would end
        // the process.
        worker.join();
    }
    bool continuationThreadDiffers = false;

  private:
    DependencyContinuation continuation_;
};

// Follows the analytics fake: when told to throw it does so before recording, and its shared log
// is borrowed in the same way.
class FakeAttributionService final : public services::AttributionService {
  public:
    std::vector<services::AttributionAdRevenue> records;
    std::vector<std::string>* sharedLog = nullptr;
    bool throwOnTrack = false;

    void TrackAdRevenue(const services::AttributionAdRevenue& record) override {
        if (throwOnTrack) throw std::runtime_error("attribution is down");
        records.push_back(record);
        if (sharedLog) sharedLog->push_back("attribution " + record.source());
    }
};

// A runtime with the advertising objects: preferences and the save document (for the
// remove-ads setting), the "AdConfig" asset, a scripted ad network and AdMgr on a scene object.
class AdsTest : public test_support::RuntimeTest {
  protected:
    // The order matters: types, preferences, save data, config asset and network are all set up
    // before AdMgr is added, so it finds them whenever it first looks. A derived fixture can pass
    // another delay, which reaches AdMgr through the asset.
    explicit AdsTest(int adTimeDelay = 30) {
        RegisterAdsTypes();
        RegisterAnalyticsTypes();
        runtime().SetPrefs(std::make_unique<engine::PrefsStore>(
            dataFolder() / "prefs.json", [](const std::string& message) { engine::LogWarning(message); }));
        data = engine::GameObject::Create("Data")->AddComponent<DataAPIController>();
        data->OnInit();
        WriteAsset("AdConfig.json", AdConfigJson(adTimeDelay));
        // The fixture keeps a share of the same object it installs, so what a test scripts here is
        // what the app sees.
        network = std::make_shared<FakeAdNetwork>();
        services::InstallAdNetwork(network);
        mgr = engine::GameObject::Create("Ads")->AddComponent<AdMgr>();
    }

    // Runs a frame that ends exactly at game time `t` (a second, tiny one when the sum of the
    // first rounds).
    void At(double t) {
        ASSERT_GE(t, engine::Time::time()) << "time runs forward only";
        // Each pass asks for the remaining time, so a sum that rounds below t gets another try, up
        // to three frames. If t is the current time, no frame runs.
        for (int i = 0; i < 3 && engine::Time::time() < t; ++i) runtime().Frame(t - engine::Time::time());
        // Exact equality is intended: it lets tests compare recorded call times without a
        // tolerance, and it also catches a sum that rounded past t.
        ASSERT_EQ(engine::Time::time(), t);
    }

    // data and mgr are plain pointers to components created on scene objects; the fixture does not
    // delete them.
    DataAPIController* data = nullptr;
    std::shared_ptr<FakeAdNetwork> network;
    AdMgr* mgr = nullptr;
};

}  // namespace ads_test
