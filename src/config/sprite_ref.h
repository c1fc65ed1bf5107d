#pragma once

#include <memory>

#include "engine/assets/asset.h"

// The reference type of catalogue icons. The runtime has no sprite asset type yet, so icons
// are held as plain assets (loaded by resource path like any other); this becomes the
// sprite asset's shared pointer once that type exists.
using SpriteRef = std::shared_ptr<engine::Asset>;
