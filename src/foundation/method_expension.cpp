/*
 * Reads the integer back out of a text key. The sign is taken off by hand and the digits are
 * parsed into 64 bits, so the 32-bit limits are tested on the signed value: "K_-2147483648" is
 * accepted and "K_2147483648" is out of range.
 */
#include "foundation/method_expension.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

int MethodExpension::FromKey(std::string_view obj) {
    const auto first = obj.find('_');
    if (first == std::string_view::npos)
        throw std::out_of_range("FromKey: the key '" + std::string(obj) + "' has no '_'");
    std::string_view piece = obj.substr(first + 1);
    piece = piece.substr(0, piece.find('_'));

    std::string_view digits = piece;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A second sign is refused because from_chars would accept a minus itself and turn "K_--5"
    // into 5. Digits too many for 64 bits are still consumed to the end, so they pass here and are
    // reported as out of range below.
    if (digits.empty() || error == std::errc::invalid_argument || end != digits.data() + digits.size() ||
        digits.front() == '-' || digits.front() == '+') {
        throw std::invalid_argument("FromKey: '" + std::string(piece) + "' in the key '" + std::string(obj) +
                                    "' is not a whole number");
    }
    if (negative) value = -value;
    if (error == std::errc::result_out_of_range || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        throw std::out_of_range("FromKey: '" + std::string(piece) + "' in the key '" + std::string(obj) +
                                "' does not fit in 32 bits");
    }
    return static_cast<int>(value);
}
