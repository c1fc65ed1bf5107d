/*
 * Turns the ad network's two JSON files into checked structs, and answers which ad unit or house
 * ads belong to a format. Both parsers read through a small field reader that remembers its place
 * in the file and throws at the first problem, so a caller gets a complete result or an exception.
 * Optional settings keep the defaults of the struct when absent, while the key, the ad units and
 * an ad's identifying texts must be present.
 */
#include "services/ad_network/ad_network_config.h"

#include <cmath>

namespace services {

namespace {

// Both parsers loop over this list. A format added to the enum must be added here too, or its ad
// unit is not read and its eCPM entry is rejected as unknown.
constexpr AdFormat kFormats[] = {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded,
                                 AdFormat::Banner};

// Typed access to the fields of one JSON object. It holds a reference to the JSON, so the parsed
// document must outlive the reader.
class FieldReader {
  public:
    FieldReader(const engine::Json& json, std::string where) : json_(json), where_(std::move(where)) {
        if (!json_.is_object()) Fail("", "expected a JSON object, got " + engine::DescribeJsonType(json_));
    }

    // Joins place, field and problem, as in "file: fillRate: is missing"; an empty field drops the
    // middle part, for a problem with the object itself. Because it never returns, callers can use
    // a value straight after their check.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw AdNetworkConfigError(where_ + (field.empty() ? "" : ": " + field) + ": " + problem);
    }

    const engine::Json* Find(const std::string& field) const {
        auto it = json_.find(field);
        return it == json_.end() ? nullptr : &*it;
    }

    // A required string must be present and not empty. An optional one may be either, and a
    // missing one reads as empty, but a value of another type fails in both cases.
    std::string String(const std::string& field, bool required = true) const {
        const engine::Json* value = Find(field);
        if (!value) {
            if (required) Fail(field, "is missing");
            return "";
        }
        if (!value->is_string()) Fail(field, "expected a string, got " + engine::DescribeJsonType(*value));
        if (required && value->get<std::string>().empty()) Fail(field, "must not be empty");
        return value->get<std::string>();
    }

    // Both bounds are inclusive. The fallback is returned as it is, without a range check.
    double Number(const std::string& field, double fallback, double min, double max) const {
        const engine::Json* value = Find(field);
        if (!value) return fallback;
        if (!value->is_number()) Fail(field, "expected a number, got " + engine::DescribeJsonType(*value));
        double number = value->get<double>();
        // The finite check is needed beside the bounds because NaN compares false with both of
        // them.
        if (!std::isfinite(number) || number < min || number > max) {
            Fail(field, "must lie between " + Format(min) + " and " + Format(max) + ", got " + value->dump());
        }
        return number;
    }

    const engine::Json& Object(const std::string& field) const {
        const engine::Json* value = Find(field);
        if (!value) Fail(field, "is missing");
        if (!value->is_object()) Fail(field, "expected an object, got " + engine::DescribeJsonType(*value));
        return *value;
    }

    const std::string& where() const { return where_; }

  private:
    // Prints whole bounds without a fraction, so a message says 60 and not 60.0, while 0.5 stays
    // 0.5.
    static std::string Format(double v) {
        engine::Json j = v;
        if (v == std::floor(v)) j = static_cast<long long>(v);
        return j.dump();
    }
    const engine::Json& json_;
    std::string where_;
};

}  // namespace

// The unit must be the one configured for this very format; a unit of another format is refused,
// and so is a format without an entry.
bool AdNetworkConfig::Accepts(AdFormat format, const std::string& adUnitId) const {
    auto it = adUnits.find(format);
    return it != adUnits.end() && it->second == adUnitId;
}

// The pointers lead into the ads vector, so they hold only while the inventory lives and its
// vector is not changed.
std::vector<const HouseAd*> AdInventory::Serving(AdFormat format) const {
    std::vector<const HouseAd*> out;
    for (const HouseAd& ad : ads) {
        if (ad.Serves(format)) out.push_back(&ad);
    }
    return out;
}

AdNetworkConfig ParseAdNetworkConfig(const engine::Json& json, const std::string& where) {
    FieldReader in(json, where);
    AdNetworkConfig config;
    config.sdkKey = in.String("sdkKey");
    const FieldReader units(in.Object("adUnits"), where + ": adUnits");
    // Each of the four formats needs a unit here, unlike an ad's eCPM table, which may leave
    // formats out.
    for (AdFormat format : kFormats) config.adUnits[format] = units.String(std::string(AdFormatKey(format)));
    // Passing the field's present value as the fallback keeps the struct as the one place where
    // defaults are written.
    config.fillRate = in.Number("fillRate", config.fillRate, 0.0, 1.0);
    if (const engine::Json* latency = in.Find("loadLatencySeconds")) {
        if (!latency->is_array() || latency->size() != 2 || !(*latency)[0].is_number() ||
            !(*latency)[1].is_number()) {
            in.Fail("loadLatencySeconds", "expected [min, max] in seconds, got " + latency->dump());
        }
        config.loadLatencyMin = (*latency)[0].get<double>();
        config.loadLatencyMax = (*latency)[1].get<double>();
        // Written as the negation of the valid order, so anything that fails a comparison is
        // refused. For example [2, 1] fails, while [1, 1] passes and gives a fixed latency.
        if (!(config.loadLatencyMin >= 0 && config.loadLatencyMin <= config.loadLatencyMax &&
              config.loadLatencyMax <= 60)) {
            in.Fail("loadLatencySeconds", "expected 0 <= min <= max <= 60, got " + latency->dump());
        }
    }
    config.initLatency = in.Number("initLatencySeconds", config.initLatency, 0.0, 60.0);
    const engine::Json* countdown = in.Find("countdownSeconds");
    if (countdown) {
        if (!countdown->is_number_integer()) {
            in.Fail("countdownSeconds", "expected whole seconds, got " + countdown->dump());
        }
        // Read in a wide type so that the range is checked before narrowing to int.
        auto seconds = countdown->get<long long>();
        if (seconds < 0 || seconds > AdNetworkConfig::kMaxCountdownSeconds) {
            in.Fail("countdownSeconds", "must lie between 0 and 5, got " + countdown->dump());
        }
        config.countdownSeconds = static_cast<int>(seconds);
    }
    config.rewardedWatchSeconds = in.Number("rewardedWatchSeconds", config.rewardedWatchSeconds, 0.5, 60.0);
    config.bannerRefreshSeconds = in.Number("bannerRefreshSeconds", config.bannerRefreshSeconds, 5.0, 600.0);
    return config;
}

AdInventory ParseAdInventory(const engine::Json& json, const std::string& where) {
    FieldReader in(json, where);
    const engine::Json* list = in.Find("ads");
    if (!list || !list->is_array() || list->empty())
        in.Fail("ads", "expected a non-empty array of house ads");
    AdInventory inventory;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The index goes into the place, so an error in the first ad reads "ads[0]" after the file
        // name.
        const std::string at = where + ": ads[" + std::to_string(i) + "]";
        FieldReader ad((*list)[i], at);
        HouseAd house;
        house.id = ad.String("id");
        house.networkName = ad.String("network");
        house.headline = ad.String("headline");
        house.fullScreenCreative = ad.String("fullScreenCreative", false);
        house.bannerCreative = ad.String("bannerCreative", false);
        const FieldReader ecpm(ad.Object("ecpm"), at + ": ecpm");
        for (AdFormat format : kFormats) {
            const std::string key(AdFormatKey(format));
            // A format left out is simply not served. A format listed with 0 is still served,
            // since Serves tests for the key and not the amount.
            if (!ecpm.Find(key)) continue;
            // The upper bound of 1000 dollars per thousand impressions limits one impression to 1
            // dollar, as RevenueOf divides by 1000.
            house.ecpm[format] = ecpm.Number(key, 0, 0.0, 1000.0);
        }
        // A second pass over the same object catches misspelled formats. The loop above asks only
        // for known keys, so "app-open" would otherwise be skipped without a word.
        for (const auto& [key, value] : ad.Object("ecpm").items()) {
            bool known = false;
            for (AdFormat format : kFormats) known = known || key == AdFormatKey(format);
            if (!known) ecpm.Fail(key, "is not an ad format (app_open, interstitial, rewarded, banner)");
        }
        if (house.ecpm.empty()) ad.Fail("ecpm", "names no format, so the ad would never serve");
        // A creative is demanded only for the kinds of format the ad serves, so a banner-only ad
        // may omit the full-screen one and the other way round.
        const bool fullScreen = house.Serves(AdFormat::AppOpen) || house.Serves(AdFormat::Interstitial) ||
                                house.Serves(AdFormat::Rewarded);
        if (fullScreen && house.fullScreenCreative.empty()) ad.Fail("fullScreenCreative", "is missing");
        if (house.Serves(AdFormat::Banner) && house.bannerCreative.empty())
            ad.Fail("bannerCreative", "is missing");
        // Only ads already accepted are compared, so the error points at the later of two ads with
        // the same id.
        for (const HouseAd& other : inventory.ads) {
            if (other.id == house.id) ad.Fail("id", "'" + house.id + "' is used twice");
        }
        inventory.ads.push_back(std::move(house));
    }
    return inventory;
}

}  // namespace services
