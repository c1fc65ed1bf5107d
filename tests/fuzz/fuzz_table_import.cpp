// libFuzzer target over the table import. Build with clang and -DHONKAROO_FUZZ=ON; for
// coverage of the library code too, configure with
//   CMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
// The first input byte picks a table, the rest is the tab-separated text. Checked on every
// input: a refused import raises only TableError and leaves the records as they were; an
// accepted one has one record per data line, in comparer order, with string cells intact,
// and survives a write and read of the table asset unchanged.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "config/config_color.h"
#include "config/config_mini_game.h"
#include "config/config_types.h"
#include "config/import_reference_context.h"
#include "config/table_asset_text.h"
#include "config/table_errors.h"
#include "engine/assets/engine_types.h"
#include "engine/core/runtime.h"

namespace {

struct Sound {
    REFLECT(Sound, name, plays, loud, tint, note, weight)
    std::string name;
    int plays = 0;
    bool loud = false;
    engine::Color tint;
    std::optional<std::string> note;
    double weight = 0;
};

class SoundTable : public ZedDataTable<Sound> {
    REFLECT_DERIVED(SoundTable, ZedDataTable<Sound>)
  public:
    void AddKeySearch() override { recordCompare = std::make_shared<ConfigCompareKey<Sound>>("name"); }
};

struct Shelf {
    REFLECT(Shelf, group, label)
    std::int64_t group = 0;
    std::string label;
};

class ShelfTable : public ZedDataTable<Shelf> {
    REFLECT_DERIVED(ShelfTable, ZedDataTable<Shelf>)
  public:
    void AddKeySearch() override {
        recordCompare =
            std::make_shared<ConfigCompare2Key<Shelf, std::int64_t, std::string>>("group", "label");
    }
};

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "table import invariant broken: %s\n", what);
    std::abort();
}

engine::Runtime* runtime = nullptr;

// The data lines of the text: non-empty lines after the first non-empty one.
std::vector<std::string_view> DataLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

template <class Table>
void Check(std::string_view text, const char* seed,
           const std::function<void(const Table&)>& onAccepted = {}) {
    auto table = std::make_shared<Table>();
    table->OnEnable();
    ImportReferenceContext references(runtime->resources());
    table->ImportData(seed, references);
    const std::string before = TableAssetText(*table, references);
    try {
        table->ImportData(text, references);
    } catch (const TableError&) {
        if (TableAssetText(*table, references) != before) Broken("a refused import changed the records");
        return;
    }
    const auto& records = table->GetAllRecord();
    if (records.size() != DataLines(text).size()) Broken("not one record per data line");
    if (!std::is_sorted(records.begin(), records.end(), std::cref(*table->recordCompare)))
        Broken("not sorted");
    if (onAccepted) onAccepted(*table);

    // What the tool writes loads back to the same table.
    const std::string written = TableAssetText(*table, references);
    auto reread = std::make_shared<Table>();
    reread->reflection().Read(reread.get(), engine::Json::parse(written), &references);
    if (TableAssetText(*reread, references) != written) Broken("the written table reads back differently");
}

void CheckSounds(std::string_view text) {
    Check<SoundTable>(text, "name\tplays\nkept\t1\n", [text](const SoundTable& table) {
        // Each name is its line's first cell, carriage returns stripped, whatever it holds.
        std::vector<std::string> expected;
        for (std::string_view line : DataLines(text)) {
            std::string cell(line.substr(0, line.find('\t')));
            std::erase(cell, '\r');
            expected.push_back(cell);
        }
        std::vector<std::string> names;
        for (const Sound& s : table.GetAllRecord()) names.push_back(s.name);
        std::sort(expected.begin(), expected.end());
        if (names != expected) Broken("a string cell did not arrive as written");
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto root =
        std::filesystem::temp_directory_path() / ("honkaroo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Topics");
    std::ofstream(root / "Topics" / "Cats.json")
        << R"({"type": "TopicData", "nameTocpic": "Cats", "_topics": []})";
    runtime = new engine::Runtime({.assetsRoot = root, .seed = 1, .echoLog = false});
    engine::RegisterEngineTypes();
    engine::RegisterEngineLoaders(runtime->resources());
    RegisterConfigTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            CheckSounds(text);
            break;
        case 1:
            Check<ConfigColor>(text, "id\tcolor\n5\t[1,0,0,1]\n");
            break;
        case 2:
            Check<ConfigMiniGame>(
                text, "id\ttitle\tisLockWithReward\timage\t_topic\n1\tCats\tfalse\t\tTopics/Cats\n");
            break;
        default:
            Check<ShelfTable>(text, "group\tlabel\n1\tkept\n");
            break;
    }
    return 0;
}
