/*
 * Converts between stored JSON text and AppData through the record's reflection data. Parsing
 * narrows in stages, from syntax to root type to members to the settings record, and a failure at
 * any of these stages leaves as SaveDocumentError, so a caller has one type to catch.
 */
#include "data/save_document.h"

namespace {

using Json = engine::Json;

}  // namespace

std::shared_ptr<AppData> ParseSaveDocument(std::string_view text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& error) {  // a parse error, or a number too large for a double
        throw SaveDocumentError(std::string("it is not JSON: ") + error.what());
    }
    if (!json.is_object())
        throw SaveDocumentError(std::string("it is a JSON ") + json.type_name() + ", not an object");
    auto document = std::make_shared<AppData>();
    try {
        AppData::Reflection().Read(document.get(), json, nullptr);
    } catch (const engine::ReflectError& error) {
        throw SaveDocumentError(error.what());
    }
    if (!document->appSetting) throw SaveDocumentError("AppData.appSetting: the settings record is missing");
    return document;
}

std::string WriteSaveDocument(const AppData& document) {
    // With the default strict handler, dump would throw on invalid UTF-8.
    return AppData::Reflection()
        .Write(&document, nullptr)
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}
