#pragma once

#include <string>

#include "engine/assets/asset.h"

// The text of a table asset file: {"type": "<Type>", <persisted fields>...}, two-space
// indented, one trailing line feed. Equal tables give equal bytes.
std::string TableAssetText(const engine::Asset& table, engine::FieldContext& references);
