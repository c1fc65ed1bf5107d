// Fuzzes the readers of stored text: the save document loader and the launch-histogram
// reader, which gets both the raw input and the histogram held by a document that loads (the
// way the app reads it). Beyond not crashing, both must round-trip: whatever loads is written
// back as text that loads to the same document, and a read histogram formats to text that
// reads the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "data/save_document.h"
#include "data/time_play.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void CheckHistogram(std::string_view text) {
    const TimePlayMap map = ParseTimePlay(text);
    const std::string formatted = FormatTimePlay(map);
    if (!formatted.empty() && (formatted.back() == '|' || formatted.find("||") != std::string::npos))
        Fail("the histogram text has an empty piece", formatted);
    if (!(ParseTimePlay(formatted) == map)) Fail("the histogram does not read back the same", formatted);
}

void CheckDocument(std::string_view text) {
    std::shared_ptr<AppData> document;
    try {
        document = ParseSaveDocument(text);
    } catch (const SaveDocumentError&) {
        return;  // refused with a message: the app keeps it aside and starts on defaults
    }
    if (!document || !document->appSetting) Fail("a loaded document has no settings", std::string(text));
    const std::string written = WriteSaveDocument(*document);
    std::shared_ptr<AppData> reloaded;
    try {
        reloaded = ParseSaveDocument(written);
    } catch (const SaveDocumentError& error) {
        Fail("a written document does not load again", written + " -> " + error.what());
    }
    if (WriteSaveDocument(*reloaded) != written) Fail("a document changes when written twice", written);
    // The app reads its launch histogram out of the loaded document.
    if (document->timeplay) CheckHistogram(*document->timeplay);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckDocument(text);
    CheckHistogram(text);
    return 0;
}
