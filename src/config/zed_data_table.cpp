#include "config/zed_data_table.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/template.h"
#include "engine/core/log.h"

namespace {

using engine::FieldKind;
using engine::Json;

// Cells of these fields are text as written: strings, and resource paths of references.
bool IsTextCell(FieldKind kind) {
    return kind == FieldKind::String || kind == FieldKind::OptionalString || kind == FieldKind::Asset;
}

// Appends `cell` as the inside of a JSON string, so quotes, backslashes and control
// characters arrive as written instead of ending the string or changing other members.
void AppendEscaped(std::string& out, std::string_view cell) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char ch : cell) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    out += "\\u00";
                    out += kHex[(ch >> 4) & 0xF];
                    out += kHex[ch & 0xF];
                } else {
                    out += ch;
                }
        }
    }
}

// A cell as it can be shown in a message: quoted, shortened, never invalid text.
std::string Shown(const std::string& cell) {
    constexpr std::size_t kMax = 40;
    std::string shown = cell.size() > kMax ? cell.substr(0, kMax) + "..." : cell;
    return Json(shown).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool HasControlCharacter(const std::string& cell) {
    return std::any_of(cell.begin(), cell.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
}

bool HasNonFiniteNumber(const Json& value) {
    if (value.is_number_float()) return !std::isfinite(value.get<double>());
    if (value.is_structured()) {
        return std::any_of(value.begin(), value.end(),
                           [](const Json& item) { return HasNonFiniteNumber(item); });
    }
    return false;
}

bool IsBlank(const std::string& cell) {
    return cell.find_first_not_of(' ') == std::string::npos;
}

std::string FieldList(const engine::TypeInfo& type) {
    std::string names;
    for (const auto& f : type.fields) names += (names.empty() ? "" : ", ") + f.name;
    return names;
}

}  // namespace

void ZedDataTableCreate::ImportData(std::string_view textData) {
    engine::AssetFieldContext references("the import of " + reflection().name);
    ImportData(textData, references);
}

std::vector<TableRow> ZedDataTableCreate::GetDataCSV(std::string_view textData) const {
    std::vector<TableRow> rows;
    int line = 0;
    std::size_t start = 0;
    while (start <= textData.size()) {
        std::size_t end = textData.find('\n', start);
        if (end == std::string_view::npos) end = textData.size();
        std::string_view piece = textData.substr(start, end - start);
        ++line;
        start = end + 1;
        if (piece.empty()) continue;
        TableRow row;
        row.line = line;
        std::size_t cellStart = 0;
        while (true) {
            std::size_t tab = piece.find('\t', cellStart);
            std::string_view cell =
                piece.substr(cellStart, tab == std::string_view::npos ? piece.npos : tab - cellStart);
            std::string& text = row.cells.emplace_back(cell);
            // The pieces hold no line feed any more, so of "a line feed and a space, or a
            // carriage return" only the carriage returns are left to strip.
            std::erase(text, '\r');
            if (tab == std::string_view::npos) break;
            cellStart = tab + 1;
        }
        if (logCellCounts) engine::LogInfo(std::to_string(row.cells.size()));
        rows.push_back(std::move(row));
    }
    return rows;
}

void ZedDataTableCreate::ReadRow(const engine::TypeInfo& type, void* record, const TableRow& row,
                                 engine::FieldContext& references) {
    const auto& fields = type.fields;
    if (row.cells.size() > fields.size()) {
        throw TableImportError(row.line, static_cast<int>(fields.size()) + 1, "",
                               "the row has " + std::to_string(row.cells.size()) + " cells, but " +
                                   type.name + " has " + std::to_string(fields.size()) + " fields (" +
                                   FieldList(type) + ")");
    }

    // One JSON object text per row; each cell's piece ends at cellEnds[i].
    std::string text = "{";
    std::vector<std::size_t> cellEnds;
    cellEnds.reserve(row.cells.size());
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const engine::FieldInfo& field = fields[i];
        const std::string& cell = row.cells[i];
        const int column = static_cast<int>(i) + 1;
        if (i > 0) text += ',';
        text += '"';
        AppendEscaped(text, field.name);
        text += "\":";
        if (IsTextCell(field.kind)) {
            if (field.kind == FieldKind::Asset && HasControlCharacter(cell)) {
                throw TableImportError(row.line, column, field.name,
                                       "a resource path cannot hold control characters");
            }
            text += '"';
            AppendEscaped(text, cell);
            text += '"';
        } else {
            // A cell must be exactly one JSON value, so it cannot add or replace members.
            if (IsBlank(cell)) {
                throw TableImportError(row.line, column, field.name,
                                       "the cell is empty, but a " + field.typeName + " needs a value");
            }
            if (!Json::accept(cell)) {
                throw TableImportError(
                    row.line, column, field.name,
                    Shown(cell) + " is not a JSON value (a " + field.typeName + " is expected)");
            }
            text += cell;
        }
        cellEnds.push_back(text.size());
    }
    text += '}';

    Json object;
    try {
        object = Json::parse(text);
    } catch (const Json::parse_error& e) {
        const std::size_t at = e.byte == 0 ? 0 : e.byte - 1;
        std::size_t i = static_cast<std::size_t>(std::upper_bound(cellEnds.begin(), cellEnds.end(), at) -
                                                 cellEnds.begin());
        i = std::min(i, row.cells.size() - 1);
        const std::string reason = std::string(e.what()).find("UTF-8") != std::string::npos
                                       ? "the text is not valid UTF-8"
                                       : "the cell cannot be read as JSON";
        throw TableImportError(row.line, static_cast<int>(i) + 1, fields[i].name, reason);
    }

    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const engine::FieldInfo& field = fields[i];
        const int column = static_cast<int>(i) + 1;
        try {
            field.read(record, object.at(field.name), &references);
        } catch (const std::exception& e) {
            throw TableImportError(row.line, column, field.name, e.what());
        }
        // A number too large for the field's type becomes infinite, which no asset file can
        // hold: the table would be written but could not be loaded again.
        if (HasNonFiniteNumber(field.write(record, &references))) {
            throw TableImportError(row.line, column, field.name,
                                   "a number is out of range for " + field.typeName);
        }
    }
}
