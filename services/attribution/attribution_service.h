#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace services {

// One ad-revenue report to the attribution service: who paid (the source), how much and in
// what currency, and which network, unit and placement served the impression.
class AttributionAdRevenue {
  public:
    explicit AttributionAdRevenue(std::string source) : source_(std::move(source)) {}

    void SetRevenue(double amount, std::string currency) {
        revenue_ = amount;
        currency_ = std::move(currency);
    }
    void SetAdImpressionsCount(int count) { adImpressionsCount_ = count; }
    void SetAdRevenueNetwork(std::string network) { adRevenueNetwork_ = std::move(network); }
    void SetAdRevenueUnit(std::string unit) { adRevenueUnit_ = std::move(unit); }
    void SetAdRevenuePlacement(std::string placement) { adRevenuePlacement_ = std::move(placement); }
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters_.emplace_back(std::move(key), std::move(value));
    }
    void AddPartnerParameter(std::string key, std::string value) {
        partnerParameters_.emplace_back(std::move(key), std::move(value));
    }

    const std::string& source() const { return source_; }
    const std::optional<double>& revenue() const { return revenue_; }
    const std::string& currency() const { return currency_; }
    const std::optional<int>& adImpressionsCount() const { return adImpressionsCount_; }
    const std::string& adRevenueNetwork() const { return adRevenueNetwork_; }
    const std::string& adRevenueUnit() const { return adRevenueUnit_; }
    const std::string& adRevenuePlacement() const { return adRevenuePlacement_; }
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    const Parameters& callbackParameters() const { return callbackParameters_; }
    const Parameters& partnerParameters() const { return partnerParameters_; }

  private:
    std::string source_;
    std::optional<double> revenue_;
    std::string currency_;
    std::optional<int> adImpressionsCount_;
    std::string adRevenueNetwork_;
    std::string adRevenueUnit_;
    std::string adRevenuePlacement_;
    Parameters callbackParameters_;
    Parameters partnerParameters_;
};

// An install-attribution service, as far as ad revenue goes.
class AttributionService {
  public:
    virtual ~AttributionService() = default;
    virtual void TrackAdRevenue(const AttributionAdRevenue& adRevenue) = 0;
};

// The service of the current runtime: the one installed there, else the local file-backed one.
AttributionService& CurrentAttributionService();
// Installs `service` for the current runtime; null goes back to the local service.
void InstallAttributionService(std::shared_ptr<AttributionService> service);

}  // namespace services
