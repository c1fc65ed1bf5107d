#pragma once

// One field-table mechanism for the whole program: a type lists its fields in declaration
// order with REFLECT (plain records) or REFLECT_DERIVED (components and data assets), and
// gets each field's name, kind and a dynamic get/set, plus JSON reading and writing. The
// same tables serve templates and scenes, data assets, the save document, the table import,
// the driver's addresses and the state dump.

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

class Asset;
class GameObject;
class Component;
template <class T>
class Ref;
struct TypeInfo;

using Json = nlohmann::ordered_json;

// A reflection usage error: unknown field, wrong value type, malformed JSON value.
class ReflectError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An asset a field names exists but cannot be read (empty, not its format, a folder, beyond
// the decode limits). A list leaves that entry out and a component's field stays empty, each
// through FieldContext::LeaveOut, so one bad file costs what names it and no more.
class UnreadableAssetError : public ReflectError {
  public:
    UnreadableAssetError(std::string resourcePath, const std::string& why)
        : ReflectError(why), resourcePath_(std::move(resourcePath)) {}
    const std::string& resourcePath() const { return resourcePath_; }

  private:
    std::string resourcePath_;
};

// A reference names a path where the template has no object (a renamed or moved child). Like
// an authored key that names no field, it is the author's slip, not a reason to build nothing:
// a template build leaves the field empty through FieldContext::LeaveOutReference.
class DanglingReferenceError : public ReflectError {
  public:
    using ReflectError::ReflectError;
};

enum class FieldKind {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    OptionalString,
    Enum,
    Color,
    Vector2,
    Vector3,
    List,
    Record,
    SharedRecord,
    Asset,
    ObjectRef,
    ComponentRef,
};

// True for kinds whose value is a plain number, string or boolean (shown in state dumps).
bool IsPlainKind(FieldKind kind);

// What reading and writing fields needs from its surroundings: loading assets by resource
// path and resolving or naming references to scene objects.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    virtual std::shared_ptr<Asset> LoadAsset(const Json& ref) = 0;
    virtual Json NameAsset(const std::shared_ptr<Asset>& asset) = 0;
    virtual GameObject* ResolveObject(const Json& ref) = 0;
    virtual Json NameObject(const GameObject* object) = 0;
    // Goes on without what `error` names: true after reporting it; false (the default) makes
    // the reader throw as for any bad field.
    virtual bool LeaveOut(const UnreadableAssetError& error) {
        (void)error;
        return false;
    }
    // The same for a reference to nothing: true after reporting `error`.
    virtual bool LeaveOutReference(const DanglingReferenceError& error) {
        (void)error;
        return false;
    }
};

struct FieldInfo {
    std::string name;
    FieldKind kind{};
    const std::type_info* type = nullptr;
    std::string typeName;
    const TypeInfo* record = nullptr;   // nested record type, for Record / SharedRecord
    const TypeInfo* element = nullptr;  // record type of a list's items, for lists of records
    std::function<std::any(const void*)> get;
    std::function<void(void*, const std::any&)> set;  // throws ReflectError on a wrong type
    std::function<void(void*, const Json&, FieldContext*)> read;
    std::function<Json(const void*, FieldContext*)> write;
    // For SharedRecord fields: the raw record held by a value of this field (null when absent).
    std::function<void*(const std::any&)> recordOf;
    // For reference fields: the scene object the field refers to on an owner (null when none).
    std::function<GameObject*(const void*)> refTarget;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;  // base fields first, then own, each in declaration order

    const FieldInfo* Find(std::string_view field) const;
    bool IsA(const TypeInfo& other) const;
    // Reads every member named after a field; members without a field are ignored, fields
    // without a member keep their values. With `emptyUnreadable`, an asset field naming a file
    // that cannot be read keeps its value too, once the context has reported it (LeaveOut).
    void Read(void* object, const Json& json, FieldContext* context, bool emptyUnreadable = false) const;
    Json Write(const void* object, FieldContext* context) const;
    // The members of `json` that no field reads, as paths from it ("_btnHott", "items[2].Icn"),
    // looking into nested records and lists of records. Read ignores them; authored files
    // report them, since there an unread member is a typing mistake.
    std::vector<std::string> UnreadMembers(const Json& json) const;
};

template <class T>
concept Reflected = requires {
    { T::Reflection() } -> std::same_as<const TypeInfo&>;
};

std::string DescribeJsonType(const Json& json);

// ---- field traits: how each supported C++ type is read, written and named ----------------

template <class T, class = void>
struct FieldTraits;  // unsupported field type: add a specialisation

namespace detail {
template <class T>
T ReadNumber(const Json& j, const char* what) {
    if (!j.is_number()) throw ReflectError(std::string("expected ") + what + ", got " + DescribeJsonType(j));
    const double wide = j.get<double>();
    // A value the field cannot hold would turn infinite and be written back as null.
    if (!(wide >= -std::numeric_limits<T>::max() && wide <= std::numeric_limits<T>::max())) {
        throw ReflectError(std::string("number out of range for ") + what);
    }
    return j.get<T>();
}
float ReadFloatAt(const Json& j, std::size_t i);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string Name() { return "bool"; }
    static void Read(bool& v, const Json& j, FieldContext*) {
        if (!j.is_boolean()) throw ReflectError("expected a boolean, got " + DescribeJsonType(j));
        v = j.get<bool>();
    }
    static Json Write(const bool& v, FieldContext*) { return v; }
};

template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string Name() { return "int"; }
    static void Read(int& v, const Json& j, FieldContext*) {
        if (!j.is_number_integer()) throw ReflectError("expected an integer, got " + DescribeJsonType(j));
        auto wide = j.get<std::int64_t>();
        if (wide < INT32_MIN || wide > INT32_MAX) throw ReflectError("integer out of 32-bit range");
        v = static_cast<int>(wide);
    }
    static Json Write(const int& v, FieldContext*) { return v; }
};

template <>
struct FieldTraits<std::int64_t> {
    static constexpr FieldKind kind = FieldKind::Int64;
    static std::string Name() { return "int64"; }
    static void Read(std::int64_t& v, const Json& j, FieldContext*) {
        if (!j.is_number_integer()) throw ReflectError("expected an integer, got " + DescribeJsonType(j));
        v = j.get<std::int64_t>();
    }
    static Json Write(const std::int64_t& v, FieldContext*) { return v; }
};

template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string Name() { return "float"; }
    static void Read(float& v, const Json& j, FieldContext*) { v = detail::ReadNumber<float>(j, "a number"); }
    static Json Write(const float& v, FieldContext*) { return v; }
};

template <>
struct FieldTraits<double> {
    static constexpr FieldKind kind = FieldKind::Double;
    static std::string Name() { return "double"; }
    static void Read(double& v, const Json& j, FieldContext*) {
        v = detail::ReadNumber<double>(j, "a number");
    }
    static Json Write(const double& v, FieldContext*) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string Name() { return "string"; }
    static void Read(std::string& v, const Json& j, FieldContext*) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_string()) throw ReflectError("expected a string, got " + DescribeJsonType(j));
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, FieldContext*) { return v; }
};

// A string that may be absent (written as null).
template <>
struct FieldTraits<std::optional<std::string>> {
    static constexpr FieldKind kind = FieldKind::OptionalString;
    static std::string Name() { return "string"; }
    static void Read(std::optional<std::string>& v, const Json& j, FieldContext*) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) throw ReflectError("expected a string or null, got " + DescribeJsonType(j));
        v = j.get<std::string>();
    }
    static Json Write(const std::optional<std::string>& v, FieldContext*) {
        return v ? Json(*v) : Json(nullptr);
    }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static std::string Name() { return "enum"; }
    static void Read(E& v, const Json& j, FieldContext*) {
        if (!j.is_number_integer()) throw ReflectError("expected an enum number, got " + DescribeJsonType(j));
        v = static_cast<E>(j.get<int>());
    }
    static Json Write(const E& v, FieldContext*) { return static_cast<int>(v); }
};

// Colours are written as [r, g, b, a]; {"r":..,"g":..,"b":..,"a":..} is read too.
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string Name() { return "Color"; }
    static void Read(Color& v, const Json& j, FieldContext*);
    static Json Write(const Color& v, FieldContext*) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldTraits<Vector2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static std::string Name() { return "Vector2"; }
    static void Read(Vector2& v, const Json& j, FieldContext*) {
        v = {detail::ReadFloatAt(j, 0), detail::ReadFloatAt(j, 1)};
    }
    static Json Write(const Vector2& v, FieldContext*) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vector3> {
    static constexpr FieldKind kind = FieldKind::Vector3;
    static std::string Name() { return "Vector3"; }
    static void Read(Vector3& v, const Json& j, FieldContext*) {
        v = {detail::ReadFloatAt(j, 0), detail::ReadFloatAt(j, 1), detail::ReadFloatAt(j, 2)};
    }
    static Json Write(const Vector3& v, FieldContext*) { return Json::array({v.x, v.y, v.z}); }
};

// A nested record held by value, written as a JSON object of its fields.
template <Reflected R>
struct FieldTraits<R> {
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string Name() { return R::Reflection().name; }
    static void Read(R& v, const Json& j, FieldContext* c) {
        if (!j.is_object())
            throw ReflectError("expected an object for " + Name() + ", got " + DescribeJsonType(j));
        R fresh{};
        R::Reflection().Read(&fresh, j, c);
        v = std::move(fresh);
    }
    static Json Write(const R& v, FieldContext* c) { return R::Reflection().Write(&v, c); }
};

// A shared record that may be absent (null): reads hand out the same object.
template <Reflected R>
struct FieldTraits<std::shared_ptr<R>, std::enable_if_t<!std::is_base_of_v<Asset, R>>> {
    static constexpr FieldKind kind = FieldKind::SharedRecord;
    static std::string Name() { return R::Reflection().name; }
    static void Read(std::shared_ptr<R>& v, const Json& j, FieldContext* c) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_object())
            throw ReflectError("expected an object for " + Name() + ", got " + DescribeJsonType(j));
        auto fresh = std::make_shared<R>();
        R::Reflection().Read(fresh.get(), j, c);
        v = std::move(fresh);
    }
    static Json Write(const std::shared_ptr<R>& v, FieldContext* c) {
        return v ? R::Reflection().Write(v.get(), c) : Json(nullptr);
    }
};

// A list. std::vector<T> by value, or std::shared_ptr<std::vector<T>> when it may be absent and
// is shared between the document and its readers.
template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr FieldKind kind = FieldKind::List;
    static std::string Name() { return "list<" + FieldTraits<T>::Name() + ">"; }
    static void Read(std::vector<T>& v, const Json& j, FieldContext* c) {
        if (!j.is_array()) throw ReflectError("expected an array, got " + DescribeJsonType(j));
        std::vector<T> fresh(j.size());
        std::size_t kept = 0;
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldTraits<T>::Read(fresh[kept], j[i], c);
                ++kept;
            } catch (const UnreadableAssetError& e) {
                // The entry goes; the ones after it move up.
                if (!c || !c->LeaveOut(e)) throw ReflectError("[" + std::to_string(i) + "]: " + e.what());
                fresh[kept] = T();
            } catch (const DanglingReferenceError& e) {
                // Keeps its kind: the field that holds the list is what a build leaves empty.
                throw DanglingReferenceError("[" + std::to_string(i) + "]: " + e.what());
            } catch (const ReflectError& e) {
                throw ReflectError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        fresh.resize(kept);
        v = std::move(fresh);
    }
    static Json Write(const std::vector<T>& v, FieldContext* c) {
        Json out = Json::array();
        for (const auto& item : v) out.push_back(FieldTraits<T>::Write(item, c));
        return out;
    }
};

template <class T>
struct FieldTraits<std::shared_ptr<std::vector<T>>> {
    static constexpr FieldKind kind = FieldKind::List;
    static std::string Name() { return "list<" + FieldTraits<T>::Name() + ">"; }
    static void Read(std::shared_ptr<std::vector<T>>& v, const Json& j, FieldContext* c) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        auto fresh = std::make_shared<std::vector<T>>();
        FieldTraits<std::vector<T>>::Read(*fresh, j, c);
        v = std::move(fresh);
    }
    static Json Write(const std::shared_ptr<std::vector<T>>& v, FieldContext* c) {
        return v ? FieldTraits<std::vector<T>>::Write(*v, c) : Json(nullptr);
    }
};

// Assets (sprites, clips, templates, data assets) are referred to by resource path.
std::shared_ptr<Asset> ReadAssetRef(const Json& j, FieldContext* c);
Json WriteAssetRef(const std::shared_ptr<Asset>& asset, FieldContext* c);

template <class A>
struct FieldTraits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string Name() { return "asset"; }
    static void Read(std::shared_ptr<A>& v, const Json& j, FieldContext* c) {
        auto asset = ReadAssetRef(j, c);
        auto typed = std::dynamic_pointer_cast<A>(asset);
        if (asset && !typed) throw ReflectError("the asset " + j.dump() + " has another type");
        v = std::move(typed);
    }
    static Json Write(const std::shared_ptr<A>& v, FieldContext* c) { return WriteAssetRef(v, c); }
};

// References to scene objects and components have their traits next to Ref (engine/core/ref.h).

// ---- building the tables --------------------------------------------------------------

template <class T>
std::string TypeNameOf() {
    if constexpr (requires { FieldTraits<T>::Name(); }) {
        return FieldTraits<T>::Name();
    } else {
        return typeid(T).name();
    }
}

namespace detail {
// The items of a list field: those of std::vector, or what a list-like type's traits name as
// their `Item` (authored event listeners are lists of calls).
template <class T>
struct ListItem {
    using type = void;
};
template <class T>
requires requires {
    typename FieldTraits<T>::Item;
}
struct ListItem<T> {
    using type = typename FieldTraits<T>::Item;
};
template <class T>
struct ListItem<std::vector<T>> {
    using type = T;
};
template <class T>
struct ListItem<std::shared_ptr<std::vector<T>>> {
    using type = T;
};
// The record type of a list's items, or null when they are not records.
template <class List>
const TypeInfo* ListItemRecord() {
    using Item = typename ListItem<List>::type;
    if constexpr (std::is_void_v<Item>) {
        return nullptr;
    } else if constexpr (FieldTraits<Item>::kind == FieldKind::Record) {
        return &Item::Reflection();
    } else if constexpr (FieldTraits<Item>::kind == FieldKind::SharedRecord) {
        return &Item::element_type::Reflection();
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <class Owner, class T>
FieldInfo MakeField(const char* name, T Owner::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<T>::kind;
    f.type = &typeid(T);
    f.typeName = FieldTraits<T>::Name();
    std::string fieldName = name;
    f.get = [member](const void* o) -> std::any { return static_cast<const Owner*>(o)->*member; };
    f.set = [member, fieldName](void* o, const std::any& value) {
        const T* typed = std::any_cast<T>(&value);
        if (!typed) {
            throw ReflectError("field '" + fieldName + "' holds " + FieldTraits<T>::Name() +
                               ", not a value of another type (" + value.type().name() + ")");
        }
        static_cast<Owner*>(o)->*member = *typed;
    };
    f.read = [member](void* o, const Json& j, FieldContext* c) {
        FieldTraits<T>::Read(static_cast<Owner*>(o)->*member, j, c);
    };
    f.write = [member](const void* o, FieldContext* c) {
        return FieldTraits<T>::Write(static_cast<const Owner*>(o)->*member, c);
    };
    if constexpr (FieldTraits<T>::kind == FieldKind::SharedRecord) {
        f.record = &T::element_type::Reflection();
        f.recordOf = [](const std::any& value) -> void* {
            const T* typed = std::any_cast<T>(&value);
            return typed ? static_cast<void*>(typed->get()) : nullptr;
        };
    } else if constexpr (FieldTraits<T>::kind == FieldKind::Record) {
        f.record = &T::Reflection();
    } else if constexpr (FieldTraits<T>::kind == FieldKind::List) {
        f.element = detail::ListItemRecord<T>();
    }
    if constexpr (requires(const T& v) { FieldTraits<T>::Target(v); }) {
        f.refTarget = [member](const void* o) {
            return FieldTraits<T>::Target(static_cast<const Owner*>(o)->*member);
        };
    }
    return f;
}

TypeInfo MakeTypeInfo(std::string name, const TypeInfo* base, std::vector<FieldInfo> own);

}  // namespace engine

// ---- the macros ---------------------------------------------------------------------------

#define HK_PARENS ()
#define HK_EXPAND(...) HK_EXPAND4(HK_EXPAND4(HK_EXPAND4(HK_EXPAND4(__VA_ARGS__))))
#define HK_EXPAND4(...) HK_EXPAND3(HK_EXPAND3(HK_EXPAND3(HK_EXPAND3(__VA_ARGS__))))
#define HK_EXPAND3(...) HK_EXPAND2(HK_EXPAND2(HK_EXPAND2(HK_EXPAND2(__VA_ARGS__))))
#define HK_EXPAND2(...) HK_EXPAND1(HK_EXPAND1(HK_EXPAND1(HK_EXPAND1(__VA_ARGS__))))
#define HK_EXPAND1(...) __VA_ARGS__
#define HK_FOR_EACH(macro, T, ...) __VA_OPT__(HK_EXPAND(HK_FOR_EACH_HELPER(macro, T, __VA_ARGS__)))
#define HK_FOR_EACH_HELPER(macro, T, a1, ...) \
    macro(T, a1) __VA_OPT__(HK_FOR_EACH_AGAIN HK_PARENS(macro, T, __VA_ARGS__))
#define HK_FOR_EACH_AGAIN() HK_FOR_EACH_HELPER
#define HK_FIELD(T, f) ::engine::MakeField<T>(#f, &T::f),

// Plain record: REFLECT(AppSetting, removead, vibrate, sound)
#define REFLECT(Type, ...)                                                                      \
  public:                                                                                       \
    static const ::engine::TypeInfo& Reflection() {                                             \
        static const ::engine::TypeInfo info =                                                  \
            ::engine::MakeTypeInfo(#Type, nullptr, {HK_FOR_EACH(HK_FIELD, Type, __VA_ARGS__)}); \
        return info;                                                                            \
    }

// Polymorphic type (component, data asset): REFLECT_DERIVED(PlayView, BaseView, _timer)
#define REFLECT_DERIVED(Type, Base, ...)                                                                    \
  public:                                                                                                   \
    static const ::engine::TypeInfo& Reflection() {                                                         \
        static const ::engine::TypeInfo info =                                                              \
            ::engine::MakeTypeInfo(#Type, &Base::Reflection(), {HK_FOR_EACH(HK_FIELD, Type, __VA_ARGS__)}); \
        return info;                                                                                        \
    }                                                                                                       \
    const ::engine::TypeInfo& reflection() const override {                                                 \
        return Reflection();                                                                                \
    }
