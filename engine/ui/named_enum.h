#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/reflect/reflect.h"

namespace engine {

// Field traits for enums authored by name ("MiddleCenter") or by number (4). Dumps write the
// name. An enum opts in with a function `std::span<const std::string_view> EnumNames(E)` found
// by argument lookup and a specialisation `template <> struct FieldTraits<E> : NamedEnumTraits<E> {};`.
template <class E>
struct NamedEnumTraits {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string Name() { return "enum"; }
    static void Read(E& v, const Json& j, FieldContext*) {
        const auto names = EnumNames(E{});
        if (j.is_number_integer()) {
            const auto index = j.get<long long>();
            if (index < 0 || index >= static_cast<long long>(names.size())) {
                throw ReflectError("enum value " + std::to_string(index) + " is out of range (0.." +
                                   std::to_string(names.size() - 1) + ")");
            }
            v = static_cast<E>(index);
            return;
        }
        if (!j.is_string()) throw ReflectError("expected a name or a number, got " + DescribeJsonType(j));
        const std::string text = j.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                v = static_cast<E>(i);
                return;
            }
        }
        std::string known;
        for (auto name : names) known += (known.empty() ? "" : ", ") + std::string(name);
        throw ReflectError("unknown value '" + text + "' (known: " + known + ")");
    }
    static Json Write(const E& v, FieldContext*) {
        const auto names = EnumNames(E{});
        const auto index = static_cast<std::size_t>(v);
        return index < names.size() ? Json(std::string(names[index])) : Json(static_cast<int>(v));
    }
};

}  // namespace engine
