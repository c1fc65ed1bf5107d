/*
 * Forwards each call to the current runtime's clock, so without a running runtime it throws
 * std::logic_error.
 */
#include "engine/core/time.h"

#include "engine/core/runtime.h"

namespace engine {

double Time::time() {
    return Runtime::Current().time().time;
}
double Time::unscaledTime() {
    return Runtime::Current().time().unscaledTime;
}
double Time::deltaTime() {
    return Runtime::Current().time().deltaTime;
}
double Time::unscaledDeltaTime() {
    return Runtime::Current().time().unscaledDeltaTime;
}
double Time::timeScale() {
    return Runtime::Current().time().timeScale;
}
// Takes effect from the next clock advance; this frame's deltaTime keeps the old scale.
void Time::SetTimeScale(double scale) {
    Runtime::Current().time().timeScale = scale;
}
long long Time::frameCount() {
    return Runtime::Current().time().frameCount;
}

}  // namespace engine
