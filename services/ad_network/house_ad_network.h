#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "services/ad_network/ad_network.h"
#include "services/ad_network/ad_network_config.h"
#include "services/ad_network/ad_presenter.h"

namespace services {

// The local ad network: serves house ads from the inventory with the fill rate and load
// latency of its config, drawing from the runtime's seeded random source, and puts them on
// screen through its presenter. Time is the runtime's unscaled clock, moved on by Tick.
// Every notification is posted to the main-thread queue, so it arrives on a later frame. The
// load results of the full-screen formats and a banner's failed load arrive as background work
// (MainThreadQueue::PostBackground): a handler that changes what is shown asks for a frame.
class HouseAdNetwork final : public AdNetwork {
  public:
    HouseAdNetwork(AdNetworkConfig config, AdInventory inventory, std::unique_ptr<AdPresenter> presenter);
    ~HouseAdNetwork() override;

    // Reads Ads/AdNetwork.json and Ads/Inventory.json under the current runtime's assets
    // folder. Throws AdNetworkConfigError naming the file and field.
    static std::unique_ptr<HouseAdNetwork> FromAssets(std::unique_ptr<AdPresenter> presenter);

    // Whether loads requested from now on fill (a load already under way keeps its outcome).
    void SetFillEnabled(bool fill) { fillEnabled_ = fill; }
    bool fillEnabled() const { return fillEnabled_; }
    const AdNetworkConfig& config() const { return config_; }
    int impressions() const { return impressions_; }
    double revenueTotal() const { return revenueTotal_; }
    bool fullScreenShowing() const { return showing_; }

    // Finishes initialisation, loads and banner refreshes that are due. Once a frame and on
    // wakes between frames (it changes nothing drawn but the banner, and asks for a frame when
    // it puts one up); asks for a wake at each time one of them falls due.
    void Tick();
    // The runtime's unscaled time at which the next of them falls due; nothing while none waits.
    std::optional<double> NextDue() const;
    // Calls `consider` with the time of each of them that waits.
    void ForEachDue(const std::function<void(double)>& consider) const;

    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement,
                const std::string& customData) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

  private:
    struct Load {
        enum class State { Idle, Loading, Ready } state = State::Idle;
        double dueAt = 0;
        const HouseAd* ad = nullptr;  // drawn when the load was requested; null: no fill
    };
    struct Banner {
        bool created = false;
        bool visible = false;
        bool adaptive = false;
        engine::Color background{0, 0, 0, 1};
        Load load;
        const HouseAd* current = nullptr;
        bool currentPaid = false;  // the current creative's impression has been counted
        double refreshAt = 0;
    };

    static double Now();
    void Post(std::function<void()> work);
    void PostBackground(std::function<void()> work);
    void StartLoad(Load& load, AdFormat format);
    AdInfo InfoOf(AdFormat format, const HouseAd* ad, const std::string& placement = "") const;
    void FinishLoad(AdFormat format);
    void TickBanner();
    void PresentBanner();
    void PayImpression(AdFormat format, const AdInfo& info);
    bool CheckUnit(AdFormat format, const std::string& adUnitId, const char* call);

    AdNetworkConfig config_;
    AdInventory inventory_;
    std::unique_ptr<AdPresenter> presenter_;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    double initAt_ = 0;
    bool fillEnabled_ = true;
    bool showing_ = false;
    std::map<AdFormat, Load> loads_;
    Banner banner_;
    int impressions_ = 0;
    double revenueTotal_ = 0;
    std::map<std::string, bool> warnedUnits_;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

}  // namespace services
