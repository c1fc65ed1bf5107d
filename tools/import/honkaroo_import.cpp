// honkaroo-import: fills a table asset from tab-separated text.
//
//   honkaroo-import [--assets DIR] [--verbose] TABLE FILE.tsv OUT.json
//
// TABLE is a table type (ConfigColor, ConfigMiniGame). Reference cells (image, _topic) are
// resource paths under the assets folder (default: the source tree's assets/); each must name
// an existing file. On any error nothing is written and the tool exits with status 1.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config_types.h"
#include "config/import_reference_context.h"
#include "config/table_asset_text.h"
#include "config/table_errors.h"
#include "config/zed_data_table.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/resources.h"
#include "engine/assets/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/host/atomic_file.h"

namespace {

// HONKAROO_SOURCE_ASSETS has to be a string literal, because it is joined to its neighbours at
// compile time.
constexpr const char* kUsage =
    "usage: honkaroo-import [--assets DIR] [--verbose] TABLE FILE.tsv OUT.json\n"
    "  TABLE      the table type, e.g. ConfigColor or ConfigMiniGame\n"
    "  FILE.tsv   a header row, then one record per row; columns in field order\n"
    "  OUT.json   the table asset to write\n"
    "  --assets   the assets folder reference cells are resolved in (default: " HONKAROO_SOURCE_ASSETS
    ")\n"
    "  --verbose  log the cell count of every line\n";

struct Arguments {
    std::filesystem::path assets = HONKAROO_SOURCE_ASSETS;
    bool verbose = false;
    std::vector<std::string> positional;
};

// Sorts options from positional arguments in any order. False covers both a mistake and a request
// for help, and main answers either with the usage text and status 2.
bool Parse(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verbose") {
            args.verbose = true;
        } else if (arg == "--assets" && i + 1 < argc) {
            args.assets = argv[++i];
        } else if (arg == "-h" || arg == "--help" || (arg.size() > 1 && arg[0] == '-')) {
            // Also catches "--assets" in last place, which has no value and so falls past the
            // branch above. A lone "-" is one character long and counts as positional.
            return false;
        } else {
            args.positional.push_back(arg);
        }
    }
    // Exactly three are required, which lets main index positional 0 to 2 without further checks.
    return args.positional.size() == 3;
}

// Returns the exit status, so main can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "honkaroo-import: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!Parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string& tableType = args.positional[0];
    const std::filesystem::path source = args.positional[1];
    const std::filesystem::path output = args.positional[2];

    // Declared outside the try block so that it outlives the reference context, which is built on
    // its resources.
    engine::Runtime runtime({.assetsRoot = args.assets, .seed = 0, .echoLog = args.verbose});
    engine::RegisterEngineTypes();
    engine::RegisterEngineLoaders(runtime.resources());
    // Registration comes before CreateAsset below, which looks the table type up by name.
    RegisterConfigTypes();

    if (!std::filesystem::is_directory(args.assets))
        return Fail("the assets folder " + args.assets.string() + " does not exist");
    auto asset = engine::TypeRegistry::Instance().CreateAsset(tableType);
    // The cast gives null both for no asset and for an asset of another kind, so one message
    // covers both. The table pointer only borrows; asset keeps ownership and must stay alive while
    // it is used.
    auto* table = dynamic_cast<ZedDataTableCreate*>(asset.get());
    if (!table) return Fail("'" + tableType + "' is not a table type");

    try {
        const auto text = engine::ReadFile(source);
        if (!text) return Fail(source.string() + ": no such file");
        table->OnEnable();
        // Set before ImportData, so the choice is in place when the rows are read.
        table->logCellCounts = args.verbose;
        ImportReferenceContext references(runtime.resources());
        table->ImportData(*text, references);
        // The whole text is built in memory before the output is touched, so an exception from the
        // import or from this step leaves any existing file as it was. The context that served the
        // import is passed on here.
        const std::string written = TableAssetText(*table, references);
        engine::WriteFileAtomically(output, written);
        // The count is read back from the text just written, so it reports what the file holds,
        // not what the import claims.
        std::printf("%s: %zu records -> %s\n", tableType.c_str(),
                    engine::Json::parse(written).at("records").size(), output.string().c_str());
    } catch (const TableImportError& e) {
        // Import errors have their own handler, placed before the general one, because they
        // concern the table text and need the source file's name in front.
        return Fail(source.string() + ": " + e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}
