#pragma once

#include <any>

#include "engine/reflect/reflect.h"

// The natural ordering of reflected field values, as the table comparers use it: numbers
// numerically, booleans false before true, strings by byte order. Other kinds have no
// ordering and raise TableError naming the field.

// True when the value is absent. Only a string that may be absent (std::optional) can be.
bool IsAbsentFieldValue(const engine::FieldInfo& field, const std::any& value);

// Negative, zero or positive. Both values must be present and of the field's type.
int CompareFieldValues(const engine::FieldInfo& field, const std::any& x, const std::any& y);

// The same, but an absent value comes before every present one and two absent values are equal.
int CompareFieldValuesAbsentFirst(const engine::FieldInfo& field, const std::any& x, const std::any& y);
