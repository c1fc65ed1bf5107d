/*
 * Compares two type-erased values by switching on the field's kind, unpacking both to that kind's
 * C++ type and ordering them with `<`. CompareFieldValuesAbsentFirst settles absent strings itself
 * and passes only present pairs on to CompareFieldValues, which throws on an absent one.
 */
#include "config/field_ordering.h"

#include <cstdint>
#include <optional>
#include <string>

#include "config/table_errors.h"

namespace {

// Needs only `<` from the type: 2 against 5 gives -1, 5 against 2 gives 1, and equal values give
// 0.
template <class V>
int Order(const V& a, const V& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

template <class V>
const V& As(const engine::FieldInfo& field, const std::any& value) {
    // The pointer form of any_cast returns null on a mismatch and accepts the exact type only, so
    // an int held for an Int64 field raises TableError. The reference returned below points into
    // `value` and lasts no longer than it.
    const V* typed = std::any_cast<V>(&value);
    if (!typed) throw TableError("field '" + field.name + "' does not hold a " + field.typeName + " value");
    return *typed;
}

}  // namespace

bool IsAbsentFieldValue(const engine::FieldInfo& field, const std::any& value) {
    if (field.kind != engine::FieldKind::OptionalString) return false;
    return !As<std::optional<std::string>>(field, value).has_value();
}

int CompareFieldValues(const engine::FieldInfo& field, const std::any& x, const std::any& y) {
    using engine::FieldKind;
    switch (field.kind) {
        case FieldKind::Bool:
            return Order(As<bool>(field, x), As<bool>(field, y));
        case FieldKind::Int:
            return Order(As<int>(field, x), As<int>(field, y));
        case FieldKind::Int64:
            return Order(As<std::int64_t>(field, x), As<std::int64_t>(field, y));
        case FieldKind::Float:
            return Order(As<float>(field, x), As<float>(field, y));
        case FieldKind::Double:
            return Order(As<double>(field, x), As<double>(field, y));
        case FieldKind::String:
            return Order(As<std::string>(field, x), As<std::string>(field, y));
        case FieldKind::OptionalString: {
            const auto& a = As<std::optional<std::string>>(field, x);
            const auto& b = As<std::optional<std::string>>(field, y);
            if (!a || !b) throw TableError("field '" + field.name + "' has an absent value to compare");
            return Order(*a, *b);
        }
        default:
            throw TableError("field '" + field.name + "' holds " + field.typeName +
                             ", which has no natural ordering to sort or search by");
    }
}

int CompareFieldValuesAbsentFirst(const engine::FieldInfo& field, const std::any& x, const std::any& y) {
    const bool xAbsent = IsAbsentFieldValue(field, x);
    const bool yAbsent = IsAbsentFieldValue(field, y);
    // Two absent values give 0, absent against present -1, present against absent 1.
    if (xAbsent || yAbsent) return xAbsent == yAbsent ? 0 : (xAbsent ? -1 : 1);
    return CompareFieldValues(field, x, y);
}
