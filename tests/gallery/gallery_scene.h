#pragma once

// Loads the widget gallery (tests/gallery/gallery.json) into a runtime: every widget, colour
// emoji, alpha and tints, authored for a 540x960 screen. Shared by the gallery test and the
// UI benchmark.

#include <filesystem>
#include <stdexcept>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_types.h"

namespace gallery {

inline std::filesystem::path Folder() {
    return std::filesystem::path(HONKAROO_SOURCE_ASSETS).parent_path() / "tests" / "gallery";
}

inline engine::Runtime::Options RuntimeOptions() {
    engine::Runtime::Options options;
    options.assetsRoot = Folder();
    options.echoLog = false;
    return options;
}

// Sets the screen and instantiates the gallery; the runtime must have been made with
// RuntimeOptions() (its assets root is the gallery folder).
inline engine::GameObject* Load(engine::Runtime& runtime, int width, int height) {
    engine::RegisterUiTypes(engine::TypeRegistry::Instance());
    engine::RegisterSpriteLoader(runtime.resources());
    runtime.screen().width = width;
    runtime.screen().height = height;
    auto widgets = runtime.resources().LoadTyped<engine::Template>("gallery");
    if (!widgets) throw std::runtime_error("no gallery template in " + Folder().string());
    engine::GameObject* root = engine::Instantiate(*widgets);
    for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
    return root;
}

}  // namespace gallery
