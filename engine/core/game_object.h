#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

// A scene object: a name, an active flag, a transform in the object tree and components.
// Created through World (or GameObject::Create), destroyed at the end of a frame.
class GameObject : public Object {
  public:
    GameObject(std::string name, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    // A new object at the root of the active scene.
    static GameObject* Create(std::string name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const;
    // "/Root/Child/Leaf"
    std::string path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        }
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AddComponent(std::move(component));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    // Adds without running hooks; used while a template is being built.
    Component* AttachComponent(std::unique_ptr<Component> component);

  private:
    friend class World;
    friend class Transform;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool live_ = false;       // hooks run; false while a template is still being built
    Scene* scene_ = nullptr;  // meaningful on roots; children belong to their root's scene
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (Transform* child : transform_->children()) {
        if (auto* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

// Destroys the object and its children at the end of the frame.
void Destroy(GameObject* object);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Field traits of references, now that scene objects are known.
template <class T>
void FieldTraits<Ref<T>>::Read(Ref<T>& v, const Json& j, FieldContext* c) {
    GameObject* object = ReadObjectRef(j, c);
    if (!object) {
        v = nullptr;
        return;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        v = object;
    } else {
        T* component = object->GetComponent<T>();
        if (!component)
            throw ReflectError("the object '" + object->path() + "' has no " + T::Reflection().name);
        v = component;
    }
}

template <class T>
Json FieldTraits<Ref<T>>::Write(const Ref<T>& v, FieldContext* c) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return WriteObjectRef(v.get(), c);
    } else {
        T* component = v.get();
        return WriteObjectRef(component ? component->gameObject() : nullptr, c);
    }
}

template <class T>
GameObject* FieldTraits<Ref<T>>::Target(const Ref<T>& v) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return v.get();
    } else {
        T* component = v.get();
        return component ? component->gameObject() : nullptr;
    }
}

}  // namespace engine
