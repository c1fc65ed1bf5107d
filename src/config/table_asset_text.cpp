/*
 * Copies the reflected fields in behind "type", with `references` deciding how asset pointers are
 * written.
 */
#include "config/table_asset_text.h"

std::string TableAssetText(const engine::Asset& table, engine::FieldContext& references) {
    const engine::Json fields = table.reflection().Write(&table, &references);
    engine::Json document = engine::Json::object();
    document["type"] = table.reflection().name;  // first, as in every asset file
    for (auto it = fields.begin(); it != fields.end(); ++it) document[it.key()] = *it;
    // Passing `false` keeps non-ASCII text unescaped.
    return document.dump(2, ' ', false) + "\n";
}
