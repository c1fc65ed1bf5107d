/*
 * Connects components to their owning object, to reflection and to the runtime's world and
 * routines. Reflection tables are built on first use and chained to the base type's. A behaviour
 * stores its enabled flag and leaves the consequences to the world, and it keeps handles of
 * unfinished routines so it can stop them together.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

const TypeInfo& Component::Reflection() {
    static const TypeInfo info = MakeTypeInfo("Component", nullptr, {});
    return info;
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

void Component::DumpState(Json& out) const {
    for (const auto& field : reflection().fields) {
        // reflection() is virtual, so the fields come from the derived type's table.
        if (IsPlainKind(field.kind)) out[field.name] = field.write(this, nullptr);
    }
}

const TypeInfo& Behaviour::Reflection() {
    static const TypeInfo info = MakeTypeInfo("Behaviour", &Component::Reflection(), {});
    return info;
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before Reconcile so that the world sees the new state. An unattached behaviour only
    // keeps the flag.
    enabled_ = value;
    if (gameObject()) Runtime::Current().world().Reconcile(gameObject());
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    auto& runtime = Runtime::Current();
    auto handle = runtime.routines().Start(std::move(routine), this, runtime.time().frameCount);
    // Finished handles are pruned on each start, which keeps the list from growing with every
    // routine ever run.
    std::erase_if(routines_, [](const RoutineHandle& r) { return r->finished(); });
    if (!handle->finished()) routines_.push_back(handle);
    return handle;
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (!handle) return;
    handle->Stop();
    std::erase(routines_, handle);
}

void Behaviour::StopAllRoutines() {
    for (auto& r : routines_) r->Stop();
    routines_.clear();
}

}  // namespace engine
