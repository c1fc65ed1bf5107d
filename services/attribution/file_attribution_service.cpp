/*
 * Turns each ad-revenue report into one JSON line and appends it to the attribution log, where a
 * failed append loses the record with a warning. It also keeps the runtime's attribution service
 * in an extension slot, filled by installation or by the first lookup.
 */
#include "services/attribution/file_attribution_service.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/reflect/reflect.h"

namespace services {

namespace {
engine::Json ParametersJson(const AttributionAdRevenue::Parameters& parameters) {
    engine::Json out = engine::Json::object();
    // A repeated key keeps only its last value: a=1 followed by a=2 leaves a=2.
    for (const auto& [key, value] : parameters) out[key] = value;
    return out;
}
}  // namespace

std::string FileAttributionService::RecordLine(const AttributionAdRevenue& r) {
    engine::Json line = engine::Json::object();
    line["source"] = r.source();
    // A revenue that was never set is written as null, which keeps it distinct from a reported 0.
    line["revenue"] = r.revenue() ? engine::Json(*r.revenue()) : engine::Json(nullptr);
    line["currency"] = r.currency();
    line["network"] = r.adRevenueNetwork();
    line["ad_unit"] = r.adRevenueUnit();
    line["placement"] = r.adRevenuePlacement();
    // Unlike revenue, an unset count leaves its key out altogether, as do empty parameter lists
    // below.
    if (r.adImpressionsCount()) line["impressions"] = *r.adImpressionsCount();
    if (!r.callbackParameters().empty()) line["callback_params"] = ParametersJson(r.callbackParameters());
    if (!r.partnerParameters().empty()) line["partner_params"] = ParametersJson(r.partnerParameters());
    // An indent of -1 keeps the record on a single line, and invalid UTF-8 is replaced instead of
    // throwing.
    return line.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

void FileAttributionService::TrackAdRevenue(const AttributionAdRevenue& adRevenue) {
    if (const auto error = records_.Append(RecordLine(adRevenue)); !error.empty())
        engine::LogWarning("attribution: " + error + "; the record is lost");
}

namespace {
struct AttributionSlot {
    explicit AttributionSlot(engine::Runtime&) {}
    std::shared_ptr<AttributionService> service;
};
}  // namespace

AttributionService& CurrentAttributionService() {
    engine::Runtime& runtime = engine::Runtime::Current();
    auto& slot = runtime.Extension<AttributionSlot>();
    if (!slot.service) slot.service = std::make_shared<FileAttributionService>(runtime.dataFolder());
    return *slot.service;
}

void InstallAttributionService(std::shared_ptr<AttributionService> service) {
    engine::Runtime::Current().Extension<AttributionSlot>().service = std::move(service);
}

}  // namespace services
