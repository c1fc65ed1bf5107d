// What the check for unread members of authored files costs, beside what reading the same
// files costs anyway: every shipped template, scene and data asset, parsed from memory.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/honkaroo_app.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/assets/unread_members.h"
#include "engine/core/runtime.h"
#include "engine/host/app_host.h"

namespace {

namespace fs = std::filesystem;

// Holds both forms of a file because the two benchmarks start from different ones: parsing reads
// `text`, the check walks `json`. `path` is the full path and is handed on with them.
struct AuthoredFile {
    std::string path;
    std::string text;
    engine::Json json;
};

std::vector<AuthoredFile> ShippedFiles() {
    std::vector<AuthoredFile> files;
    const fs::path root = HONKAROO_SOURCE_ASSETS;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // Relative and without extension, so <root>/Ads/Inventory.json becomes "Ads/Inventory",
        // the form compared below.
        const std::string path = fs::relative(entry.path(), root).replace_extension().string();
        if (path == "Ads/AdNetwork" || path == "Ads/Inventory") continue;  // the ad network's own files
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        files.push_back({entry.path().string(), text.str(), engine::Json::parse(text.str())});
    }
    return files;
}

// The files are read before the timed loop, so disk access is not measured. DoNotOptimize keeps
// the compiler from discarding the unused parse results.
void BM_ParseShippedAuthoredFiles(benchmark::State& state) {
    const auto files = ShippedFiles();
    for (auto _ : state) {
        for (const AuthoredFile& file : files)
            benchmark::DoNotOptimize(engine::ParseJsonText(file.text, file.path));
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ParseShippedAuthoredFiles)->Unit(benchmark::kMicrosecond);

void BM_CheckShippedAuthoredFiles(benchmark::State& state) {
    // The types have to be registered before CreateAsset below can find them by name.
    HonkarooApp().registerTypes();
    engine::RegisterEngineTypes();
    engine::Runtime runtime({.assetsRoot = HONKAROO_SOURCE_ASSETS, .seed = 1, .echoLog = false});
    const auto files = ShippedFiles();
    // Data assets are checked against their type's fields.
    std::vector<std::pair<const AuthoredFile*, const engine::TypeInfo*>> assets;
    for (const AuthoredFile& file : files) {
        const std::string type = file.json.value("type", "");
        if (type.empty() || type == "Template" || type == "Scene") continue;
        // Looked up before timing starts, so the loop measures the check without the creation of
        // assets. The pointers into `files` stay valid because the vector is const.
        assets.emplace_back(&file, &engine::TypeRegistry::Instance().CreateAsset(type)->reflection());
    }
    for (auto _ : state) {
        for (const AuthoredFile& file : files) {
            const std::string type = file.json.value("type", "");
            if (type == "Scene") engine::WarnUnreadMembersOfScene(file.json, file.path);
            // A file without a type counts as a template. Scenes take the branch above, and files
            // of other types go through `assets`.
            if (type.empty() || type == "Template") engine::WarnUnreadMembersOfTemplate(file.json, file.path);
        }
        for (const auto& [file, info] : assets)
            engine::WarnUnreadMembersOfAsset(*info, file->json, file->path);
    }
    // One warning in any iteration marks the run as failed, since its time would include logging.
    if (runtime.log().count(engine::LogLevel::Warning) != 0) state.SkipWithError("the shipped files warn");
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_CheckShippedAuthoredFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
