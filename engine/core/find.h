#pragma once

#include "engine/core/runtime.h"

namespace engine {

// The first component of type T on an active object of the loaded scenes, or null.
template <class T>
T* FindObjectOfType() {
    Component* found = Runtime::Current().world().FindComponent(
        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    return dynamic_cast<T*>(found);
}

}  // namespace engine
