#pragma once

#include <memory>
#include <string>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Torvane::Base::DesignPattern {

// A plain object created on first access and kept for the rest of the process.
template <class T>
class Singleton {
  public:
    static T* Instance() {
        static const std::unique_ptr<T> instance = std::make_unique<T>();
        return instance.get();
    }
};

// A behaviour authored in a scene, found by searching the loaded scenes on first access
// (and again whenever the one found has been destroyed).
template <class T>
class SingletonScenelet : public engine::Behaviour {
  public:
    static T* Instance() {
        if (!instance_) {
            instance_ = engine::FindObjectOfType<T>();
            if (!instance_) engine::LogWarning(T::Reflection().name + " == null.");
        }
        return instance_.get();
    }

    // Forgets the instance whenever any object carrying this behaviour goes away.
    void OnDestroy() final { instance_ = nullptr; }

  private:
    static inline engine::Ref<T> instance_;
};

// A behaviour authored in the first scene that registers itself when created and survives
// every later scene load; a later duplicate destroys its own object.
template <class T>
class PersistentSingleton : public engine::Behaviour {
  public:
    static T* Instance() {
        if (!instance_) instance_ = engine::FindObjectOfType<T>();
        return instance_.get();
    }

  protected:
    void Awake() override {
        if (instance_ && instance_.get() != static_cast<T*>(this)) {
            engine::Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        engine::DontDestroyOnLoad(gameObject());
    }
    // True when this behaviour is the registered instance (not a duplicate on its way out).
    bool IsTheInstance() const { return instance_.get() == static_cast<const T*>(this); }

  private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Torvane::Base::DesignPattern
