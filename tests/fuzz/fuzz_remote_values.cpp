// Fuzzes the remote values file reader and the value conversions: any bytes must either be
// read or refused with RemoteValuesError, and every conversion must return without failing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/remote_config/remote_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    services::RemoteValueToLong(text);
    services::RemoteValueToDouble(text);
    services::RemoteValueToBool(text);
    try {
        for (const auto& [key, value] : services::ParseRemoteValues(text, "remote_config.json")) {
            if (key.empty()) __builtin_trap();  // refused by the reader
            services::RemoteValueToLong(value);
            services::RemoteValueToDouble(value);
            services::RemoteValueToBool(value);
        }
    } catch (const services::RemoteValuesError&) {
    }
    return 0;
}
