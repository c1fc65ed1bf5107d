// Fuzzes the JSON asset files the app loads by resource path (templates, scenes and data
// assets) and the object builder behind templates and scenes. The input is the text of one
// asset file, read through Resources::LoadAsset over the shipped assets (so prefabs, sprites,
// fonts and sounds named by the input resolve); a template is then built through Instantiate
// and a scene through SceneManager::LoadScene, as the app does, and everything is destroyed.
// Every input gets a fresh runtime, so no input depends on the ones before it. The runtime has
// no audio system (components run without one, as they must); opening an OpenAL device for
// every input would cost more than everything else.
//
// Checked on every input: a refused file raises AssetError, whose message names the file, and
// leaves no object behind; any other exception escapes and stops the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/app_types.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_asset.h"
#include "engine/assets/template.h"
#include "engine/core/runtime.h"
#include "engine/host/prefs_store.h"

namespace {

const char* const kInputPath = "Fuzz/Input";  // the resource path the input is read from

std::filesystem::path root;   // the fuzzer's own temporary folder
std::filesystem::path input;  // assets/Fuzz/Input.json

[[noreturn]] void Broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "asset loading invariant broken: %s: %s\n", what, detail.c_str());
    std::abort();
}

void RemoveRoot() {
    // remove_all does not follow the symbolic links into the shipped assets.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

// Loads the input as the app loads an asset file and builds what it describes.
void LoadAndBuild(engine::Runtime& runtime) {
    auto asset = runtime.resources().LoadAsset(kInputPath);
    if (!asset) Broken("the input file was not found", input.string());
    if (auto object = std::dynamic_pointer_cast<engine::Template>(asset)) {
        engine::GameObject* built = engine::Instantiate(*object);
        runtime.world().DestroyImmediate(built);
    } else if (std::dynamic_pointer_cast<engine::SceneAsset>(asset)) {
        runtime.scenes().SetBuildList({{"Fuzz", kInputPath}});
        runtime.scenes().LoadScene(0);
    }
    // Data assets are done once loaded: their fields were read and OnEnable ran.
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = std::filesystem::temp_directory_path() / ("honkaroo-fuzz-templates-" + std::to_string(::getpid()));
    const auto assets = root / "assets";
    std::filesystem::create_directories(assets / "Fuzz");
    for (const auto& entry : std::filesystem::directory_iterator(HONKAROO_SOURCE_ASSETS)) {
        std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
    }
    input = assets / "Fuzz" / "Input.json";
    // Nothing a built object does may find the user's files or programs.
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root / "xdg").c_str(), 1);
    std::atexit(RemoveRoot);

    RegisterAppTypes();
    engine::RegisterEngineTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto dataFolder = root / "data";
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
    std::filesystem::create_directories(dataFolder);

    engine::Runtime runtime({.assetsRoot = root / "assets", .seed = 1, .echoLog = false});
    runtime.SetDataFolder(dataFolder);
    engine::RegisterEngineLoaders(runtime.resources());
    runtime.SetPrefs(
        std::make_unique<engine::PrefsStore>(dataFolder / "prefs.json", [](const std::string&) {}));
    runtime.screen().width = 540;
    runtime.screen().height = 960;
    runtime.screen().safeArea = {0, 0, 540, 960};

    try {
        LoadAndBuild(runtime);
    } catch (const engine::AssetError& e) {
        const std::string message = e.what();
        if (message.find(input.string()) == std::string::npos)
            Broken("the error does not name the file", message);
        // The runtime held nothing before: a refused file or build leaves nothing behind.
        if (runtime.world().objectCount() != 0) Broken("a refused build left objects behind", message);
    }
    return 0;
}
