#pragma once

// Small record types and tables for the table tests, beside the shipped ConfigColor.

#include <memory>
#include <optional>
#include <string>

#include "config/zed_data_table.h"
#include "engine/core/math.h"

namespace config_test {

// A string-first record (the key is the first column).
struct SoundRow {
    REFLECT(SoundRow, name, plays, loud, tint)
    std::string name;
    int plays = -1;
    bool loud = false;
    engine::Color tint;
};

class SoundTable : public ZedDataTable<SoundRow> {
    REFLECT_DERIVED(SoundTable, ZedDataTable<SoundRow>)
  public:
    void AddKeySearch() override { recordCompare = std::make_shared<ConfigCompareKey<SoundRow>>("name"); }
    std::vector<SoundRow>& Records() { return records; }
};

// A record with a two-field key (group, label) and a string that may be absent.
struct ShelfRow {
    REFLECT(ShelfRow, group, label, note)
    int group = 0;
    std::string label;
    std::optional<std::string> note;
};

class ShelfTable : public ZedDataTable<ShelfRow> {
    REFLECT_DERIVED(ShelfTable, ZedDataTable<ShelfRow>)
  public:
    void AddKeySearch() override {
        recordCompare = std::make_shared<ConfigCompare2Key<ShelfRow, int, std::string>>("group", "label");
    }
};

// Shelves keyed by one field named at construction (which may be one ShelfRow lacks).
class ShelfByField : public ZedDataTable<ShelfRow> {
    REFLECT_DERIVED(ShelfByField, ZedDataTable<ShelfRow>)
  public:
    explicit ShelfByField(std::string key) : key_(std::move(key)) {}
    void AddKeySearch() override { recordCompare = std::make_shared<ConfigCompareKey<ShelfRow>>(key_); }

  private:
    std::string key_;
};

// A fresh table, enabled as loading would enable it.
template <class Table, class... Args>
std::shared_ptr<Table> Enabled(Args&&... args) {
    auto table = std::make_shared<Table>(std::forward<Args>(args)...);
    table->OnEnable();
    return table;
}

}  // namespace config_test
