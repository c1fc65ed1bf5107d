/*
 * Runs a timed coroutine while the object is enabled; disabling stops it, so a reused object
 * starts with a full new wait.
 */
#include "foundation/auto_despawn.h"

#include "foundation/pooling_object.h"

namespace Torvane::Base::DesignPattern {

void AutoDeSpawn::OnEnable() {
    StartRoutine(HandBack());
}

void AutoDeSpawn::OnDisable() {
    StopAllRoutines();
}

engine::Routine AutoDeSpawn::HandBack() {
    if (ignoreTimescale) {
        co_await engine::wait::realtime(timeDelay);
    } else {
        co_await engine::wait::seconds(timeDelay);
    }
    // The default of -1 passes this test.
    if (probalityNoDespawn <= 0) PoolingObject::Instance()->OnAddPooling(gameObject());
}

}  // namespace Torvane::Base::DesignPattern
