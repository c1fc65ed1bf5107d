#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "data/app_data.h"
#include "engine/reflect/callbacks.h"
#include "engine/reflect/reflect.h"

// A usage error of the save document: a path that names no field (or walks through an absent
// record), a new value of another type than the field's, a read as another type.
class DataPathError : public engine::ReflectError {
  public:
    using engine::ReflectError::ReflectError;
};

// Owns the save document in memory and stores it as one compact JSON text under "DataPlayer"
// in the preference store. Values are addressed by "/"-separated paths of field names, found
// through the records' reflection tables.
//
// Value types by field: bool, int, std::string (the histogram text), the favourites as
// std::shared_ptr<std::vector<std::string>> and the settings as std::shared_ptr<AppSetting>.
// Records and lists are shared: a read hands out the document's own object and a write keeps
// the very object passed.
class DataBaseModel {
  public:
    // The document; absent until CreateData has run.
    const std::shared_ptr<AppData>& appData() const { return appData_; }

    // Loads the stored document, or creates the default one and stores it, then calls
    // `callBack`. A stored text that cannot be loaded is first kept aside in a file beside the
    // preference file, and one warning names that file.
    void CreateData(engine::Action callBack = {});

    // The value at `path`. An absent value reads as its type's default (the empty string, an
    // empty list, a fresh settings record) without being stored. Throws DataPathError when the
    // path names no field or `T` is not the field's type.
    template <class T>
    T ReadData(const std::string& path) const;

    // Sets the value at `path`, calls `callBack`, fires the trigger of every level of the path
    // (outermost first) and stores the document. Throws DataPathError, having changed, fired
    // and stored nothing, when the path names no field or `dataNew` is not of the field's
    // type; a string field also takes a `const char*`. Throws engine::IoError when the store
    // fails (the value stays set in memory and goes with the next store).
    void UpdateData(const std::string& path, std::any dataNew, engine::Action callBack = {});

    // Replaces the stored text with the document's compact JSON (the preference store writes
    // its file atomically and durably before returning). Throws engine::IoError on failure.
    void SaveData();

  private:
    struct Unreadable {
        std::string text;
        std::string reason;
    };

    bool LoadData();
    // Walks `paths` from the root record and delivers the last field's value through `outData`.
    const engine::FieldInfo& ReadDataByPath(const std::vector<std::string>& paths, const AppData& dataIn,
                                            std::any& outData) const;
    // Walks `paths`, collects the value of every level in `lsDataChange` and sets the last field
    // to `dataNew`; throws before changing anything when the path or the value is wrong.
    void UpdateDataByPath(const std::vector<std::string>& paths, AppData& data, std::any dataNew,
                          std::vector<std::any>& lsDataChange);
    AppData& Document() const;
    void KeepUnreadableAside();
    [[noreturn]] static void ThrowReadType(const std::vector<std::string>& paths,
                                           const engine::FieldInfo& field, const std::type_info& asked);

    std::shared_ptr<AppData> appData_;
    // Stored text that failed to load and is not yet kept aside; nothing is stored over it
    // before it is.
    std::optional<Unreadable> unreadable_;
};

namespace data_detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace data_detail

std::vector<std::string> SplitDataPath(const std::string& path);

template <class T>
T DataBaseModel::ReadData(const std::string& path) const {
    const auto paths = SplitDataPath(path);
    std::any value;
    const engine::FieldInfo& field = ReadDataByPath(paths, Document(), value);
    if (field.kind == engine::FieldKind::OptionalString) {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::any_cast<const std::optional<std::string>&>(value).value_or(std::string());
        } else {
            ThrowReadType(paths, field, typeid(T));
        }
    }
    if (*field.type != typeid(T)) ThrowReadType(paths, field, typeid(T));
    T result = std::any_cast<T>(std::move(value));
    if constexpr (data_detail::IsSharedPtr<T>::value) {
        if (!result) result = std::make_shared<typename T::element_type>();
    }
    return result;
}
