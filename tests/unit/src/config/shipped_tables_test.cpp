/*
 * Imports the .tsv source of two config tables afresh, writes each result as asset text and
 * compares it with the committed .json, so a source edited without a rebuild fails here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/config_types.h"
#include "config/import_reference_context.h"
#include "config/table_asset_text.h"
#include "config/zed_data_table.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/host/atomic_file.h"

namespace {

// The shipped table assets are the import tool's output for their committed .tsv sources:
// importing again must give the very same bytes.
TEST(ConfigShippedTables, TheImportRebuildsEachShippedTableByteForByte) {
    const std::filesystem::path assets = HONKAROO_SOURCE_ASSETS;
    for (const std::string table : {"ConfigColor", "ConfigMiniGame"}) {
        SCOPED_TRACE(table);
        // Each table gets its own runtime, and the types are registered before CreateAsset looks
        // one up by name.
        engine::Runtime runtime({.assetsRoot = assets, .seed = 1, .echoLog = false});
        engine::RegisterEngineTypes();
        engine::RegisterEngineLoaders(runtime.resources());
        RegisterConfigTypes();

        const auto source = engine::ReadFile(assets / "Config" / (table + ".tsv"));
        const auto shipped = engine::ReadFile(assets / "Config" / (table + ".json"));
        ASSERT_TRUE(source && shipped);
        auto asset = engine::TypeRegistry::Instance().CreateAsset(table);
        auto* imported = dynamic_cast<ZedDataTableCreate*>(asset.get());
        ASSERT_NE(imported, nullptr);
        // Enabling has to come first: ImportData throws on a table that is not enabled.
        imported->OnEnable();
        // The same context serves the import and the writing of the text, so both work from one
        // set of references.
        ImportReferenceContext references(runtime.resources());
        imported->ImportData(*source, references);
        EXPECT_EQ(TableAssetText(*imported, references), *shipped)
            << "run tools/import/rebuild.sh after changing " << table << ".tsv";
    }
}

}  // namespace
