#pragma once

#include "config/zed_data_table.h"
#include "engine/core/math.h"

// One palette colour. Field order is the import column order: id, color.
class ConfigColorRecord {
    REFLECT(ConfigColorRecord, id, color)
  public:
    int ID() const { return id; }
    const engine::Color& ColorItem() const { return color; }

  private:
    int id = 0;
    engine::Color color;  // r, g, b, a in 0..1
};

// The list background palette, sorted and searched by id. Lists take the colour of record
// n modulo the record count for their n-th item.
class ConfigColor : public ZedDataTable<ConfigColorRecord> {
    REFLECT_DERIVED(ConfigColor, ZedDataTable<ConfigColorRecord>)
  public:
    void AddKeySearch() override;
};
