#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace services {

// The remote values file cannot be used; the message names the file, line or key.
class RemoteValuesError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the remote values file, a JSON object of key -> value, as the service keeps values:
// text. Strings stay as they are, numbers and booleans become their JSON text, arrays and
// objects their compact JSON. A null value, an empty key or anything but an object is an error.
std::map<std::string, std::string> ParseRemoteValues(std::string_view text, const std::string& where);

// Conversions of a value's text; they never throw.
// An integer within 64 bits as it stands; another finite number truncated toward zero and
// clamped to 64 bits; anything else 0.
std::int64_t RemoteValueToLong(std::string_view text);
// A finite number as it stands; anything else 0.
double RemoteValueToDouble(std::string_view text);
// "1", "true", "t", "yes", "y" and "on" (any case) are true; everything else is false.
bool RemoteValueToBool(std::string_view text);

}  // namespace services
