/*
 * Builds game objects from JSON nodes and writes live objects back to JSON, which is how templates
 * are placed and objects cloned. ObjectBuilder works in passes: CreateNode makes the objects and
 * their components and queues the component fields, then Build reads those fields, then it calls
 * OnAfterLoad. This order lets a reference name an object that comes later in the text.
 * ObjectWriter produces the same node form and puts what a path cannot name into side tables,
 * which Instantiate hands to the builder.
 */
#include "engine/assets/template.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

// ---- data-asset context -------------------------------------------------------------------

std::shared_ptr<Asset> AssetFieldContext::LoadAsset(const Json& ref) {
    if (ref.is_object() && ref.contains("asset#")) {
        // The number is an index into externalAssets_, the table that NameAsset fills or
        // SetExternalAssets supplies, so it has a meaning just together with that table.
        std::size_t index = ref["asset#"].get<std::size_t>();
        if (index >= externalAssets_.size()) throw ReflectError("asset reference out of range");
        return externalAssets_[index];
    }
    if (!ref.is_string()) throw ReflectError("expected a resource path, got " + DescribeJsonType(ref));
    const std::string path = ref.get<std::string>();
    std::shared_ptr<Asset> asset;
    try {
        asset = CurrentResources().LoadAsset(path);
    } catch (const ResourcePathError&) {
        throw;  // an authoring mistake, not a damaged file
    } catch (const std::runtime_error& e) {
        // The new error carries the resource path, which LeaveOut needs to warn once per asset
        // rather than once per field.
        throw UnreadableAssetError(path, e.what());
    }
    if (!asset) {
        // A folder by the very name: a file someone meant to put there, not a typo.
        const auto folder = CurrentResources().root() / NormalizeResourcePath(path);
        if (std::error_code ec; std::filesystem::is_directory(folder, ec))
            throw UnreadableAssetError(path,
                                       folder.string() + ": cannot be read (it is a folder, not a file)");
        throw ReflectError("no asset at resource path '" + path + "'");
    }
    return asset;
}

bool AssetFieldContext::LeaveOut(const UnreadableAssetError& error) {
    if (CurrentResources().FirstReportOf(error.resourcePath()))
        LogWarning(std::string(error.what()) + "; " + where_ + " goes on without it");
    // The answer is true even when the warning was already given: the asset is left out either
    // way, only the message is not repeated.
    return true;
}

// An asset with a resource path is named by it and can be loaded again. One made at run time has
// none, so it is kept in the table and named by its index: the first becomes {"asset#": 0}.
Json AssetFieldContext::NameAsset(const std::shared_ptr<Asset>& asset) {
    if (!asset->resourcePath().empty()) return asset->resourcePath();
    externalAssets_.push_back(asset);
    return Json{{"asset#", externalAssets_.size() - 1}};
}

GameObject* AssetFieldContext::ResolveObject(const Json& ref) {
    if (ref.is_null()) return nullptr;
    throw ReflectError("a data asset cannot refer to scene objects");
}

Json AssetFieldContext::NameObject(const GameObject* object) {
    if (!object) return nullptr;
    throw ReflectError("a data asset cannot refer to scene objects");
}

// Null is accepted without a context, since there is nothing to look up; any other value needs one
// that can resolve it.
GameObject* ReadObjectRef(const Json& j, FieldContext* c) {
    if (j.is_null()) return nullptr;
    if (!c) throw ReflectError("an object reference cannot be read here");
    return c->ResolveObject(j);
}

Json WriteObjectRef(const GameObject* object, FieldContext* c) {
    if (!object) return nullptr;
    if (!c) return object->path();  // state dumps name the object
    return c->NameObject(object);
}

// ---- building ---------------------------------------------------------------------------

namespace {
// A member of an object node, read like a field of its type; `fallback` when absent.
template <class T>
T NodeMember(const Json& node, const char* key, T fallback, const std::string& where) {
    // The fallback also serves as the variable Read writes into. No context is passed, so a node's
    // own members must be plain values and not references.
    if (!node.contains(key)) return fallback;
    try {
        FieldTraits<T>::Read(fallback, node[key], nullptr);
    } catch (const ReflectError& e) {
        throw AssetError(where + ": \"" + key + "\": " + e.what());
    }
    return fallback;
}
}  // namespace

ObjectBuilder::ObjectBuilder(std::string where, Scene* scene)
    : AssetFieldContext(std::move(where)), scene_(scene) {}

// Makes the object for one node and then, by recursion, its children. The fields are only queued
// with pointers into the JSON, so the authored nodes must stay alive until Build has read them.
// `where` grows by one name per level, so an error reads like "file/Canvas/Views".
GameObject* ObjectBuilder::CreateNode(const Json& authored, Transform* parent, const std::string& where,
                                      GameObject* base) {
    if (!authored.is_object()) throw AssetError(where + ": an object node must be a JSON object");
    // {"prefab": "Prefabs/X", "name": ..., "active": ...} places a copy of a template here; the
    // node's own name and active flag, when given, override the template's.
    Json expanded;
    const Json* nodePtr = &authored;
    const bool isPrefab = authored.contains("prefab");
    if (isPrefab) {
        const std::string path = authored["prefab"].is_string() ? authored["prefab"].get<std::string>() : "";
        std::shared_ptr<Template> prefab;
        try {
            prefab = CurrentResources().LoadTyped<Template>(path);
        } catch (const ResourcePathError& e) {
            throw AssetError(where + ": \"prefab\": " + e.what());
        } catch (const AssetError& e) {
            throw AssetError(where + ": \"prefab\": " + e.what());
        }
        if (!prefab) throw AssetError(where + ": no template at \"" + path + "\" for \"prefab\"");
        // A template placed inside itself, directly or through others, would never end.
        if (std::find(prefabChain_.begin(), prefabChain_.end(), prefab.get()) != prefabChain_.end())
            throw AssetError(where + ": the prefab \"" + path + "\" is placed inside itself");
        // The chain lists the templates being placed at this moment. If A places B and B places A,
        // building A's node pushes B and then A, and the second B is found in the chain and
        // refused.
        prefabChain_.push_back(prefab.get());
        expanded = prefab->node();
        // Only these members are taken from the placing node; its other members, such as
        // "components" or "children", have no effect beside "prefab".
        for (const char* key : {"name", "active", "layer"}) {
            if (authored.contains(key)) expanded[key] = authored[key];
        }
        // The expanded copy moves into prefabNodes_ because pendingFields_ points into it after
        // this call returns. The container must keep its elements in place as it grows.
        nodePtr = &prefabNodes_.emplace_back(std::move(expanded));
    }
    const Json& node = *nodePtr;
    const std::string name = NodeMember<std::string>(node, "name", "GameObject", where);
    const std::string here = where + "/" + name;
    const Json* components = node.contains("components") ? &node["components"] : nullptr;
    if (components && !components->is_array()) throw AssetError(here + ": \"components\" must be an array");

    // A component deriving from Transform (RectTransform) becomes the object's transform.
    std::unique_ptr<Transform> transform;
    const Json* transformFields = nullptr;
    std::vector<std::pair<std::unique_ptr<Component>, const Json*>> others;
    if (components) {
        for (const Json& c : *components) {
            const std::string type = c.is_object() ? NodeMember<std::string>(c, "type", "", here) : "";
            auto component = TypeRegistry::Instance().CreateComponent(type);
            if (!component) throw AssetError(here + ": unknown component type '" + type + "'");
            if (auto* t = dynamic_cast<Transform*>(component.get())) {
                if (transform) throw AssetError(here + ": more than one transform");
                // Ownership passes from the component pointer to the transform pointer. The
                // release has to come first, or both would delete the same object.
                component.release();
                transform.reset(t);
                transformFields = &c;
            } else {
                others.emplace_back(std::move(component), &c);
            }
        }
    }
    // The node's own members are checked before its object exists, so a bad one leaves nothing.
    const bool active = NodeMember(node, "active", true, here);
    const int layer = NodeMember(node, "layer", 0, here);
    const Json* children = node.contains("children") ? &node["children"] : nullptr;
    if (children && !children->is_array()) throw AssetError(here + ": \"children\" must be an array");

    GameObject* object = Runtime::Current().world().CreateObject(name, std::move(transform), scene_);
    // Relative references resolve from the root of the template the node came from.
    if (!base || authored.contains("prefab")) base = object;
    object->SetActive(active);
    object->SetLayer(layer);
    // The transform's fields are queued before those of the other components, so they are also
    // read first. `base` and `here` are stored with them because both belong to this node and are
    // needed again during the read.
    if (transformFields) pendingFields_.push_back({object->transform(), transformFields, base, here});
    for (auto& [component, fields] : others) {
        Component* attached = object->AttachComponent(std::move(component));
        pendingFields_.push_back({attached, fields, base, here});
    }
    // The parent is set before the children are built, so a child is attached to an object that
    // already has its place in the tree.
    if (parent) object->transform()->SetParent(parent);
    if (children) {
        try {
            for (const Json& child : *children) CreateNode(child, object->transform(), here, base);
        } catch (...) {
            // A bad descendant takes this object and what was built under it along.
            Runtime::Current().world().DestroyImmediate(object);
            throw;
        }
    }
    // Taking the template off again lets siblings place the same one side by side; just nesting it
    // within itself is refused.
    if (isPrefab) prefabChain_.pop_back();
    return object;
}

// Returns one root per node, in the order given. On failure the objects made so far are destroyed
// and the error is passed on, so a caller gets the whole set or nothing.
std::vector<GameObject*> ObjectBuilder::Build(const std::vector<const Json*>& nodes, Transform* parent) {
    roots_.clear();
    prefabChain_.clear();
    try {
        // A root joins roots_ once its whole tree stands. When a child fails, CreateNode has
        // already destroyed that tree itself, so the cleanup below deals with the earlier roots.
        for (const Json* node : nodes) roots_.push_back(CreateNode(*node, parent, where_, nullptr));
        for (const PendingFields& pending : pendingFields_) {
            // ResolveObject and LeaveOutReference are called back from within Read and learn from
            // these two members which component's fields are being read.
            currentBase_ = pending.base;
            currentWhere_ = &pending.where;
            try {
                pending.component->reflection().Read(pending.component, *pending.fields, this,
                                                     /*emptyUnreadable=*/true);
            } catch (const std::exception& e) {
                throw AssetError(pending.where + ": " + e.what());
            }
        }
        // The pointer leads into an element of pendingFields_, which is cleared further down, so
        // it must not outlive this loop.
        currentWhere_ = nullptr;
    } catch (...) {
        currentWhere_ = nullptr;
        // Leave nothing half-built behind.
        for (GameObject* root : roots_) Runtime::Current().world().DestroyImmediate(root);
        roots_.clear();
        throw;
    }
    // This waits until the fields of all components are read, so a component can use what another
    // one loaded, whichever was queued first.
    for (const PendingFields& pending : pendingFields_) pending.component->OnAfterLoad();
    pendingFields_.clear();
    return roots_;
}

GameObject* ObjectBuilder::ResolveObject(const Json& ref) {
    if (ref.is_null()) return nullptr;
    // The "object#" form is an index into the table given by SetExternalObjects and names a live
    // object directly, without a search by name.
    if (ref.is_object() && ref.contains("object#")) {
        std::size_t index = ref["object#"].get<std::size_t>();
        if (index >= externalObjects_.size()) throw ReflectError("object reference out of range");
        return externalObjects_[index];
    }
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) {
        throw ReflectError("expected a reference {\"ref\": \"path\"}, got " + ref.dump());
    }
    const std::string path = ref["ref"].get<std::string>();
    // "Child/Leaf" is relative to the first root; "/Root/Child" names a root of this build.
    if (!path.empty() && path.front() == '/') {
        // "/Canvas/Views/List" splits into the root name "Canvas" and the rest "Views/List";
        // "/Canvas" alone leaves the rest empty. If several roots share the name, the search goes
        // on until one of them holds the path.
        std::string rest = path.substr(1);
        std::string rootName = rest.substr(0, rest.find('/'));
        std::string below = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
        for (GameObject* root : roots_) {
            if (root->name() == rootName) {
                if (Transform* t = root->transform()->Find(below)) return t->gameObject();
            }
        }
    } else if (currentBase_) {
        // The base is the root of the placed template, or the top object of the tree when no
        // template is involved. A template's "Icon" is therefore looked for in its own copy and
        // not in the scene around it.
        if (Transform* t = currentBase_->transform()->Find(path)) return t->gameObject();
    }
    throw DanglingReferenceError("no object at \"" + path + "\"");
}

bool ObjectBuilder::LeaveOutReference(const DanglingReferenceError& error) {
    // Outside the field loop there is no component to name, so the error is not absorbed and false
    // is returned.
    if (!currentWhere_) return false;
    const std::string line = *currentWhere_ + ": " + error.what();
    if (CurrentResources().FirstWarningOf(line))
        LogWarning(line + "; it is ignored and the field left empty");
    return true;
}

// ---- writing ----------------------------------------------------------------------------

Json ObjectWriter::Write(const GameObject* object) {
    Json node = Json::object();
    node["name"] = object->name();
    node["active"] = object->activeSelf();
    node["layer"] = object->layer();
    Json components = Json::array();
    for (const auto& c : object->components()) {
        // Writing the fields calls back into NameAsset and NameObject below, so the side tables
        // fill up as the tree is walked.
        Json fields = c->reflection().Write(c.get(), this);
        Json entry = Json{{"type", c->reflection().name}};
        for (auto& [key, value] : fields.items()) {
            // The entry already uses "type" for the component's type name, so a field of that name
            // would overwrite it and the builder would create the wrong component.
            if (key == "type")
                throw AssetError(c->reflection().name +
                                 " has a field named \"type\", which templates reserve");
            entry[key] = value;
        }
        components.push_back(std::move(entry));
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : object->transform()->children()) children.push_back(Write(child->gameObject()));
    node["children"] = std::move(children);
    return node;
}

Json ObjectWriter::NameAsset(const std::shared_ptr<Asset>& asset) {
    if (!asset) return nullptr;
    // Unlike the data-asset context, this puts even an asset with a resource path into the table,
    // so a clone gets the very same object without a lookup. An asset used by two fields takes two
    // entries.
    externalAssets.push_back(asset);
    return Json{{"asset#", externalAssets.size() - 1}};
}

Json ObjectWriter::NameObject(const GameObject* object) {
    if (!object) return nullptr;
    if (object->transform()->IsChildOf(root_->transform())) {
        std::string path;
        // The path is built from the object upwards and excludes the root: for Root/Child/Leaf it
        // is first "Leaf", then "Child/Leaf". This matches how ResolveObject searches from the
        // base.
        for (const Transform* t = object->transform(); t != root_->transform(); t = t->parent()) {
            path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
        }
        // Names may repeat among siblings; fall back to the side table when the path is ambiguous.
        if (root_->transform()->Find(path) == object->transform()) return Json{{"ref", path}};
    }
    // An object outside the cloned tree is kept by pointer, so the clone refers to the same object
    // as the original. Const is dropped because ResolveObject has to return a mutable pointer.
    externalObjects.push_back(const_cast<GameObject*>(object));
    return Json{{"object#", externalObjects.size() - 1}};
}

// ---- instantiating ----------------------------------------------------------------------

namespace {
GameObject* BuildOne(ObjectBuilder& builder, const Json& node, Transform* parent) {
    GameObject* root = builder.Build({&node}, parent)[0];
    // The rename waits until Build is done, because references such as "/Root/Child" are matched
    // against the root's name as written. Activation comes last, when the fields are loaded and
    // the name is final.
    root->SetName(root->name() + "(Clone)");
    Runtime::Current().world().Activate(root);
    return root;
}
}  // namespace

GameObject* Instantiate(const Template& original, Transform* parent) {
    ObjectBuilder builder(original.where());
    return BuildOne(builder, original.node(), parent);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    ObjectWriter writer(const_cast<GameObject*>(original));
    // The tables are filled during Write, so they can be handed to the builder only after it. The
    // node and the tables belong together: an index in one means nothing with the tables of
    // another write.
    Json node = writer.Write(original);
    ObjectBuilder builder("clone of " + original->path());
    builder.SetExternalObjects(writer.externalObjects);
    builder.SetExternalAssets(writer.externalAssets);
    return BuildOne(builder, node, parent);
}

}  // namespace engine
