#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/app_data.h"

// The stored text that cannot be turned into a save document; the message says why (the
// JSON error and its byte position, or the member and what it held).
class SaveDocumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a stored save document. Members are matched to fields by name; unknown members are
// ignored and missing ones keep a fresh record's values. Throws SaveDocumentError for text
// that is not JSON, is not an object, holds a member of the wrong type, or has no settings
// record (every settings path walks through it).
std::shared_ptr<AppData> ParseSaveDocument(std::string_view text);

// The compact JSON text of `document`: members in field order, absent values as null. Writes
// never reject a value already in the document: bytes of a string that are not UTF-8 (which
// UpdateData refuses, but a shared list can be changed in place) become U+FFFD.
std::string WriteSaveDocument(const AppData& document);
