/*
 * Plays the part of an ad network with house ads: it initialises, loads, shows and pays after
 * delays taken from the config. Calls from the app mostly just set state and due times; Tick
 * compares those times with the unscaled clock, finishes what is due and asks for wakes for what
 * still waits. Full-screen formats each have a slot in loads_ that goes from Idle to Loading to
 * Ready and back to Idle when shown, while the banner has its own load and refresh timer. Results
 * reach the app as posted events, not from inside the call that caused them.
 */
#include "services/ad_network/house_ad_network.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace services {

namespace {
// Error codes the network reports; the adapter does not read them, people do.
constexpr int kUnknownAdUnit = -1;
constexpr int kNotInitialized = -5;
constexpr int kAlreadyShowing = -23;
constexpr int kNotReady = -24;
constexpr int kNoFill = 204;
constexpr int kCannotDraw = -4205;

// Turns both a missing file and one that cannot be read into AdNetworkConfigError, so FromAssets
// fails with one type for either. The path carries no extension; ".json" is added here only for
// the message.
engine::Json ReadAssetJson(const char* path) {
    auto& resources = engine::CurrentResources();
    auto file = resources.FindFile(path);
    if (!file) {
        throw AdNetworkConfigError((resources.root() / (std::string(path) + ".json")).string() + ": missing");
    }
    try {
        return engine::ReadJsonFile(*file);
    } catch (const std::exception& e) {
        throw AdNetworkConfigError(e.what());
    }
}
}  // namespace

HouseAdNetwork::HouseAdNetwork(AdNetworkConfig config, AdInventory inventory,
                               std::unique_ptr<AdPresenter> presenter)
    : config_(std::move(config)), inventory_(std::move(inventory)), presenter_(std::move(presenter)) {}

HouseAdNetwork::~HouseAdNetwork() = default;

std::unique_ptr<HouseAdNetwork> HouseAdNetwork::FromAssets(std::unique_ptr<AdPresenter> presenter) {
    auto& resources = engine::CurrentResources();
    auto name = [&](const char* path) { return (resources.root() / (std::string(path) + ".json")).string(); };
    AdNetworkConfig config =
        ParseAdNetworkConfig(ReadAssetJson(kAdNetworkConfigPath), name(kAdNetworkConfigPath));
    AdInventory inventory = ParseAdInventory(ReadAssetJson(kAdInventoryPath), name(kAdInventoryPath));
    // Built only after both files have parsed, so a bad file leaves no half-made network behind.
    return std::make_unique<HouseAdNetwork>(std::move(config), std::move(inventory), std::move(presenter));
}

double HouseAdNetwork::Now() {
    return engine::Time::unscaledTime();
}

void HouseAdNetwork::Post(std::function<void()> work) {
    // The queue may outlive this network. alive_ is owned by the network alone and copied only as
    // a weak pointer, so it expires with it, and queued work that captured `this` is then dropped
    // instead of run.
    std::weak_ptr<const char> alive = alive_;
    engine::Runtime::Current().mainThread().Post([alive, work = std::move(work)] {
        if (!alive.expired()) work();
    });
}

void HouseAdNetwork::PostBackground(std::function<void()> work) {
    std::weak_ptr<const char> alive = alive_;
    engine::Runtime::Current().mainThread().PostBackground([alive, work = std::move(work)] {
        if (!alive.expired()) work();
    });
}

// Warns once for each pair of format and id, so an app that retries every few seconds does not
// flood the log. IsAdReady and the banner setters ask config_.Accepts directly and stay silent.
bool HouseAdNetwork::CheckUnit(AdFormat format, const std::string& adUnitId, const char* call) {
    if (config_.Accepts(format, adUnitId)) return true;
    // Unit ids are not secret, but the message names the file to fix rather than echoing input.
    if (!warnedUnits_[std::string(AdFormatKey(format)) + "/" + adUnitId]) {
        warnedUnits_[std::string(AdFormatKey(format)) + "/" + adUnitId] = true;
        engine::LogWarning(std::string("ad network: ") + call + " names an ad unit that is not the " +
                           std::string(AdFormatKey(format)) + " unit of " + kAdNetworkConfigPath + ".json");
    }
    return false;
}

// ---- initialisation ---------------------------------------------------------------------

void HouseAdNetwork::InitializeSdk() {
    if (initializing_ || initialized_) return;
    if (sdkKey_.empty() || sdkKey_ != config_.sdkKey) {
        // Never echo the key: it is a credential.
        engine::LogError(std::string("ad network: the SDK key does not match sdkKey of ") +
                         kAdNetworkConfigPath + ".json; no ads will load");
        // Neither flag is set, so InitializeSdk can be called again after SetSdkKey has supplied
        // the right key.
        return;
    }
    initializing_ = true;
    // Only the due time is noted; Tick does the rest. Called at 10.0 with a latency of 0.5,
    // initialisation ends on the first tick at or after 10.5.
    initAt_ = Now() + config_.initLatency;
}

void HouseAdNetwork::Tick() {
    const double now = Now();
    // Comes before the banner's turn, so a banner created earlier can start its first load in the
    // same tick.
    if (initializing_ && now >= initAt_) {
        initializing_ = false;
        initialized_ = true;
        Post([this] { onSdkInitialized(SdkConfiguration{true, "ZZ"}); });
    }
    for (auto& [format, load] : loads_) {
        // FinishLoad looks up a format that is already in the map, and its events are only posted.
        // No handler can therefore call LoadAd and add an entry while this loop runs.
        if (load.state == Load::State::Loading && now >= load.dueAt) FinishLoad(format);
    }
    // Has to precede the wake requests, as it may start a load or move refreshAt, and those new
    // times need a wake too.
    TickBanner();
    // Each on its own, so that the loop can see which of them are close enough to share a wake.
    ForEachDue([](double at) { engine::WakeRequest::At(at); });
}

std::optional<double> HouseAdNetwork::NextDue() const {
    std::optional<double> due;
    ForEachDue([&due](double at) { due = engine::FrameSchedule::Earliest(due, at); });
    return due;
}

// The conditions mirror those in Tick and TickBanner and must change along with them: a wait left
// out here gets no wake and may end late, and one listed here that Tick does not act on would ask
// for a wake again and again.
void HouseAdNetwork::ForEachDue(const std::function<void(double)>& consider) const {
    if (initializing_) consider(initAt_);
    for (const auto& [format, load] : loads_) {
        if (load.state == Load::State::Loading) consider(load.dueAt);
    }
    if (banner_.created) {
        if (banner_.load.state == Load::State::Loading) {
            consider(banner_.load.dueAt);
        } else if (banner_.load.state == Load::State::Idle && initialized_ &&
                   (banner_.visible || !banner_.current)) {
            consider(banner_.refreshAt);
        }
    }
}

// ---- full-screen formats ------------------------------------------------------------------

void HouseAdNetwork::StartLoad(Load& load, AdFormat format) {
    // Settles the outcome at once; the delay only holds back the news. The random draws come in a
    // fixed order: latency, then fill, then the ad. Adding, dropping or moving one shifts what a
    // given seed yields for everything after it.
    engine::RandomSource& random = engine::Runtime::Current().random();
    load.state = Load::State::Loading;
    load.dueAt = Now() + random.Range(static_cast<float>(config_.loadLatencyMin),
                                      static_cast<float>(config_.loadLatencyMax));
    load.ad = nullptr;
    // At a fill rate of 0.8, a draw of 0.5 fills and one of 0.9 does not. A rate of 1 or more, or
    // fill switched off, takes no draw.
    const bool fills = fillEnabled_ && (config_.fillRate >= 1.0 ||
                                        random.Range(0.0f, 1.0f) < static_cast<float>(config_.fillRate));
    if (!fills) return;
    auto candidates = inventory_.Serving(format);
    if (candidates.empty()) return;
    // Relies on the integer Range leaving out its upper bound: with 3 candidates the index is 0 to
    // 2. An empty list has returned above.
    load.ad = candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

// A null `ad` is allowed, for failures with no ad behind them: network name, creative and revenue
// then keep their defaults.
AdInfo HouseAdNetwork::InfoOf(AdFormat format, const HouseAd* ad, const std::string& placement) const {
    AdInfo info;
    auto unit = config_.adUnits.find(format);
    if (unit != config_.adUnits.end()) info.adUnitIdentifier = unit->second;
    info.adFormat = std::string(AdFormatLabel(format));
    info.placement = placement;
    if (ad) {
        info.networkName = ad->networkName;
        info.creativeIdentifier = ad->id;
        info.revenue = ad->RevenueOf(format);
    }
    return info;
}

// Apart from banners and a load already under way, each call is answered by an event, so a caller
// that waits for loaded or failed is not left hanging by a wrong unit or an early call.
void HouseAdNetwork::LoadAd(AdFormat format, const std::string& adUnitId) {
    if (format == AdFormat::Banner) return;  // banners load themselves once created
    FullScreenAdEvents& events = EventsOf(format);
    if (!CheckUnit(format, adUnitId, "a load")) {
        Post([&events, adUnitId] {
            events.onAdLoadFailed(adUnitId, AdError{kUnknownAdUnit, "unknown ad unit"});
        });
        return;
    }
    if (!initialized_) {
        Post([&events, adUnitId] {
            events.onAdLoadFailed(adUnitId, AdError{kNotInitialized, "the SDK is not initialised"});
        });
        return;
    }
    Load& load = loads_[format];
    if (load.state == Load::State::Loading) return;  // one load at a time per unit
    // The waiting ad is kept and announced again; no new one is drawn until ShowAd has used it up.
    if (load.state == Load::State::Ready) {
        AdInfo info = InfoOf(format, load.ad);
        Post([&events, adUnitId, info] { events.onAdLoaded(adUnitId, info); });
        return;
    }
    StartLoad(load, format);
}

void HouseAdNetwork::FinishLoad(AdFormat format) {
    Load& load = loads_[format];
    FullScreenAdEvents& events = EventsOf(format);
    const std::string unit = config_.adUnits.at(format);
    if (!load.ad) {
        // Back to Idle, so the next LoadAd can start afresh. There is no retry here for
        // full-screen formats; that is up to the caller.
        load.state = Load::State::Idle;
        PostBackground([&events, unit] { events.onAdLoadFailed(unit, AdError{kNoFill, "No fill"}); });
        return;
    }
    load.state = Load::State::Ready;
    AdInfo info = InfoOf(format, load.ad);
    PostBackground([&events, unit, info] { events.onAdLoaded(unit, info); });
}

bool HouseAdNetwork::IsAdReady(AdFormat format, const std::string& adUnitId) const {
    if (!config_.Accepts(format, adUnitId)) return false;
    auto it = loads_.find(format);
    return it != loads_.end() && it->second.state == Load::State::Ready;
}

void HouseAdNetwork::ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement,
                            const std::string& /*customData*/) {
    if (format == AdFormat::Banner) return;
    FullScreenAdEvents& events = EventsOf(format);
    auto fail = [&](int code, std::string message, const HouseAd* ad) {
        AdInfo info = InfoOf(format, ad, placement);
        // InfoOf fills in the configured unit; the id the caller passed replaces it, so the
        // failure can be matched to the call even when that id is the wrong one.
        info.adUnitIdentifier = adUnitId;
        Post([&events, adUnitId, code, message = std::move(message), info] {
            events.onAdDisplayFailed(adUnitId, AdError{code, message}, info);
        });
    };
    if (!CheckUnit(format, adUnitId, "a show")) return fail(kUnknownAdUnit, "unknown ad unit", nullptr);
    Load& load = loads_[format];
    if (load.state != Load::State::Ready) return fail(kNotReady, "no ad is ready", nullptr);
    // Checked before the load is used up: the ad stays Ready and can be shown once the one on
    // screen has closed.
    if (showing_) return fail(kAlreadyShowing, "another full-screen ad is on screen", load.ad);

    const HouseAd* ad = load.ad;
    // Reset after the pointer is copied out and before anything is shown, so the app can load the
    // next ad while this one is on screen. It also means that an ad that fails to draw below is
    // spent.
    load = Load{};  // an ad is shown once
    const AdInfo info = InfoOf(format, ad, placement);

    FullScreenAdRequest request;
    request.format = format;
    request.ad = *ad;
    request.countdownSeconds = config_.countdownSeconds;
    request.rewardedWatchSeconds = format == AdFormat::Rewarded ? config_.rewardedWatchSeconds : 0;

    // The overlay holds these callbacks and may outlive the network, for instance while the
    // runtime shuts down, so each checks `alive` before it touches `this`.
    std::weak_ptr<const char> alive = alive_;
    // Shared, so that copies of the callback still pay one reward between them.
    auto rewarded = std::make_shared<bool>(false);
    FullScreenAdListener listener;
    listener.onClicked = [this, alive, &events, adUnitId, info] {
        if (alive.expired()) return;
        Post([&events, adUnitId, info] { events.onAdClicked(adUnitId, info); });
    };
    listener.onRewardEarned = [this, alive, &events, adUnitId, info, rewarded, format] {
        if (alive.expired() || format != AdFormat::Rewarded || *rewarded) return;
        *rewarded = true;
        Post([&events, adUnitId, info] { events.onAdReceivedReward(adUnitId, AdReward{"reward", 1}, info); });
    };
    listener.onClosed = [this, alive, &events, adUnitId, info] {
        if (alive.expired()) return;
        // Cleared at once rather than in the posted work, so a handler of onAdHidden can already
        // show the next ad.
        showing_ = false;
        Post([&events, adUnitId, info] { events.onAdHidden(adUnitId, info); });
    };

    // Set before the presenter is called: should the ad close within that call, onClosed clears
    // the flag and it stays cleared. Set afterwards, it would block later shows.
    showing_ = true;
    bool shown = false;
    try {
        // No presenter, a false result and an exception all count as not drawn, and end in the
        // same failure event with no impression counted.
        shown = presenter_ && presenter_->ShowFullScreen(request, std::move(listener));
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("ad network: the ad could not be drawn: ") + e.what());
    }
    if (!shown) {
        showing_ = false;
        return fail(kCannotDraw, "the ad could not be drawn", ad);
    }
    Post([&events, adUnitId, info] { events.onAdDisplayed(adUnitId, info); });
    PayImpression(format, info);
}

// The totals move at once, while the event follows from the queue, so impressions() can be ahead
// of what handlers have heard.
void HouseAdNetwork::PayImpression(AdFormat format, const AdInfo& info) {
    ++impressions_;
    revenueTotal_ += info.revenue;
    const std::string unit = info.adUnitIdentifier;
    if (format == AdFormat::Banner) {
        Post([this, unit, info] { banner.onAdRevenuePaid(unit, info); });
    } else {
        FullScreenAdEvents& events = EventsOf(format);
        Post([&events, unit, info] { events.onAdRevenuePaid(unit, info); });
    }
}

// ---- banner -------------------------------------------------------------------------------

void HouseAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition /*position*/) {
    if (!CheckUnit(AdFormat::Banner, adUnitId, "a banner creation")) {
        Post([this, adUnitId] {
            banner.onAdLoadFailed(adUnitId, AdError{kUnknownAdUnit, "unknown ad unit"});
        });
        return;
    }
    if (banner_.created) return;
    // The strip always sits at the bottom of the safe area; a top banner is not offered. The
    // first creative loads on the next tick once the SDK is up.
    banner_.created = true;
}

void HouseAdNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                             const std::string& value) {
    if (!config_.Accepts(AdFormat::Banner, adUnitId)) return;
    // Only the exact text "true" turns it on; any other value turns it off. A strip already up
    // keeps its size until the next PresentBanner.
    if (key == "adaptive_banner") banner_.adaptive = value == "true";
}

void HouseAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    if (!config_.Accepts(AdFormat::Banner, adUnitId)) return;
    banner_.background = color;
    // Puts the same creative up again in the new colour; currentPaid is already set, so no second
    // impression is counted.
    if (banner_.visible && banner_.current) PresentBanner();
}

void HouseAdNetwork::ShowBanner(const std::string& adUnitId) {
    if (!banner_.created || !config_.Accepts(AdFormat::Banner, adUnitId)) return;
    if (banner_.visible) return;
    // Remembered even when no creative has loaded yet; TickBanner then presents the first one as
    // soon as it arrives.
    banner_.visible = true;
    if (banner_.current) PresentBanner();
}

void HouseAdNetwork::HideBanner(const std::string& adUnitId) {
    if (!banner_.created || !config_.Accepts(AdFormat::Banner, adUnitId)) return;
    if (!banner_.visible) return;
    // The creative is kept, so the next ShowBanner puts it straight back up without paying for it
    // again.
    banner_.visible = false;
    if (presenter_) presenter_->HideBanner();
}

// Needs a non-null banner_.current, which each caller checks or has just set.
void HouseAdNetwork::PresentBanner() {
    const std::string unit = config_.adUnits.at(AdFormat::Banner);
    const AdInfo info = InfoOf(AdFormat::Banner, banner_.current);
    BannerRequest request;
    request.ad = *banner_.current;
    request.background = banner_.background;
    request.adaptive = banner_.adaptive;
    std::weak_ptr<const char> alive = alive_;
    request.onClicked = [this, alive, unit, info] {
        if (!alive.expired()) Post([this, unit, info] { banner.onAdClicked(unit, info); });
    };
    if (presenter_) presenter_->ShowBanner(request);
    engine::FrameRequest::Next();  // a new creative, or the strip itself, to draw
    if (!banner_.currentPaid) {
        banner_.currentPaid = true;
        // The refresh time runs from the first showing, not from the load: a creative loaded while
        // hidden and first shown at 100 with a refresh of 30 is due for replacement at 130.
        banner_.refreshAt = Now() + config_.bannerRefreshSeconds;
        PayImpression(AdFormat::Banner, info);
    }
}

void HouseAdNetwork::TickBanner() {
    if (!banner_.created) return;
    const double now = Now();
    Load& load = banner_.load;
    const std::string unit = config_.adUnits.at(AdFormat::Banner);
    if (load.state == Load::State::Loading && now >= load.dueAt) {
        if (load.ad) {
            banner_.current = load.ad;
            // Each new creative earns its own impression, counted when it is first presented,
            // which for a hidden banner may be much later.
            banner_.currentPaid = false;
            const AdInfo info = InfoOf(AdFormat::Banner, load.ad);
            load = Load{};
            Post([this, unit, info] { banner.onAdLoaded(unit, info); });
            if (banner_.visible) PresentBanner();
        } else {
            load = Load{};
            // An earlier creative stays in `current` and on screen through a failed refresh; only
            // the next try is put off.
            banner_.refreshAt = now + config_.bannerRefreshSeconds;  // try again later
            PostBackground([this, unit] { banner.onAdLoadFailed(unit, AdError{kNoFill, "No fill"}); });
        }
        return;
    }
    // A visible banner moves on to a fresh creative; a failed load is retried after a while.
    const bool refreshDue = now >= banner_.refreshAt && (banner_.visible || !banner_.current);
    // The current creative stays up during the load. refreshAt starts at 0, so the first load
    // begins on the first tick after both creation and initialisation.
    if (load.state == Load::State::Idle && refreshDue && initialized_) StartLoad(load, AdFormat::Banner);
}

}  // namespace services
