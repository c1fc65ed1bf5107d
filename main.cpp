/*
 * Runs the app through the engine, reading the clock first so that the start time precedes
 * argument handling.
 */
#include <chrono>
#include <string>
#include <vector>

#include "app/honkaroo_app.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    return engine::RunApp(args, HonkarooApp(), started);
}
