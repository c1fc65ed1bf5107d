#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Position in the parent/child tree of scene objects. Every scene object has exactly one,
// as its first component; UI objects carry the RectTransform subclass.
class Transform : public Component {
    REFLECT_DERIVED(Transform, Component, localPosition, localScale)
  public:
    Vector3 localPosition;
    Vector3 localScale = Vector3::One();

    ~Transform() override;

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Re-parents this transform as the last child of `parent` (null: a root of its scene),
    // keeping its local layout.
    void SetParent(Transform* parent);
    // A child by name, or a "/"-separated path of names below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    void DumpState(Json& out) const override;

  protected:
    // Called when the parent or the order of children changes (layout listens).
    virtual void OnHierarchyChanged() {}

  private:
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine

#include "engine/core/game_object.h"
