/*
 * Keeps the tree of transforms: parent links, ordered child lists and lookups by path. A link is
 * held on both sides, parent_ in the child and children_ in the parent, and SetParent changes the
 * two together. Changes of parent or order call OnHierarchyChanged on the transforms concerned,
 * and a change of parent that alters whether the object is active also goes to the world.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

Transform::~Transform() = default;

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // A root has no sibling list here, so it reports 0.
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // The index counts positions after this removal: in A, B, C, moving A to 1 gives B, A, C.
    // Clamping then keeps the insertion inside the list.
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    parent_->OnHierarchyChanged();
}

void Transform::SetAsLastSibling() {
    // childCount() is one past the last place once this child is taken out; the clamp in
    // SetSiblingIndex brings it back to the end.
    SetSiblingIndex(parent_ ? parent_->childCount() : 0);
}

void Transform::SetParent(Transform* parent) {
    // Refusing itself and its own descendants keeps the tree free of cycles, which would make the
    // upward walk in IsChildOf endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    GameObject* object = gameObject();
    // Read before the links change, for the comparison at the end.
    const bool wasActive = object->activeInHierarchy();
    Scene* scene = object->scene();
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_->OnHierarchyChanged();
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->OnHierarchyChanged();
    } else {
        object->scene_ = scene;  // a new root stays in the scene it belonged to
    }
    OnHierarchyChanged();
    if (wasActive != object->activeInHierarchy()) Runtime::Current().world().Reconcile(object);
}

// Descends one name at a time and takes the first child that matches. Empty parts are skipped, so
// "a//b" equals "a/b" and an empty path returns this transform. It does not back up to try a later
// child of the same name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject()->name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::DumpState(Json& out) const {
    out["localPosition"] = Json::array({localPosition.x, localPosition.y, localPosition.z});
    out["scale"] = Json::array({localScale.x, localScale.y, localScale.z});
}

}  // namespace engine
