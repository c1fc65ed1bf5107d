/*
 * Moves values between JSON and C++ objects by walking a type's field table. TypeInfo::Read and
 * Write call the function stored in each field, and a field holding a nested record comes back
 * through them for its own table. Failures travel as exceptions, and each Read they pass through
 * puts its type and field name in front, so the message spells out the path to the bad value.
 */
#include "engine/reflect/reflect.h"

namespace engine {

bool IsPlainKind(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
        case FieldKind::Int:
        case FieldKind::Int64:
        case FieldKind::Float:
        case FieldKind::Double:
        case FieldKind::String:
        case FieldKind::OptionalString:
        case FieldKind::Enum:
            return true;
        default:
            return false;
    }
}

std::string DescribeJsonType(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return "a number";
        default:
            return json.is_number() ? "an integer" : "an unknown value";
    }
}

namespace detail {
float ReadFloatAt(const Json& j, std::size_t i) {
    // Only a short array fails: a Vector2 read from [1, 2, 3] takes 1 and 2 and ignores the 3.
    if (!j.is_array() || j.size() <= i)
        throw ReflectError("expected an array of numbers, got " + DescribeJsonType(j));
    return ReadNumber<float>(j[i], "a number");
}
}  // namespace detail

void FieldTraits<Color>::Read(Color& v, const Json& j, FieldContext*) {
    if (j.is_object()) {
        auto channel = [&](const char* key, float fallback) {
            auto it = j.find(key);
            return it == j.end() ? fallback : detail::ReadNumber<float>(*it, "a number");
        };
        // A channel the object leaves out is 0, alpha included: {"r": 1} gives (1, 0, 0, 0), while
        // the array [1, 0, 0] gets alpha 1 below.
        v = {channel("r", 0), channel("g", 0), channel("b", 0), channel("a", 0)};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        throw ReflectError("expected a colour [r, g, b, a], got " + DescribeJsonType(j));
    }
    v = {detail::ReadFloatAt(j, 0), detail::ReadFloatAt(j, 1), detail::ReadFloatAt(j, 2),
         j.size() == 4 ? detail::ReadFloatAt(j, 3) : 1.0f};
}

std::shared_ptr<Asset> ReadAssetRef(const Json& j, FieldContext* c) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return nullptr;
    if (!c) throw ReflectError("an asset reference cannot be read here");
    return c->LoadAsset(j);
}

Json WriteAssetRef(const std::shared_ptr<Asset>& asset, FieldContext* c) {
    if (!asset) return nullptr;
    if (!c) throw ReflectError("an asset reference cannot be written here");
    return c->NameAsset(asset);
}

// The first match wins, and base fields come first, so a base field hides an own field of the same
// name.
const FieldInfo* TypeInfo::Find(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

// Compares addresses, not names, so `other` must be the one table its type's Reflection() returns;
// a copy would not match.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

void TypeInfo::Read(void* object, const Json& json, FieldContext* context, bool emptyUnreadable) const {
    if (!json.is_object()) throw ReflectError(name + ": expected an object, got " + DescribeJsonType(json));
    // Goes by the table, not the JSON, so base fields are set first. A throw partway leaves the
    // fields already read in place.
    for (const auto& f : fields) {
        auto it = json.find(f.name);
        if (it == json.end()) continue;
        try {
            f.read(object, *it, context);
        } catch (const UnreadableAssetError& e) {
            // Keeps its type so an outer Read can tell it apart. Nested records are read without
            // `emptyUnreadable`, and the outer field's kind is not Asset, so an error from inside
            // one is thrown on.
            UnreadableAssetError named(e.resourcePath(), name + "." + f.name + ": " + e.what());
            if (!(emptyUnreadable && f.kind == FieldKind::Asset && context && context->LeaveOut(named)))
                throw named;
        } catch (const DanglingReferenceError& e) {
            // No kind check here: a dangling path inside a nested record or list costs the whole
            // outer field, which keeps its earlier value.
            DanglingReferenceError named(name + "." + f.name + ": " + e.what());
            if (!(emptyUnreadable && context && context->LeaveOutReference(named))) throw named;
        } catch (const ReflectError& e) {
            throw ReflectError(name + "." + f.name + ": " + e.what());
        }
    }
}

Json TypeInfo::Write(const void* object, FieldContext* context) const {
    Json out = Json::object();
    for (const auto& f : fields) out[f.name] = f.write(object, context);
    return out;
}

namespace {
void CollectUnread(const TypeInfo& type, const Json& json, const std::string& prefix,
                   std::vector<std::string>& unread) {
    if (!json.is_object()) return;  // a value of the wrong type is Read's error, not ours
    for (const auto& [key, value] : json.items()) {
        const std::string path = prefix.empty() ? key : prefix + "." + key;
        const FieldInfo* field = type.Find(key);
        if (!field) {
            // An unknown key is reported once; what lies under it is not looked into.
            unread.push_back(path);
        } else if (field->record) {
            CollectUnread(*field->record, value, path, unread);
        } else if (field->element && value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i)
                CollectUnread(*field->element, value[i], path + "[" + std::to_string(i) + "]", unread);
        }
    }
}
}  // namespace

std::vector<std::string> TypeInfo::UnreadMembers(const Json& json) const {
    std::vector<std::string> unread;
    CollectUnread(*this, json, "", unread);
    return unread;
}

TypeInfo MakeTypeInfo(std::string name, const TypeInfo* base, std::vector<FieldInfo> own) {
    TypeInfo info;
    info.name = std::move(name);
    info.base = base;
    // Copied, not linked, so the base table must be complete by now; REFLECT_DERIVED ensures it by
    // calling Base::Reflection() for the argument.
    if (base) info.fields = base->fields;
    for (auto& f : own) info.fields.push_back(std::move(f));
    return info;
}

}  // namespace engine
