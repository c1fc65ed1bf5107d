#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/reflect/reflect.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a scene object. Fields listed with REFLECT_DERIVED are loaded from
// templates and scenes and shown in state dumps.
class Component : public Object {
  public:
    static const TypeInfo& Reflection();
    virtual const TypeInfo& reflection() const { return Reflection(); }

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // Extra state for dumps and `print`, beyond the reflected plain fields.
    virtual void DumpState(Json& out) const;
    // Called after a clone has copied every field (for derived state that is not a field).
    virtual void OnAfterLoad() {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
};

// A component with the scene-object hooks. Hooks run on the main thread in the frame
// phases of the runtime: Awake when the object first becomes active, OnEnable/OnDisable on
// every activation change, Start before the first Update, Update once per frame.
class Behaviour : public Component {
  public:
    static const TypeInfo& Reflection();
    const TypeInfo& reflection() const override { return Reflection(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine on this behaviour; it runs until its first wait at once.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    std::vector<RoutineHandle> routines_;
};

}  // namespace engine

// Scene objects complete the picture (reference traits need them).
#include "engine/core/transform.h"
