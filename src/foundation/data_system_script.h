#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/assets/template.h"
#include "engine/reflect/reflect.h"

// A file name that does not name a plain file directly in the persistent data folder.
class DataFileNameError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A save file that exists but cannot be read back as the type asked for.
class DataFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes a reflected object to a file of the app's persistent data folder and reads it back.
// The file is JSON that names its type: {"type": "TypeName", "value": {fields}}, written
// atomically, so a crash leaves the old file or the new one.
class DataSystemScript {
  public:
    DataSystemScript() = delete;

    // The folder: "persistent" in the runtime's data folder, beside (never over) the
    // preference store and the services' files.
    static std::filesystem::path Folder();
    // The file for `name`. Throws DataFileNameError for an empty name, ".", "..", a name with a
    // path separator (which also refuses absolute paths) or a NUL character.
    static std::filesystem::path PathFor(const std::string& name);

    template <engine::Reflected T1>
    static void SaveData(const T1& dataSave, const std::string& nameSave) {
        const auto file = PathFor(nameSave);
        engine::AssetFieldContext context(file.string());
        Write(file, T1::Reflection().name, T1::Reflection().Write(&dataSave, &context));
    }

    // The object saved under `nameLoad`, or nothing when no such file exists (then "Save file
    // not found" is logged as an error) or the file holds no object. Throws DataFileError naming
    // the file when it is not a save file or holds another type.
    template <engine::Reflected T1>
    static std::optional<T1> LoadData(const std::string& nameLoad) {
        const auto file = PathFor(nameLoad);
        std::optional<engine::Json> value = Read(file, T1::Reflection().name);
        if (!value) return std::nullopt;
        T1 loaded{};
        engine::AssetFieldContext context(file.string());
        try {
            T1::Reflection().Read(&loaded, *value, &context);
        } catch (const engine::ReflectError& e) {
            throw DataFileError(file.string() + ": " + e.what());
        }
        return loaded;
    }

  private:
    static void Write(const std::filesystem::path& file, const std::string& type, engine::Json value);
    // The stored value (nothing for a missing file or a stored null); checks the type name.
    static std::optional<engine::Json> Read(const std::filesystem::path& file, const std::string& type);
};
