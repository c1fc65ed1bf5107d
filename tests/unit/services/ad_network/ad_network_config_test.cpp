// The house network's config and inventory files: what they accept, how they refuse, and the
// shipped files agreeing with the "AdConfig" asset.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/resources.h"
#include "services/ad_network/ad_network_config.h"

namespace {

using engine::Json;
using services::AdFormat;
using services::AdNetworkConfigError;

// The smallest set of fields these tests need to pass parsing. Fields such as bannerRefreshSeconds
// are left out on purpose of the defaults check, and each refusal case below replaces one field of
// it. countdownSeconds sits on its upper limit of 5.
const char* kGoodConfig = R"({
  "sdkKey": "k", "adUnits": {"banner": "b", "interstitial": "i", "rewarded": "r", "app_open": "a"},
  "fillRate": 0.9, "loadLatencySeconds": [0.3, 1.2], "countdownSeconds": 5})";

TEST(AdNetworkConfigTest, ReadsTheSettingsAndKeepsDefaultsForTheRest) {
    const auto config = services::ParseAdNetworkConfig(Json::parse(kGoodConfig), "AdNetwork.json");
    EXPECT_EQ(config.sdkKey, "k");
    EXPECT_TRUE(config.Accepts(AdFormat::AppOpen, "a"));
    // A unit counts only for its own format: "i" is a configured unit, but it belongs to
    // interstitials.
    EXPECT_FALSE(config.Accepts(AdFormat::AppOpen, "i"));
    EXPECT_DOUBLE_EQ(config.fillRate, 0.9);
    EXPECT_DOUBLE_EQ(config.loadLatencyMax, 1.2);
    EXPECT_EQ(config.countdownSeconds, 5);
    EXPECT_DOUBLE_EQ(config.bannerRefreshSeconds, 30);
}

struct BadConfig {
    const char* change;  // a JSON object merged over the good config
    // Needs to occur somewhere in the message, so a case can leave out the file name or the list
    // index when it does not matter.
    const char* mentions;
};

TEST(AdNetworkConfigTest, RefusesBadSettingsNamingTheFileAndField) {
    const BadConfig cases[] = {
        {R"({"countdownSeconds": 6})", "AdNetwork.json: countdownSeconds: must lie between 0 and 5"},
        {R"({"countdownSeconds": 2.5})", "countdownSeconds: expected whole seconds"},
        {R"({"fillRate": 1.5})", "fillRate: must lie between 0 and 1"},
        {R"({"fillRate": "high"})", "fillRate: expected a number"},
        {R"({"loadLatencySeconds": [2, 1]})", "loadLatencySeconds: expected 0 <= min <= max"},
        {R"({"sdkKey": ""})", "sdkKey: must not be empty"},
        {R"({"adUnits": {"banner": "b"}})", "adUnits: app_open: is missing"},
        {R"({"rewardedWatchSeconds": 0})", "rewardedWatchSeconds: must lie between"},
    };
    for (const auto& c : cases) {
        // Parsed afresh for each case, so one case's change cannot carry over into the next.
        Json json = Json::parse(kGoodConfig);
        // The merge is shallow: a field in the change replaces the whole old value. The case with
        // just a banner unit therefore drops the other three units, which is how app_open comes to
        // be missing.
        json.update(Json::parse(c.change));
        try {
            services::ParseAdNetworkConfig(json, "AdNetwork.json");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.change;
        } catch (const AdNetworkConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    // A root that is not an object is refused with the same error type, so a caller has one
    // exception to handle for bad content.
    EXPECT_THROW(services::ParseAdNetworkConfig(Json::array(), "AdNetwork.json"), AdNetworkConfigError);
}

TEST(AdInventoryTest, RefusesAdsThatCouldNeverServeOrLackWhatTheyShow) {
    // Here change is a complete inventory and is not merged over anything. Which creative an ad
    // must have follows from the formats it prices: interstitial calls for the full-screen one,
    // banner for the strip. For a repeated id the later ad is the one named, hence ads[1].
    const BadConfig cases[] = {
        {R"({"ads": []})", "ads: expected a non-empty array"},
        {R"({"ads": [{"id": "x", "network": "n", "headline": "h", "ecpm": {}}]})",
         "ads[0]: ecpm: names no format"},
        {R"({"ads": [{"id": "x", "network": "n", "headline": "h", "ecpm": {"interstitial": 5}}]})",
         "ads[0]: fullScreenCreative: is missing"},
        {R"({"ads": [{"id": "x", "network": "n", "headline": "h", "ecpm": {"banner": 1}}]})",
         "ads[0]: bannerCreative: is missing"},
        {R"({"ads": [{"id": "x", "network": "n", "headline": "h", "bannerCreative": "b", "ecpm": {"video": 1}}]})",
         "ecpm: video: is not an ad format"},
        {R"({"ads": [{"id": "x", "network": "n", "headline": "h", "bannerCreative": "b", "ecpm": {"banner": -1}}]})",
         "ecpm: banner: must lie between 0 and 1000"},
        {R"({"ads": [{"id": "x", "network": "n", "headline": "h", "bannerCreative": "b", "ecpm": {"banner": 1}},
                     {"id": "x", "network": "n", "headline": "h", "bannerCreative": "b", "ecpm": {"banner": 1}}]})",
         "ads[1]: id: 'x' is used twice"},
    };
    for (const auto& c : cases) {
        try {
            services::ParseAdInventory(Json::parse(c.change), "Inventory.json");
            ADD_FAILURE() << "accepted " << c.change;
        } catch (const AdNetworkConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// The shipped files, read from the source tree's assets.
class ShippedAdFilesTest : public testing::Test {
  protected:
    // Paths are relative to the assets folder fixed at build time, so the tests do not depend on
    // the working directory.
    static Json Read(const std::string& relative) {
        return engine::ReadJsonFile(std::filesystem::path(HONKAROO_SOURCE_ASSETS) / relative);
    }
};

// The two files name the same values differently and have to be edited together: the network stays
// uninitialised with a key other than its own, and fails loads for units it does not list. Looking
// a field up with at() throws when it is absent, so a renamed field fails the test too.
TEST_F(ShippedAdFilesTest, NetworkConfigHoldsTheSameKeyAndUnitsAsTheAdConfigAsset) {
    const auto config = services::ParseAdNetworkConfig(Read("Ads/AdNetwork.json"), "Ads/AdNetwork.json");
    const Json asset = Read("AdConfig.json");
    EXPECT_EQ(config.sdkKey, asset.at("MaxSDKKey").get<std::string>());
    EXPECT_EQ(config.adUnits.at(AdFormat::Banner), asset.at("Android_Banner").get<std::string>());
    EXPECT_EQ(config.adUnits.at(AdFormat::Interstitial), asset.at("Android_Inter").get<std::string>());
    EXPECT_EQ(config.adUnits.at(AdFormat::Rewarded), asset.at("Android_Reward").get<std::string>());
    EXPECT_EQ(config.adUnits.at(AdFormat::AppOpen), asset.at("Android_AppOpenAds").get<std::string>());
    EXPECT_LE(config.countdownSeconds, 5);
}

TEST_F(ShippedAdFilesTest, EveryFormatHasAHouseAdWithItsCreativeOnDisk) {
    const auto inventory = services::ParseAdInventory(Read("Ads/Inventory.json"), "Ads/Inventory.json");
    for (AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
        // A format with no ad serving it would have nothing to fill a load with.
        EXPECT_FALSE(inventory.Serving(f).empty()) << services::AdFormatKey(f);
    }
    const std::filesystem::path assets(HONKAROO_SOURCE_ASSETS);
    for (const auto& ad : inventory.ads) {
        for (const auto& creative : {ad.fullScreenCreative, ad.bannerCreative}) {
            // An ad may carry just one of the two creatives, depending on the formats it prices,
            // so an empty name is no error here.
            if (creative.empty()) continue;
            // Creative names are stored without an extension, and the image on disk is expected to
            // be a PNG.
            EXPECT_TRUE(std::filesystem::is_regular_file(assets / (creative + ".png")))
                << ad.id << ": " << creative;
        }
        // Revenue is the eCPM over a thousand, so a zero here would make every impression of that
        // ad worth nothing.
        for (const auto& [format, ecpm] : ad.ecpm) EXPECT_GT(ecpm, 0) << ad.id;
    }
}

}  // namespace
