#pragma once

#include <string>
#include <vector>

namespace icons {

// One icon to render: where to write it and which emoji to draw.
struct IconRequest {
    std::string output;    // PNG path, relative to the output folder
    std::u32string emoji;  // code points, rendered as one run
    int size = 0;          // side of the square PNG, pixels
    int margin = 0;        // transparent border kept on each side, pixels
    int line = 0;          // line of the list it came from, for messages
};

// Reads an icon list: one row per icon,
//   <png path> TAB <code points, hex, space separated, "U+" optional> [TAB <size> [TAB <margin>]]
// Blank rows and rows starting with '#' are skipped. Bad rows are reported in *errors as
// "<list>:<line>: <what>" and left out.
std::vector<IconRequest> ReadIconList(const std::string& path, int default_size, int default_margin,
                                      std::vector<std::string>* errors);

// Parses one row (without its line ending); returns false and sets *error if it is malformed.
bool ParseIconRow(const std::string& row, int default_size, int default_margin, IconRequest* out,
                  std::string* error);

}  // namespace icons
