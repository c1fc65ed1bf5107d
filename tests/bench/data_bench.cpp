// The cost of one favourites change with 1,000 entries: set the list, fire its trigger,
// serialise the whole document and replace prefs.json durably (temporary file, fsync,
// rename, fsync of the folder). Run it on the file system the data folder lives on.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/data_base_model.h"
#include "data/data_path.h"
#include "data/save_document.h"
#include "engine/core/runtime.h"
#include "engine/host/prefs_store.h"

namespace {

namespace fs = std::filesystem;

struct BenchData {
    BenchData() {
        std::string pattern = (fs::current_path() / "honkaroo-data-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
        runtime.SetDataFolder(folder);
        runtime.SetPrefs(std::make_unique<engine::PrefsStore>(folder / "prefs.json", nullptr));
        model.CreateData();
        favourites = std::make_shared<std::vector<std::string>>();
        for (int i = 0; i < 1000; ++i)
            favourites->push_back("Category " + std::to_string(i % 9) + "|Sound " + std::to_string(i));
    }
    ~BenchData() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    engine::Runtime runtime{{.assetsRoot = {}, .seed = 1, .echoLog = false}};
    fs::path folder;
    DataBaseModel model;
    std::shared_ptr<std::vector<std::string>> favourites;
};

// Every iteration toggles the last entry, as the favourite button does, so every store
// writes a different text (an unchanged text would not be written again).
void BM_UpdateFavouritesWithStore(benchmark::State& state) {
    BenchData data;
    bool extra = false;
    for (auto _ : state) {
        if (extra) {
            data.favourites->pop_back();
        } else {
            data.favourites->push_back("Meme|Airhorn");
        }
        extra = !extra;
        data.model.UpdateData(DataPath::SoundFavour, data.favourites);
    }
    state.counters["bytes"] = static_cast<double>(WriteSaveDocument(*data.model.appData()).size());
}
BENCHMARK(BM_UpdateFavouritesWithStore)->Unit(benchmark::kMicrosecond);

// The same document serialised without the store, to show what the disk costs.
void BM_WriteSaveDocumentOnly(benchmark::State& state) {
    BenchData data;
    data.model.UpdateData(DataPath::SoundFavour, data.favourites);
    for (auto _ : state) benchmark::DoNotOptimize(WriteSaveDocument(*data.model.appData()));
}
BENCHMARK(BM_WriteSaveDocumentOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
