#pragma once

#include <string>

#include "image.h"

namespace icons {

// Writes the image as an 8-bit RGBA PNG, creating missing parent folders.
// Returns an empty string on success, otherwise what went wrong.
std::string SavePng(const std::string& path, const Image& image);

}  // namespace icons
