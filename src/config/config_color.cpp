/*
 * Makes the palette table compare its records by their id field.
 */
#include "config/config_color.h"

void ConfigColor::AddKeySearch() {
    recordCompare = std::make_shared<ConfigCompareKey<ConfigColorRecord>>("id");
}
