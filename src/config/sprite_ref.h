#pragma once

#include <memory>

#include "engine/render/sprite.h"

// The reference type of catalogue icons (category buttons, sound buttons, the player).
using SpriteRef = std::shared_ptr<engine::Sprite>;
