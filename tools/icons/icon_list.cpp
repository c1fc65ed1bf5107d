/*
 * Turns a tab-separated text list into IconRequest records. ReadIconList strips and filters the
 * lines, then passes each remaining row to ParseIconRow, which checks the path, code points, size
 * and margin in that order and stops at the first problem. A bad row costs only itself: its
 * message is collected with the line number and reading goes on.
 */
#include "icon_list.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace icons {

namespace {

std::vector<std::string> Split(const std::string& row, char separator) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(row);
    while (std::getline(in, cell, separator)) cells.push_back(cell);
    // getline yields no last cell when the text ends in a separator, so it is added here.
    // "a.png<TAB>1F600<TAB>" therefore has three cells, and its empty size is refused instead of
    // silently taking the default.
    if (!row.empty() && row.back() == separator) cells.emplace_back();
    return cells;
}

bool ParseInt(const std::string& text, int* out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    // The whole text must be consumed: "64px" stops at 'p' and fails, as does an empty cell. *out
    // may already hold 64 by then, so callers must not use it after a false return.
    return ec == std::errc() && ptr == end;
}

bool ParseCodePoints(const std::string& cell, std::u32string* out, std::string* error) {
    std::istringstream in(cell);
    std::string token;
    while (in >> token) {
        std::string digits = token;
        // The prefix is dropped only when something follows it, so "U+1F600" parses as 1F600 while
        // a bare "U+" stays whole and fails as hexadecimal.
        if (digits.size() > 2 && (digits[0] == 'U' || digits[0] == 'u') && digits[1] == '+')
            digits = digits.substr(2);
        unsigned long value = 0;
        const char* end = digits.data() + digits.size();
        auto [ptr, ec] = std::from_chars(digits.data(), end, value, 16);
        if (digits.empty() || ec != std::errc() || ptr != end) {
            *error = "'" + token + "' is not a hexadecimal code point";
            return false;
        }
        // Zero would end the C string handed to the renderer early, and surrogates have no valid
        // UTF-8 form.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            *error = "'" + token + "' is not a valid Unicode scalar value";
            return false;
        }
        out->push_back(static_cast<char32_t>(value));
    }
    if (out->empty()) {
        *error = "no code points given";
        return false;
    }
    return true;
}

bool SafeRelativePng(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // Five characters is the shortest accepted path: ".png" with at least one character before it.
    if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0) return false;
    // "a//b.png" gives an empty part and "../b.png" gives "..", and either refuses the path. This
    // looks at the text alone and never touches the disk.
    for (const std::string& part : Split(path, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

}  // namespace

bool ParseIconRow(const std::string& row, int default_size, int default_margin, IconRequest* out,
                  std::string* error) {
    const std::vector<std::string> cells = Split(row, '\t');
    if (cells.size() < 2 || cells.size() > 4) {
        *error = "expected 2 to 4 tab-separated cells (path, code points, size, margin), found " +
                 std::to_string(cells.size());
        return false;
    }
    // Filled locally and moved to *out only after every check passes, so a failed row leaves the
    // caller's request unchanged.
    IconRequest request;
    request.output = cells[0];
    if (!SafeRelativePng(request.output)) {
        *error = "'" + request.output + "' is not a relative .png path inside the output folder";
        return false;
    }
    if (!ParseCodePoints(cells[1], &request.emoji, error)) return false;
    request.size = default_size;
    // The default margin is still weighed against a row's own size below: with a default of 16, a
    // row that gives only size 32 is refused because 2 * 16 >= 32.
    request.margin = default_margin;
    if (cells.size() >= 3 &&
        (!ParseInt(cells[2], &request.size) || request.size < 16 || request.size > 4096)) {
        *error = "size '" + cells[2] + "' must be a whole number from 16 to 4096";
        return false;
    }
    if (cells.size() == 4 && (!ParseInt(cells[3], &request.margin) || request.margin < 0)) {
        *error = "margin '" + cells[3] + "' must be a whole number, 0 or more";
        return false;
    }
    if (2 * request.margin >= request.size) {
        *error = "margin " + std::to_string(request.margin) + " leaves no room in a " +
                 std::to_string(request.size) + " px icon";
        return false;
    }
    *out = std::move(request);
    return true;
}

std::vector<IconRequest> ReadIconList(const std::string& path, int default_size, int default_margin,
                                      std::vector<std::string>* errors) {
    std::vector<IconRequest> requests;
    std::ifstream in(path);
    if (!in) {
        errors->push_back(path + ": cannot open icon list");
        return requests;
    }
    std::string row;
    int line = 0;
    while (std::getline(in, row)) {
        // Counted before blank and comment rows are skipped, so messages match the line numbers an
        // editor shows.
        ++line;
        // getline removes only '\n'; a '\r' left by Windows line endings would stick to the last
        // cell and make its number fail to parse.
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (row.empty() || row.front() == '#') continue;
        IconRequest request;
        std::string error;
        if (!ParseIconRow(row, default_size, default_margin, &request, &error)) {
            errors->push_back(path + ":" + std::to_string(line) + ": " + error);
            continue;
        }
        request.line = line;
        requests.push_back(std::move(request));
    }
    return requests;
}

}  // namespace icons
