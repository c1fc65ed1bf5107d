/*
 * Picks the ad network that callers talk to and keeps it in a slot on the current runtime. An
 * installed network wins; otherwise the house network is started on first demand, and a frame hook
 * ticks it from then on. A start that throws leaves the offline network in the slot, so it is not
 * tried again in that runtime.
 */
#include "services/ad_network/current_ad_network.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "services/ad_network/house_ad_network.h"
#include "services/ad_network/overlay_ad_presenter.h"

namespace services {

namespace {

// Stands in when the house network's files are unusable: nothing initialises or loads.
class OfflineAdNetwork final : public AdNetwork {
  public:
    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override {}
    bool IsInitialized() const override { return false; }
    void LoadAd(AdFormat, const std::string&) override {}
    bool IsAdReady(AdFormat, const std::string&) const override { return false; }
    void ShowAd(AdFormat format, const std::string& adUnitId, const std::string&,
                const std::string&) override {
        if (format == AdFormat::Banner) return;
        FullScreenAdEvents& events = EventsOf(format);
        // Posted rather than called in place, as the house network does, so the caller hears of
        // the failure after ShowAd has returned. The id is copied, since the argument may be gone
        // by then.
        engine::Runtime::Current().mainThread().Post([&events, adUnitId] {
            events.onAdDisplayFailed(adUnitId, AdError{-1, "the ad network is offline"}, AdInfo{});
        });
    }
    void CreateBanner(const std::string&, BannerPosition) override {}
    void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
    void SetBannerBackgroundColor(const std::string&, engine::Color) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
};

struct AdNetworkSlot {
    explicit AdNetworkSlot(engine::Runtime&) {}
    std::shared_ptr<AdNetwork> installed;
    std::shared_ptr<AdNetwork> house;  // the house network, or the offline one
    // Set only when the house network itself started; null beside a filled `house` means the
    // offline one is in use.
    HouseAdNetwork* houseNetwork = nullptr;
};

AdNetworkSlot& Slot() {
    return engine::Runtime::Current().Extension<AdNetworkSlot>();
}

void StartHouseNetwork(AdNetworkSlot& slot) {
    engine::Runtime& runtime = engine::Runtime::Current();
    std::shared_ptr<HouseAdNetwork> house;
    try {
        house = HouseAdNetwork::FromAssets(MakeOverlayAdPresenter());
    } catch (const std::exception& e) {
        engine::LogError(std::string("ad network: ") + e.what() + "; ads are off");
        slot.house = std::make_shared<OfflineAdNetwork>();
        return;
    }
    // The hook holds a weak pointer, so it does not keep the network alive and does nothing once
    // it is gone.
    std::weak_ptr<HouseAdNetwork> weak = house;
    // Loads end and banners refresh on wakes too: the network asks for a frame when it changes
    // what is shown (HouseAdNetwork::Tick).
    runtime.AddFrameHook(
        engine::FramePhase::LateUpdate,
        [weak] {
            if (auto network = weak.lock()) network->Tick();
        },
        engine::HookRuns::InFramesAndWakes);
    // Taken before the move below empties the local pointer.
    slot.houseNetwork = house.get();
    slot.house = std::move(house);
}

}  // namespace

AdNetwork& CurrentAdNetwork() {
    AdNetworkSlot& slot = Slot();
    if (slot.installed) return *slot.installed;
    if (!slot.house) StartHouseNetwork(slot);
    return *slot.house;
}

void InstallAdNetwork(std::shared_ptr<AdNetwork> network) {
    // `house` is left alone: a house network already started keeps its loads and goes on ticking
    // until null brings it back.
    Slot().installed = std::move(network);
}

HouseAdNetwork* CurrentHouseAdNetwork() {
    AdNetworkSlot& slot = Slot();
    if (slot.installed) return nullptr;
    if (!slot.house) StartHouseNetwork(slot);
    return slot.houseNetwork;
}

}  // namespace services
