/*
 * Compares the member names in loaded JSON with fixed lists for scenes and nodes, and with the
 * reflected fields for components and data assets, and logs a warning for a name that matches
 * nothing. The template and scene entry points both descend through WarnNode, which calls itself
 * for children and hands components to WarnComponent. Nodes and components of the wrong shape are
 * passed over without a warning. Component types are looked up in the TypeRegistry, so one that is
 * not registered yet goes unchecked.
 */
#include "engine/assets/unread_members.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "engine/assets/type_registry.h"
#include "engine/core/log.h"

namespace engine {

namespace {

using Keys = std::span<const std::string_view>;

// These lists mirror what the builder reads from a node; a member it learns to read has to be
// added here too, or files using it draw a false warning.
constexpr std::string_view kNodeMembers[] = {"name", "active", "layer", "components", "children"};
// A node placing a prefab takes only these from itself; the rest comes from the prefab.
constexpr std::string_view kPrefabMembers[] = {"prefab", "name", "active", "layer"};
constexpr std::string_view kSceneMembers[] = {"type", "name", "objects"};
constexpr std::string_view kTemplateRootMembers[] = {"type"};  // beside those of its root node

bool IsOneOf(const std::string& key, Keys keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string ListKeys(Keys keys) {
    std::string out;
    for (std::string_view key : keys) out += (out.empty() ? "" : ", ") + std::string(key);
    return out;
}

void WarnComponent(const Json& component, const std::string& object, const std::string& file) {
    // Each test relies on the one before it: "type" is looked up only in an object that has it,
    // and read as text only when it is a string.
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) return;
    const std::string type = component["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().FindComponentType(type);
    if (!info) return;  // an unknown component type stops the build with its own error
    for (const std::string& member : info->UnreadMembers(component)) {
        // "type" chose the class above, so it counts as read even though it is no field.
        if (member == "type") continue;
        LogWarning(file + ": object \"" + object + "\", component " + type + ": member \"" + member +
                   "\" names no field; it is ignored");
    }
}

// `extra` are the members the file itself adds to its root node ("type").
void WarnNode(const Json& node, const std::string& parent, const std::string& file, Keys extra = {}) {
    if (!node.is_object()) return;  // the builder refuses it with its own error
    const bool prefab = node.contains("prefab");
    // Stands in when the node has no usable name. dump() accepts any JSON value and keeps the
    // quotes of a string, so {"prefab": "Item"} under "Menu" is reported as Menu/prefab "Item".
    std::string name = prefab ? "prefab " + node["prefab"].dump() : "GameObject";
    if (node.contains("name") && node["name"].is_string()) name = node["name"].get<std::string>();
    const std::string path = parent.empty() ? name : parent + "/" + name;
    const Keys members = prefab ? Keys(kPrefabMembers) : Keys(kNodeMembers);
    for (const auto& [key, value] : node.items()) {
        if (IsOneOf(key, members) || IsOneOf(key, extra)) continue;
        LogWarning(file + ": object \"" + path + "\": member \"" + key + "\" is not read (" +
                   (prefab ? "a prefab node has " : "an object node has ") + ListKeys(members) +
                   "); it is ignored");
    }
    // "components" or "children" on a prefab node has just been reported as a whole; descending
    // would add warnings about contents that are dropped anyway.
    if (prefab) return;
    if (node.contains("components") && node["components"].is_array()) {
        for (const Json& component : node["components"]) WarnComponent(component, path, file);
    }
    if (node.contains("children") && node["children"].is_array()) {
        // `extra` is not passed on, so "type" is accepted on a template's root but reported on its
        // children.
        for (const Json& child : node["children"]) WarnNode(child, path, file);
    }
}

}  // namespace

void WarnUnreadMembersOfTemplate(const Json& root, const std::string& file) {
    WarnNode(root, "", file, kTemplateRootMembers);
}

void WarnUnreadMembersOfScene(const Json& scene, const std::string& file) {
    const Keys members = kSceneMembers;
    for (const auto& [key, value] : scene.items()) {
        if (!IsOneOf(key, members)) {
            LogWarning(file + ": member \"" + key + "\" is not read (a scene has " + ListKeys(members) +
                       "); it is ignored");
        }
    }
    if (!scene.contains("objects") || !scene["objects"].is_array()) return;
    for (const Json& node : scene["objects"]) WarnNode(node, "", file);
}

void WarnUnreadMembersOfAsset(const TypeInfo& type, const Json& json, const std::string& file) {
    for (const std::string& member : type.UnreadMembers(json)) {
        if (member == "type") continue;
        LogWarning(file + ": " + type.name + ": member \"" + member + "\" names no field; it is ignored");
    }
}

}  // namespace engine
