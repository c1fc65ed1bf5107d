/*
 * Stores one JSON document per name, wrapped together with its type name. SaveData and LoadData
 * resolve the path through PathFor before touching the disk, then use Write or Read, which handle
 * only the wrapper; the fields themselves are converted by the type's reflection. Read keeps
 * absence, returned as nothing, apart from damage, thrown as DataFileError.
 */
#include "foundation/data_system_script.h"

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/atomic_file.h"
#include "engine/host/data_folder.h"

std::filesystem::path DataSystemScript::Folder() {
    return engine::Runtime::Current().dataFolder() / "persistent";
}

std::filesystem::path DataSystemScript::PathFor(const std::string& name) {
    // Throws whenever it is called, so the checks below need no return after it.
    auto refuse = [&](const std::string& why) {
        throw DataFileNameError("refused save file name '" + name + "': " + why);
    };
    if (name.empty()) refuse("it is empty");
    if (name == "." || name == "..") refuse("it names a folder, not a file");
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        refuse("it must name a file directly in the data folder, without '/' or '\\'");
    if (name.find('\0') != std::string::npos) refuse("it contains a NUL character");
    return Folder() / name;
}

void DataSystemScript::Write(const std::filesystem::path& file, const std::string& type, engine::Json value) {
    engine::EnsureFolder(file.parent_path());
    engine::Json document = {{"type", type}, {"value", std::move(value)}};
    engine::WriteFileAtomically(file, document.dump(2) + "\n");
}

std::optional<engine::Json> DataSystemScript::Read(const std::filesystem::path& file,
                                                   const std::string& type) {
    std::optional<std::string> text = engine::ReadFile(file);
    if (!text) {
        engine::LogError("Save file not found: " + file.string());
        return std::nullopt;
    }
    engine::Json document;
    try {
        document = engine::ParseJsonText(*text, file.string());
    } catch (const engine::AssetError& e) {
        throw DataFileError(e.what());
    }
    // The order matters: [] with a string key throws on an array and would insert a missing key
    // into an object, so both cases are ruled out before it is used.
    if (!document.is_object() || !document.contains("type") || !document["type"].is_string() ||
        !document.contains("value")) {
        throw DataFileError(file.string() + ": not a save file (expected {\"type\": ..., \"value\": ...})");
    }
    const std::string stored = document["type"].get<std::string>();
    // Compared before the value is looked at, so a null stored under another type is still an
    // error.
    if (stored != type) throw DataFileError(file.string() + ": holds a " + stored + ", not a " + type);
    if (document["value"].is_null()) return std::nullopt;
    return document["value"];
}
