#pragma once

#include "engine/core/runtime.h"

namespace engine {

// State that belongs to one runtime (pointer and key input, the UI system): made on first
// use and destroyed with the runtime, after its scene objects. T must be constructible from
// Runtime& and must not touch the runtime in its destructor.
template <class T>
T& PerRuntime(Runtime& runtime) {
    return runtime.Extension<T>();
}

}  // namespace engine
