#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

namespace engine {

// A weak handle to a scene object or component: absent, alive, or destroyed (which reads as
// absent). Assignable from a raw pointer.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), token_(object ? object->aliveToken() : std::weak_ptr<const void>{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

// References are written as {"ref": "path/from/the/root"} (or null) and resolved through the
// field context; the member functions are defined in game_object.h.
GameObject* ReadObjectRef(const Json& j, FieldContext* c);
Json WriteObjectRef(const GameObject* object, FieldContext* c);

template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr FieldKind kind =
        std::is_same_v<T, GameObject> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    static std::string Name() { return "ref"; }
    static void Read(Ref<T>& v, const Json& j, FieldContext* c);
    static Json Write(const Ref<T>& v, FieldContext* c);
    static GameObject* Target(const Ref<T>& v);
};

}  // namespace engine
