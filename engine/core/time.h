#pragma once

namespace engine {

// Clock state of one runtime. Game time is scaled by timeScale; unscaled time is not.
struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    long long frameCount = 0;

    // Moves the clock on by one frame of `unscaledDelta` seconds.
    void Advance(double unscaledDelta) {
        unscaledDeltaTime = unscaledDelta;
        deltaTime = unscaledDelta * timeScale;
        unscaledTime += unscaledDelta;
        time += deltaTime;
        ++frameCount;
    }
    // Moves the clocks on by `unscaledSeconds` that no frame covers (a window at rest).
    void Skip(double unscaledSeconds) {
        if (!(unscaledSeconds > 0)) return;
        unscaledTime += unscaledSeconds;
        time += unscaledSeconds * timeScale;
    }
};

// Read access to the current runtime's clock, for behaviours and routines.
struct Time {
    static double time();
    static double unscaledTime();
    static double deltaTime();
    static double unscaledDeltaTime();
    static double timeScale();
    static void SetTimeScale(double scale);
    static long long frameCount();
    // Seconds since the app started, unaffected by the time scale.
    static double realtimeSinceStartup() { return unscaledTime(); }
};

}  // namespace engine
