/*
 * Creates objects built on a RectTransform and fetches that transform back, giving null for a null
 * object or another kind of transform.
 */
#include "engine/ui/ui_factory.h"

#include "engine/core/runtime.h"

namespace engine {

GameObject* CreateUiObject(const std::string& name, Transform* parent) {
    World& world = Runtime::Current().world();
    GameObject* object = world.CreateObject(name, std::make_unique<RectTransform>(),
                                            parent ? parent->gameObject()->scene() : nullptr);
    if (parent) object->transform()->SetParent(parent);
    // Activated after parenting, so hooks find the object already in place.
    world.Activate(object);
    return object;
}

RectTransform* RectOf(GameObject* object) {
    return object ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
}

}  // namespace engine
