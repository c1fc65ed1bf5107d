#pragma once

#include <filesystem>
#include <string>

#include "engine/host/json_lines_log.h"
#include "services/attribution/attribution_service.h"

namespace services {

// The local attribution service: every tracked ad revenue is appended as one JSON line to
// attribution.jsonl (whole lines only, rotated at 8 MiB into attribution.jsonl.1; see
// engine::JsonLinesLog), e.g.
//   {"source": "applovin_max_sdk", "revenue": 0.009, "currency": "USD", "network": "...",
//    "ad_unit": "...", "placement": ""}
class FileAttributionService final : public AttributionService {
  public:
    explicit FileAttributionService(std::filesystem::path folder)
        : folder_(std::move(folder)), records_(folder_ / "attribution.jsonl") {}

    void TrackAdRevenue(const AttributionAdRevenue& adRevenue) override;

    std::filesystem::path recordsFile() const { return folder_ / "attribution.jsonl"; }
    static std::string RecordLine(const AttributionAdRevenue& adRevenue);

  private:
    std::filesystem::path folder_;
    engine::JsonLinesLog records_;
};

}  // namespace services
