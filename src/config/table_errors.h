#pragma once

#include <stdexcept>
#include <string>

// A table used in a way it cannot serve: no comparer yet, a key field the record type lacks,
// a key whose values have no ordering.
class TableError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A tab-separated import that was refused. The message names the line (1-based, counting
// every line of the text), the column (1-based cell position) and, when there is one, the
// field of that column: "line 3, column 2 (title): ...".
class TableImportError : public TableError {
  public:
    TableImportError(int line, int column, const std::string& field, const std::string& reason)
        : TableError("line " + std::to_string(line) + ", column " + std::to_string(column) +
                     (field.empty() ? "" : " (" + field + ")") + ": " + reason),
          line_(line),
          column_(column) {}

    int line() const { return line_; }
    int column() const { return column_; }

  private:
    int line_;
    int column_;
};
