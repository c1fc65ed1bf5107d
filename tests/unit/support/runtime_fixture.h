/*
 * Base for tests that need a live engine but no screens. The constructor builds a runtime over a
 * temporary folder, with assets read from its "assets" subfolder and data kept at its root. Tests
 * then move time by hand through Frame, Frames or Advance, and look in three vectors for what was
 * logged at each level.
 */
#pragma once

// A fresh runtime per test, on the simulated clock, with the log captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_asset.h"
#include "engine/assets/type_registry.h"
#include "engine/core/runtime.h"
#include "support/temp_dir.h"

namespace test_support {

class RuntimeTest : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60.0;

    RuntimeTest() {
        engine::RegisterEngineTypes();
        std::filesystem::create_directories(root_ / "assets");
        runtime_ = std::make_unique<engine::Runtime>(
            engine::Runtime::Options{.assetsRoot = root_ / "assets", .seed = 7, .echoLog = false});
        runtime_->SetDataFolder(root_);
        engine::RegisterEngineLoaders(runtime_->resources());
        // Messages logged before this call, while the runtime is being built, are not in the
        // vectors.
        runtime_->log().AddListener([this](engine::LogLevel level, const std::string& message) {
            if (level == engine::LogLevel::Info) infos_.push_back(message);
            if (level == engine::LogLevel::Warning) warnings_.push_back(message);
            if (level == engine::LogLevel::Error) errors_.push_back(message);
        });
    }
    ~RuntimeTest() override { runtime_.reset(); }

    engine::Runtime& runtime() { return *runtime_; }
    void Frame(double dt = kStep) { runtime_->Frame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until `seconds` of game time have passed.
    void Advance(double seconds) {
        // The 1e-9 slack below keeps rounding in the summed steps from costing an extra frame:
        // Advance(0.5) takes 30 frames of 1/60 s. The loop ends only if game time moves forward.
        const double target = runtime_->time().time + seconds;
        while (runtime_->time().time + 1e-9 < target) Frame();
    }
    // Writes a file under the test's assets folder.
    void WriteAsset(const std::string& relative, const std::string& text) {
        auto file = root_ / "assets" / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete when
        // this returns.
        std::ofstream(file) << text;
    }
    const std::filesystem::path& dataFolder() const { return root_.path(); }

    std::vector<std::string> infos_;
    std::vector<std::string> warnings_;
    std::vector<std::string> errors_;

  private:
    TempDir root_{"honkaroo-test"};  // declared first: it outlives the runtime
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace test_support
