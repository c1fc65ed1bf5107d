/*
 * Forwards frame and wake requests to the current runtime's schedule, turning a delay into an
 * absolute time: 2 seconds asked for at 10 becomes 12.
 */
#include "engine/core/frame_schedule.h"

#include "engine/core/runtime.h"

namespace engine {

void FrameRequest::Next() {
    Runtime::Current().schedule().Next();
}

void FrameRequest::At(double unscaledTime) {
    Runtime::Current().schedule().At(unscaledTime);
}

void FrameRequest::In(double seconds) {
    Runtime& runtime = Runtime::Current();
    runtime.schedule().At(runtime.time().unscaledTime + seconds);
}

void WakeRequest::At(double unscaledTime) {
    Runtime::Current().schedule().WakeAt(unscaledTime);
}

}  // namespace engine
