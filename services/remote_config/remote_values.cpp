/*
 * Turns the server file's text into a map of key to text, and turns such text into numbers and
 * booleans when asked. Parsing is strict and throws RemoteValuesError, so one bad entry rejects
 * the whole file. The conversions are lenient and fall back to 0 or false.
 */
#include "services/remote_config/remote_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/assets/json_depth.h"
#include "engine/assets/resources.h"

namespace services {

namespace {
// Returns a view into the caller's text, so it must not outlive that text. All-blank input gives
// an empty view.
std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool ParseDouble(std::string_view s, double& out) {
    s = Trim(s);
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    double value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed, so "12abc" fails. from_chars accepts "inf" and "nan", which
    // the finite check turns away. `out` is untouched on failure.
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Values are flat in practice; a deeply nested document is refused before it is parsed, since
// parsing and freeing it would recurse once per level.
constexpr int kMaxDepth = 64;

void CheckDepth(std::string_view text, const std::string& where) {
    if (engine::FindNestingBeyond(text, kMaxDepth)) {
        throw RemoteValuesError(where + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
    }
}
}  // namespace

std::map<std::string, std::string> ParseRemoteValues(std::string_view text, const std::string& where) {
    CheckDepth(text, where);
    engine::Json json;
    try {
        json = engine::ParseJsonText(std::string(text), where);
    } catch (const std::exception& e) {
        // Parser errors are rethrown as RemoteValuesError, so callers see one type for bad
        // content.
        throw RemoteValuesError(e.what());
    }
    if (!json.is_object()) {
        throw RemoteValuesError(where + ": expected a JSON object of key -> value, got " +
                                engine::DescribeJsonType(json));
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.items()) {
        if (key.empty()) throw RemoteValuesError(where + ": a key is empty");
        if (value.is_null()) throw RemoteValuesError(where + ": " + key + ": a value cannot be null");
        // Strings are taken directly because dump would add quotes. An array [1, 2] becomes
        // "[1,2]", and invalid UTF-8 inside it is replaced instead of throwing.
        values[key] = value.is_string() ? value.get<std::string>()
                                        : value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    }
    return values;
}

std::int64_t RemoteValueToLong(std::string_view text) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t whole = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), whole);
    // Whole numbers are tried first because a double is exact only up to 2^53: "9007199254740993"
    // would lose its last digit. "2.9" stops at the point, fails this test and is truncated to 2
    // below.
    if (!s.empty() && error == std::errc() && end == s.data() + s.size()) return whole;
    double value = 0;
    if (!ParseDouble(text, value)) return 0;
    value = std::trunc(value);
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    // Strictly less, because -2^63 itself fits. Both limits must be tested before the cast, which
    // is undefined for a value out of range.
    if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

double RemoteValueToDouble(std::string_view text) {
    double value = 0;
    return ParseDouble(text, value) ? value : 0.0;
}

bool RemoteValueToBool(std::string_view text) {
    std::string s(Trim(text));
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // non-ASCII bytes can be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Compares words, not numbers, so " Yes " is true but "2" and "1.0" are false.
    return s == "1" || s == "true" || s == "t" || s == "yes" || s == "y" || s == "on";
}

}  // namespace services
