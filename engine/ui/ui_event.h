#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace engine {

// A listener written in a template: a method of a component (or of the object itself, with
// component "GameObject") on a target object, called with a fixed argument or, when
// `dynamic` is set, with the event's own value.
//   {"target": {"ref": "Panel"}, "component": "GameObject", "method": "SetActive", "boolArgument": false}
struct PersistentCall {
    REFLECT(PersistentCall, target, component, method, dynamic, boolArgument, intArgument, floatArgument,
            stringArgument)
    Ref<GameObject> target;
    std::string component = "GameObject";
    std::string method;
    bool dynamic = false;
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
};

enum class UiArgKind { None, Bool, Int, Float, String };

// Methods that persistent calls may name, by component type and method name. The app
// registers its own at start-up (RegisterUiMethod<PlayView>("OnClickPlay", &PlayView::OnClickPlay)).
class UiMethodRegistry {
  public:
    using Invoker = std::function<void(GameObject& target, Component* component, const std::any& argument)>;
    struct Method {
        UiArgKind arg = UiArgKind::None;
        Invoker invoke;
    };

    static UiMethodRegistry& Instance();

    void Add(std::string type, std::string method, UiArgKind arg, Invoker invoke);
    // Looks through the type and its bases (by reflection names).
    const Method* Find(const TypeInfo* type, const std::string& method) const;
    const Method* Find(const std::string& type, const std::string& method) const;

  private:
    UiMethodRegistry();
    std::map<std::pair<std::string, std::string>, Method> methods_;
};

namespace detail {
template <class A>
constexpr UiArgKind ArgKindOf() {
    if constexpr (std::is_same_v<A, bool>) return UiArgKind::Bool;
    if constexpr (std::is_same_v<A, int>) return UiArgKind::Int;
    if constexpr (std::is_same_v<A, float>) return UiArgKind::Float;
    if constexpr (std::is_same_v<A, std::string>) return UiArgKind::String;
    return UiArgKind::None;
}
}  // namespace detail

template <class T>
void RegisterUiMethod(std::string name, void (T::*method)()) {
    UiMethodRegistry::Instance().Add(
        T::Reflection().name, std::move(name), UiArgKind::None,
        [method](GameObject&, Component* c, const std::any&) { (static_cast<T*>(c)->*method)(); });
}

template <class T, class A>
void RegisterUiMethod(std::string name, void (T::*method)(A)) {
    using Plain = std::decay_t<A>;
    static_assert(detail::ArgKindOf<Plain>() != UiArgKind::None,
                  "arguments are bool, int, float or std::string");
    UiMethodRegistry::Instance().Add(T::Reflection().name, std::move(name), detail::ArgKindOf<Plain>(),
                                     [method](GameObject&, Component* c, const std::any& arg) {
                                         (static_cast<T*>(c)->*method)(std::any_cast<Plain>(arg));
                                     });
}

// Runs a persistent call; `value` is the event's value for dynamic calls. Problems (a
// destroyed target, a missing component) are logged, not thrown: one bad listener must not
// stop the others.
void InvokePersistentCall(const PersistentCall& call, const std::any& value);
// Checks a call read from a template, naming what is wrong; `eventArg` is what the event
// passes to dynamic calls.
void ValidatePersistentCall(const PersistentCall& call, UiArgKind eventArg);

// An event with listeners written in templates (kept when run-time listeners are removed) and
// listeners added at run time. Invoking runs the written ones first, then the others, each in
// the order it was added.
template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener) {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    // Removes every run-time listener; the written ones stay.
    void RemoveAllListeners() { listeners_.clear(); }

    void Invoke(Args... args) const {
        std::any value;
        if constexpr (sizeof...(Args) == 1) value = std::any(args...);
        const auto calls = persistentCalls;
        for (const PersistentCall& call : calls) InvokePersistentCall(call, value);
        const auto listeners = listeners_;  // a listener may add or remove listeners
        for (const auto& [id, listener] : listeners) listener(args...);
    }

    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    int persistentCallCount() const { return static_cast<int>(persistentCalls.size()); }

    std::vector<PersistentCall> persistentCalls;

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

// Events are written as the list of their persistent calls.
template <class... Args>
struct FieldTraits<UiEvent<Args...>> {
    static constexpr FieldKind kind = FieldKind::List;
    using Item = PersistentCall;
    static std::string Name() { return "event"; }
    static void Read(UiEvent<Args...>& v, const Json& j, FieldContext* c) {
        std::vector<PersistentCall> calls;
        FieldTraits<std::vector<PersistentCall>>::Read(calls, j, c);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            try {
                ValidatePersistentCall(calls[i], EventArgKind());
            } catch (const ReflectError& e) {
                throw ReflectError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        v.persistentCalls = std::move(calls);
    }
    static constexpr UiArgKind EventArgKind() {
        if constexpr (sizeof...(Args) == 1) {
            return detail::ArgKindOf<std::decay_t<Args>...>();
        } else {
            return UiArgKind::None;
        }
    }
    static Json Write(const UiEvent<Args...>& v, FieldContext* c) {
        return FieldTraits<std::vector<PersistentCall>>::Write(v.persistentCalls, c);
    }
};

}  // namespace engine
