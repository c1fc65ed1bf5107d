#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/record_compare.h"
#include "config/table_errors.h"
#include "engine/assets/asset.h"
#include "engine/reflect/reflect.h"

// One line of a table's text, split into cells. `line` is 1-based and counts every line of
// the text, the skipped empty ones included, so errors point at the line a person sees.
struct TableRow {
    int line = 0;
    std::vector<std::string> cells;
};

// Base of every table asset. It lets a tool import into a table without knowing its record
// type; in this base the import does nothing.
class ZedDataTableCreate : public engine::Asset {
    REFLECT_DERIVED(ZedDataTableCreate, engine::Asset)
  public:
    // Replaces all records from tab-separated text (a header row, then one record per row,
    // columns in field declaration order). Reference cells are resource paths, loaded through
    // the current runtime's resources. All or nothing: on any error the records stay as they
    // were and TableImportError names the line and column.
    void ImportData(std::string_view textData);
    // The same, with reference cells resolved by `references`.
    virtual void ImportData(std::string_view /*textData*/, engine::FieldContext& /*references*/) {}

    // Writes the cell count of every line to the log while splitting (authoring diagnostics;
    // off unless a tool asks for it).
    bool logCellCounts = false;

  protected:
    // Splits the text at line feeds into lines, skips the empty ones (a line holding only a
    // carriage return is not empty), splits each line at tabs into cells and strips carriage
    // returns from the cells, so CR LF text reads like LF text. No quoting, no escaping.
    std::vector<TableRow> GetDataCSV(std::string_view textData) const;

    // Fills `record` (of `type`) from one row by way of one JSON object text: string and
    // reference cells become escaped JSON strings, other cells must each be one JSON value.
    // Throws TableImportError naming the row's line and the failing column.
    static void ReadRow(const engine::TypeInfo& type, void* record, const TableRow& row,
                        engine::FieldContext& references);
};

// A table of records of type T, kept in comparer order so that key searches are binary.
// T is a REFLECT record with a public parameterless constructor.
template <class T>
class ZedDataTable : public ZedDataTableCreate {
    REFLECT_DERIVED(ZedDataTable, ZedDataTableCreate, records)
  public:
    // Set by AddKeySearch each time the asset is enabled (loaded); not persisted.
    std::shared_ptr<RecordCompare<T>> recordCompare;

    using ZedDataTableCreate::ImportData;
    void ImportData(std::string_view textData, engine::FieldContext& references) override;
    virtual void AddKeySearch() = 0;

    void OnEnable() override { AddKeySearch(); }

    // The table's own list, in stored order (not a copy).
    std::vector<T>& GetAllRecord() { return records; }
    const std::vector<T>& GetAllRecord() const { return records; }
    // Spelling kept on purpose: see src/NAMES.md.
    std::int32_t GetLenghtRecord() const { return static_cast<std::int32_t>(records.size()); }

    // The record with `key` by binary search, or null. `key` holds the key field's exact type
    // (or a MakeConpare2keyObject for a two-field comparer).
    T* GetRecordByKeySearch(const std::any& key);

  protected:
    std::vector<T> records;

  private:
    const RecordCompare<T>& Comparer() const {
        if (!recordCompare) {
            throw TableError(reflection().name +
                             " has no comparer: the table must be enabled (loaded) first");
        }
        return *recordCompare;
    }
};

template <class T>
void ZedDataTable<T>::ImportData(std::string_view textData, engine::FieldContext& references) {
    const RecordCompare<T>& compare = Comparer();
    const std::vector<TableRow> rows = GetDataCSV(textData);
    std::vector<T> fresh;
    fresh.reserve(rows.empty() ? 0 : rows.size() - 1);
    // The first row is a header; columns match fields by position only.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        T record{};
        ReadRow(T::Reflection(), &record, rows[i], references);
        fresh.push_back(std::move(record));
    }
    std::sort(fresh.begin(), fresh.end(), std::cref(compare));
    records = std::move(fresh);
}

template <class T>
T* ZedDataTable<T>::GetRecordByKeySearch(const std::any& key) {
    const RecordCompare<T>& compare = Comparer();
    const T probe = compare.MakeKeySearch(key);
    auto it = std::lower_bound(records.begin(), records.end(), probe, std::cref(compare));
    if (it == records.end() || compare.Compare(*it, probe) != 0) return nullptr;
    return &*it;
}
