#pragma once

#include <any>
#include <string>
#include <typeinfo>
#include <utility>

#include "config/field_ordering.h"
#include "config/table_errors.h"
#include "engine/reflect/reflect.h"

// Orders records of one type for a table's sort and key search. It is itself the ordering
// object handed to std::sort and std::lower_bound (operator() is "x before y").
template <class T>
class RecordCompare {
  public:
    virtual ~RecordCompare() = default;

    virtual int Compare(const T& x, const T& y) const { return OnRecordCompare(x, y); }
    // A fresh record carrying `key` in the key field(s), to search for.
    virtual T MakeKeySearch(const std::any& key) const = 0;
    virtual int OnRecordCompare(const T& x, const T& y) const = 0;

    bool operator()(const T& x, const T& y) const { return Compare(x, y) < 0; }
};

namespace config_detail {
// The field accessor a comparer was built for; a name the record type lacks leaves it absent
// and every use of the comparer fails with this error.
inline const engine::FieldInfo& RequireField(const engine::FieldInfo* field, const engine::TypeInfo& type,
                                             const std::string& name) {
    if (!field) throw TableError(type.name + " has no field '" + name + "' to compare records by");
    return *field;
}
}  // namespace config_detail

// Orders by one field; a record whose key is absent comes first.
template <class T>
class ConfigCompareKey : public RecordCompare<T> {
  public:
    explicit ConfigCompareKey(const std::string& fieldname)
        : fieldInfo(T::Reflection().Find(fieldname)), fieldName_(fieldname) {}

    // `key` must hold exactly the key field's type (an int for an int field, a std::string
    // for a string field); anything else raises engine::ReflectError.
    T MakeKeySearch(const std::any& key) const override {
        T probe{};
        Field().set(&probe, key);
        return probe;
    }

    int OnRecordCompare(const T& x, const T& y) const override {
        const engine::FieldInfo& field = Field();
        return CompareFieldValuesAbsentFirst(field, field.get(&x), field.get(&y));
    }

    const engine::FieldInfo* fieldInfo;

  private:
    const engine::FieldInfo& Field() const {
        return config_detail::RequireField(fieldInfo, T::Reflection(), fieldName_);
    }
    std::string fieldName_;
};

// The key of a two-field search.
// Spelling kept on purpose: see src/NAMES.md.
template <class T1, class T2>
struct MakeConpare2keyObject {
    MakeConpare2keyObject() = default;
    MakeConpare2keyObject(T1 first, T2 second) : key_1(std::move(first)), key_2(std::move(second)) {}

    T1 key_1{};
    T2 key_2{};
};

// Orders by a first field and breaks ties by a second. T1 and T2 are the fields' types; the
// search key is a MakeConpare2keyObject<T1, T2>.
template <class T, class T1, class T2>
class ConfigCompare2Key : public RecordCompare<T> {
  public:
    ConfigCompare2Key(const std::string& fieldName_1, const std::string& fieldName_2)
        : fieldInfo_1(T::Reflection().Find(fieldName_1)),
          fieldInfo_2(T::Reflection().Find(fieldName_2)),
          fieldName1_(fieldName_1),
          fieldName2_(fieldName_2) {}

    T MakeKeySearch(const std::any& key) const override {
        const auto* pair = std::any_cast<MakeConpare2keyObject<T1, T2>>(&key);
        if (!pair) {
            throw engine::ReflectError("a two-field search of " + T::Reflection().name +
                                       " takes a MakeConpare2keyObject<" + engine::TypeNameOf<T1>() + ", " +
                                       engine::TypeNameOf<T2>() + "> key, not a " + key.type().name());
        }
        T probe{};
        First().set(&probe, std::any(pair->key_1));
        Second().set(&probe, std::any(pair->key_2));
        return probe;
    }

    int OnRecordCompare(const T& x, const T& y) const override {
        const engine::FieldInfo& first = First();
        const engine::FieldInfo& second = Second();
        if (int order = CompareFieldValues(first, first.get(&x), first.get(&y)); order != 0) return order;
        return CompareFieldValues(second, second.get(&x), second.get(&y));
    }

    const engine::FieldInfo* fieldInfo_1;
    const engine::FieldInfo* fieldInfo_2;

  private:
    const engine::FieldInfo& First() const {
        return config_detail::RequireField(fieldInfo_1, T::Reflection(), fieldName1_);
    }
    const engine::FieldInfo& Second() const {
        return config_detail::RequireField(fieldInfo_2, T::Reflection(), fieldName2_);
    }
    std::string fieldName1_;
    std::string fieldName2_;
};
