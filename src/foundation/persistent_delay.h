#pragma once

#include "engine/reflect/callbacks.h"

// The scene object that runs delayed callbacks and survives every scene load (the app's game
// manager implements it). The layers below the app find it in the loaded scenes through this
// interface, so a delayed step there needs no include of the app.
class IPersistentDelay {
  public:
    virtual ~IPersistentDelay() = default;

    // Calls `callback` after `time` seconds of scaled game time; returns at once.
    virtual void OnDeLayActionWithCoroutine(float time, engine::Action callback) = 0;

    // The one on an active object of the loaded scenes, or null.
    static IPersistentDelay* Find();
};
