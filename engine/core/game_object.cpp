/*
 * Builds scene objects around a transform and answers questions about them by walking up the
 * parent chain. Activity changes, added components and destruction are forwarded to the current
 * runtime's world, so those calls need a runtime.
 */
#include "engine/core/game_object.h"

#include "engine/core/runtime.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : name_(std::move(name)) {
    if (!transform) transform = std::make_unique<Transform>();
    // The raw pointer stays valid after the move below, since only ownership passes to
    // components_. The transform is therefore the first component.
    transform_ = transform.get();
    transform_->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    World& world = Runtime::Current().world();
    GameObject* object = world.CreateObject(std::move(name));
    world.Activate(object);
    return object;
}

// One inactive ancestor is enough to make the object inactive, whatever its own flag says.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (!t->gameObject()->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Runtime::Current().world().Reconcile(this);
}

Scene* GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->scene_;
}

std::string GameObject::path() const {
    std::string out;
    // Walks from leaf to root and prepends each name: "/Leaf", then "/Child/Leaf", then
    // "/Root/Child/Leaf".
    for (const Transform* t = transform_; t; t = t->parent()) out = "/" + t->gameObject()->name_ + out;
    return out;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    components_.push_back(std::move(component));
    return components_.back().get();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    // Attaching comes first, so the component already has its owner and its place in the list when
    // the world is told about it.
    Component* raw = AttachComponent(std::move(component));
    Runtime::Current().world().OnComponentAdded(raw);
    return raw;
}

void Destroy(GameObject* object) {
    if (object) Runtime::Current().world().Destroy(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) Runtime::Current().world().DontDestroyOnLoad(object);
}

}  // namespace engine
