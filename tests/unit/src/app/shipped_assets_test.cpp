#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/honkaroo_app.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/core/runtime.h"
#include "engine/host/app_host.h"
#include "engine/render/sprite.h"

namespace {

namespace fs = std::filesystem;

// Every template, scene and data asset as shipped loads without a word: no member that names
// nothing, no value the loader refuses.
TEST(ShippedAssets, EveryAuthoredFileLoadsWithoutAWarning) {
    const engine::AppDefinition app = HonkarooApp();
    app.registerTypes();
    engine::RegisterEngineTypes();
    engine::Runtime runtime({.assetsRoot = HONKAROO_SOURCE_ASSETS, .seed = 1, .echoLog = false});
    engine::RegisterEngineLoaders(runtime.resources());
    engine::RegisterSpriteLoader(runtime.resources());
    std::vector<std::string> problems;
    runtime.log().AddListener([&problems](engine::LogLevel level, const std::string& message) {
        if (level != engine::LogLevel::Info) problems.push_back(message);
    });

    const fs::path root = HONKAROO_SOURCE_ASSETS;
    std::vector<std::string> loaded;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = fs::relative(entry.path(), root).replace_extension().string();
        // The house ad network's own configuration and inventory, which it reads itself.
        if (path == "Ads/AdNetwork" || path == "Ads/Inventory") continue;
        try {
            EXPECT_NE(runtime.resources().LoadAsset(path), nullptr) << path;
        } catch (const std::exception& e) {
            ADD_FAILURE() << path << ": " << e.what();
        }
        loaded.push_back(path);
    }
    EXPECT_FALSE(loaded.empty());
    EXPECT_EQ(problems, std::vector<std::string>{});
}

}  // namespace
