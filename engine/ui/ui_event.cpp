/*
 * Turns listeners named by strings into calls of registered functions. The registry maps a type
 * name and a method name to an invoker and the kind of argument it takes. ValidatePersistentCall
 * resolves a call up front and throws on a mismatch, while InvokePersistentCall resolves it afresh
 * on each run, so it copes with targets that have changed since, and logs instead.
 */
#include "engine/ui/ui_event.h"

namespace engine {

namespace {
const char* ArgName(UiArgKind kind) {
    switch (kind) {
        case UiArgKind::None:
            return "no argument";
        case UiArgKind::Bool:
            return "a bool";
        case UiArgKind::Int:
            return "an int";
        case UiArgKind::Float:
            return "a float";
        case UiArgKind::String:
            return "a string";
    }
    return "?";
}

// Matches the name against each component's whole base chain, so "Behaviour" finds the first
// component derived from it, in component order.
Component* FindComponentNamed(GameObject& object, const std::string& type) {
    for (const auto& c : object.components()) {
        for (const TypeInfo* t = &c->reflection(); t; t = t->base) {
            if (t->name == type) return c.get();
        }
    }
    return nullptr;
}

// The any must hold exactly the type the invoker casts to, since std::any_cast does not convert an
// int to a float. For None it stays empty.
std::any StaticArgument(const PersistentCall& call, UiArgKind kind) {
    switch (kind) {
        case UiArgKind::Bool:
            return call.boolArgument;
        case UiArgKind::Int:
            return call.intArgument;
        case UiArgKind::Float:
            return call.floatArgument;
        case UiArgKind::String:
            return call.stringArgument;
        case UiArgKind::None:
            break;
    }
    return {};
}

bool IsObjectType(const std::string& type) {
    return type.empty() || type == "GameObject";
}
}  // namespace

UiMethodRegistry& UiMethodRegistry::Instance() {
    static UiMethodRegistry registry;
    return registry;
}

// The "Behaviour" entry serves derived components too, because Find climbs to the base. Its
// static_cast relies on the caller passing the component whose reflection chain led to the entry.
UiMethodRegistry::UiMethodRegistry() {
    Add("GameObject", "SetActive", UiArgKind::Bool, [](GameObject& target, Component*, const std::any& arg) {
        target.SetActive(std::any_cast<bool>(arg));
    });
    Add("Behaviour", "SetEnabled", UiArgKind::Bool, [](GameObject&, Component* c, const std::any& arg) {
        static_cast<Behaviour*>(c)->SetEnabled(std::any_cast<bool>(arg));
    });
}

void UiMethodRegistry::Add(std::string type, std::string method, UiArgKind arg, Invoker invoke) {
    // Adding the same type and method again replaces the earlier entry.
    methods_[{std::move(type), std::move(method)}] = {arg, std::move(invoke)};
}

const UiMethodRegistry::Method* UiMethodRegistry::Find(const std::string& type,
                                                       const std::string& method) const {
    auto it = methods_.find({type, method});
    // Map nodes do not move, so the pointer stays valid when more methods are added.
    return it == methods_.end() ? nullptr : &it->second;
}

const UiMethodRegistry::Method* UiMethodRegistry::Find(const TypeInfo* type,
                                                       const std::string& method) const {
    // The most derived type is tried first, so its own method hides a base method of the same
    // name.
    for (const TypeInfo* t = type; t; t = t->base) {
        if (const Method* m = Find(t->name, method)) return m;
    }
    return nullptr;
}

void ValidatePersistentCall(const PersistentCall& call, UiArgKind eventArg) {
    if (call.method.empty()) throw ReflectError("a listener needs a \"method\"");
    GameObject* target = call.target.get();
    if (!target) throw ReflectError("the listener " + call.method + " has no \"target\" object");
    const UiMethodRegistry::Method* method = nullptr;
    if (IsObjectType(call.component)) {
        method = UiMethodRegistry::Instance().Find("GameObject", call.method);
    } else {
        Component* component = FindComponentNamed(*target, call.component);
        if (!component) throw ReflectError("the object '" + target->name() + "' has no " + call.component);
        // The search starts at the component's actual type, not at the name in the call, so a call
        // naming a base can still reach a method registered for the derived type.
        method = UiMethodRegistry::Instance().Find(&component->reflection(), call.method);
    }
    const std::string type = IsObjectType(call.component) ? "GameObject" : call.component;
    if (!method) throw ReflectError(type + " has no listener method '" + call.method + "'");
    // Only dynamic calls can mismatch: a fixed argument is picked by the method's own kind. A bool
    // event wired to an int method fails here with "takes an int but the event passes a bool".
    if (call.dynamic && method->arg != eventArg) {
        throw ReflectError(type + "." + call.method + " takes " + ArgName(method->arg) +
                           " but the event passes " + ArgName(eventArg));
    }
}

void InvokePersistentCall(const PersistentCall& call, const std::any& value) {
    GameObject* target = call.target.get();
    if (!target) return;  // destroyed since: the call has nothing to act on
    Component* component = nullptr;
    const UiMethodRegistry::Method* method = nullptr;
    if (IsObjectType(call.component)) {
        method = UiMethodRegistry::Instance().Find("GameObject", call.method);
    } else {
        component = FindComponentNamed(*target, call.component);
        if (component) method = UiMethodRegistry::Instance().Find(&component->reflection(), call.method);
    }
    if (!method) {
        LogError("listener " + call.component + "." + call.method + " on '" + target->path() +
                 "' cannot be called");
        return;
    }
    try {
        // For SetActive with dynamic unset, the kind is Bool, so boolArgument is passed and the
        // other argument fields are ignored. `component` is null when the method belongs to the
        // object itself.
        method->invoke(*target, component, call.dynamic ? value : StaticArgument(call, method->arg));
    } catch (const std::exception& e) {
        LogError("listener " + call.component + "." + call.method + " on '" + target->path() +
                 "' failed: " + e.what());
    }
}

}  // namespace engine
