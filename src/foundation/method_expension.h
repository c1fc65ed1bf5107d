#pragma once

#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

// Text keys of the form "K_" followed by a value's text form, and back.
// Spelling kept on purpose: see src/NAMES.md.
class MethodExpension {
  public:
    MethodExpension() = delete;

    // "K_" + the value's text form: numbers in decimal (the shortest form that reads back the
    // same, for fractions), booleans as "True"/"False", text as it stands.
    template <class T>
    static std::string ToKey(const T& obj) {
        return "K_" + TextOf(obj);
    }

    // The second "_"-separated piece of `obj` as a decimal 32-bit integer: "K_12" and "K_12_3"
    // both give 12. Throws std::out_of_range when there is no "_" (or the number does not fit
    // in 32 bits) and std::invalid_argument when the piece is not a whole number.
    static int FromKey(std::string_view obj);

  private:
    template <class T>
    static std::string TextOf(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            char buffer[64];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            return std::string(buffer, result.ptr);
        } else if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }
};
