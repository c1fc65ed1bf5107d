#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/game_object.h"

namespace engine {

// Field context of data assets: asset references by resource path, no scene objects.
class AssetFieldContext : public FieldContext {
  public:
    explicit AssetFieldContext(std::string where) : where_(std::move(where)) {}
    std::shared_ptr<Asset> LoadAsset(const Json& ref) override;
    Json NameAsset(const std::shared_ptr<Asset>& asset) override;
    GameObject* ResolveObject(const Json& ref) override;
    Json NameObject(const GameObject* object) override;
    // Warns once per unreadable file (however many entries name it) and goes on without it.
    bool LeaveOut(const UnreadableAssetError& error) override;

  protected:
    std::string where_;
    std::vector<std::shared_ptr<Asset>> externalAssets_;  // assets without a resource path (clones)
};

// An object template: a tree of objects with components and fields, authored as JSON:
//   {"name": "Item", "active": true, "components": [{"type": "Image", "color": [1,1,1,1]}],
//    "children": [...]}
// Fields that refer to objects of the same tree use {"ref": "Child/Grandchild"} ("" is the
// root); fields that refer to assets use their resource path.
class Template : public Asset {
  public:
    Template(Json node, std::string where) : node_(std::move(node)), where_(std::move(where)) {}
    const Json& node() const { return node_; }
    const std::string& where() const { return where_; }

  private:
    Json node_;
    std::string where_;
};

// Builds object trees from template nodes; the one road from JSON to live scene objects.
// Objects are created first, then every field is read (so references can point anywhere in
// the tree), and only then do the hooks run.
class ObjectBuilder : public AssetFieldContext {
  public:
    explicit ObjectBuilder(std::string where, Scene* scene = nullptr);

    // Builds the roots; `parent` (may be null) receives them as children.
    std::vector<GameObject*> Build(const std::vector<const Json*>& nodes, Transform* parent);
    // For clones: objects outside the cloned tree, by index.
    void SetExternalObjects(std::vector<GameObject*> objects) { externalObjects_ = std::move(objects); }
    void SetExternalAssets(std::vector<std::shared_ptr<Asset>> assets) {
        externalAssets_ = std::move(assets);
    }

    GameObject* ResolveObject(const Json& ref) override;
    bool LeaveOutReference(const DanglingReferenceError& error) override;

  private:
    GameObject* CreateNode(const Json& node, Transform* parent, const std::string& where, GameObject* base);

    Scene* scene_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> externalObjects_;
    struct PendingFields {
        Component* component;
        const Json* fields;
        GameObject* base;  // where relative references start
        std::string where;
    };
    std::vector<PendingFields> pendingFields_;
    std::deque<Json> prefabNodes_;              // expanded prefab nodes; stable addresses for pendingFields_
    std::vector<const Template*> prefabChain_;  // the prefabs being expanded, outermost first
    GameObject* currentBase_ = nullptr;
    const std::string* currentWhere_ = nullptr;  // the object whose fields are being read
};

// Writes a live tree as a template node; references inside the tree become paths, others
// go to side tables so a clone can point at the same objects and assets.
class ObjectWriter : public FieldContext {
  public:
    explicit ObjectWriter(GameObject* root) : root_(root) {}
    Json Write(const GameObject* object);
    std::shared_ptr<Asset> LoadAsset(const Json&) override { return nullptr; }
    Json NameAsset(const std::shared_ptr<Asset>& asset) override;
    GameObject* ResolveObject(const Json&) override { return nullptr; }
    Json NameObject(const GameObject* object) override;

    std::vector<GameObject*> externalObjects;
    std::vector<std::shared_ptr<Asset>> externalAssets;

  private:
    GameObject* root_;
};

// A copy of a template or a live object, named after it with "(Clone)", placed under
// `parent` (a root of the active scene when null), with its hooks already run.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

}  // namespace engine
