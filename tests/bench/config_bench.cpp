// Table import and key search at catalogue scale and well beyond it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "config/config_color.h"

namespace {

constexpr int kRows = 100000;

// A palette text of `rows` records with the ids shuffled, so the import has sorting to do.
std::string PaletteText(int rows) {
    std::vector<int> ids(rows);
    std::iota(ids.begin(), ids.end(), 0);
    // The fixed seed gives the same order every time, so repeated runs import identical text.
    std::shuffle(ids.begin(), ids.end(), std::mt19937(42));
    std::string text = "id\tcolor\n";
    for (int id : ids) text += std::to_string(id) + "\t{\"r\":0.25,\"g\":0.5,\"b\":0.75,\"a\":1}\n";
    return text;
}

// Builds a filled table for the two search benchmarks, which call this before their timed loops,
// so the import stays out of their figures.
std::shared_ptr<ConfigColor> ImportedPalette(int rows) {
    auto table = std::make_shared<ConfigColor>();
    table->OnEnable();
    table->ImportData(PaletteText(rows));
    return table;
}

void BM_ImportRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string text = PaletteText(rows);
    auto table = std::make_shared<ConfigColor>();
    table->OnEnable();
    for (auto _ : state) {
        // Text and table are made before the loop, so the timing covers repeated imports into one
        // table, not the generating of rows.
        table->ImportData(text);
        benchmark::DoNotOptimize(table->GetLenghtRecord());
    }
    // Totals are for the whole run, and the library turns them into rates: 10 iterations of 1000
    // rows count as 10000 items.
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ImportRows)->Arg(1000)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_KeySearch(benchmark::State& state) {
    auto table = ImportedPalette(kRows);
    std::mt19937 random(7);
    // Both ends are inclusive, so picks span 0 to 99999, exactly the ids in the text, and no
    // search is for a missing key.
    std::uniform_int_distribution<int> pick(0, kRows - 1);
    for (auto _ : state) {
        const ConfigColorRecord* hit = table->GetRecordByKeySearch(pick(random));
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_KeySearch);

// What the key search replaces: walking the records until the id matches.
void BM_LinearScan(benchmark::State& state) {
    auto table = ImportedPalette(kRows);
    const auto& records = table->GetAllRecord();
    // Same seed and range as BM_KeySearch, so both benchmarks draw their ids from the same
    // sequence.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, kRows - 1);
    for (auto _ : state) {
        const int id = pick(random);
        auto it = std::find_if(records.begin(), records.end(),
                               [id](const ConfigColorRecord& r) { return r.ID() == id; });
        benchmark::DoNotOptimize(it);
    }
}
BENCHMARK(BM_LinearScan);

}  // namespace
