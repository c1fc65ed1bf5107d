#include "data/data_base_model.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "data/data_path.h"
#include "data/data_trigger.h"
#include "data/kept_text.h"
#include "data/save_document.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/atomic_file.h"
#include "engine/host/prefs_store.h"

namespace {

std::string JoinPath(const std::vector<std::string>& paths, std::size_t count) {
    std::string joined;
    for (std::size_t i = 0; i < count; ++i) joined += (i ? "/" : "") + paths[i];
    return joined;
}

std::string Quoted(const std::vector<std::string>& paths) {
    return "save data path '" + JoinPath(paths, paths.size()) + "'";
}

// A readable C++ type name for error messages ("std::vector<std::string>").
std::string NameOfType(const std::type_info& type) {
    if (type == typeid(void)) return "no value";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    const auto replaceAll = [&name](const std::string& from, const std::string& to) {
        for (auto at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size()))
            name.replace(at, from.size(), to);
    };
    replaceAll("std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
               "std::string");
    replaceAll("std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
    replaceAll(" >", ">");
    replaceAll(", std::allocator<std::string>>", ">");
    return name;
}

// The C++ type that reads of `field` give and writes take: the field's own type, except that
// a string that may be absent reads and writes as a plain string.
std::string ValueTypeOf(const engine::FieldInfo& field) {
    return field.kind == engine::FieldKind::OptionalString ? "std::string" : NameOfType(*field.type);
}

const engine::FieldInfo& FieldNamed(const std::vector<std::string>& paths, std::size_t i,
                                    const engine::TypeInfo& record) {
    const engine::FieldInfo* field = record.Find(paths[i]);
    if (!field) throw DataPathError(Quoted(paths) + ": " + record.name + " has no field '" + paths[i] + "'");
    return *field;
}

// The record held by the value of `field`, for walking on to the next segment.
void* RecordIn(const std::vector<std::string>& paths, std::size_t i, const engine::FieldInfo& field,
               const std::any& value) {
    if (field.kind != engine::FieldKind::SharedRecord || !field.recordOf)
        throw DataPathError(Quoted(paths) + ": '" + JoinPath(paths, i + 1) + "' holds " + field.typeName +
                            ", not a record");
    void* record = field.recordOf(value);
    if (!record) throw DataPathError(Quoted(paths) + ": '" + JoinPath(paths, i + 1) + "' is absent");
    return record;
}

std::shared_ptr<AppData> DefaultDocument() {
    auto setting = std::make_shared<AppSetting>();
    setting->sound = true;
    setting->music = true;
    setting->ratenumber = 2;
    auto document = std::make_shared<AppData>();
    document->appSetting = std::move(setting);
    document->notifi_default = true;
    document->timeplay = std::string();
    document->soundfavour = std::make_shared<std::vector<std::string>>();
    return document;
}

engine::PrefsStore& Prefs() {
    return engine::Runtime::Current().prefs();
}

}  // namespace

std::vector<std::string> SplitDataPath(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    for (;;) {
        const auto slash = path.find('/', start);
        segments.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) return segments;
        start = slash + 1;
    }
}

AppData& DataBaseModel::Document() const {
    if (!appData_) throw std::logic_error("the save document is used before CreateData has run");
    return *appData_;
}

void DataBaseModel::ThrowReadType(const std::vector<std::string>& paths, const engine::FieldInfo& field,
                                  const std::type_info& asked) {
    throw DataPathError(Quoted(paths) + " holds " + field.typeName + ", read as " + ValueTypeOf(field) +
                        "; asked for " + NameOfType(asked));
}

bool DataBaseModel::LoadData() {
    auto& prefs = Prefs();
    const auto stored = prefs.GetJson(DataPath::DataKey);
    if (!stored) return false;
    if (!stored->is_string()) {
        // Not the text of a document but perhaps one written by hand as an object: keep what
        // is there, not the empty text a string read would give.
        unreadable_ = Unreadable{stored->dump(), std::string("it is a JSON ") + stored->type_name() +
                                                     " in the preferences, not a string"};
        return false;
    }
    std::string text = stored->get<std::string>();
    try {
        appData_ = ParseSaveDocument(text);
        return true;
    } catch (const SaveDocumentError& error) {
        unreadable_ = Unreadable{std::move(text), error.what()};
        return false;
    }
}

void DataBaseModel::CreateData(engine::Action callBack) {
    if (LoadData()) {
        callBack.Invoke();
        return;
    }
    appData_ = DefaultDocument();
    try {
        SaveData();
    } catch (const engine::IoError& error) {
        // The app still runs on the defaults; the next store tries again (and still keeps an
        // unreadable text aside before anything replaces it).
        engine::LogError(std::string("the new save data could not be stored: ") + error.what());
    }
    callBack.Invoke();
}

const engine::FieldInfo& DataBaseModel::ReadDataByPath(const std::vector<std::string>& paths,
                                                       const AppData& dataIn, std::any& outData) const {
    const engine::TypeInfo* type = &AppData::Reflection();
    const void* record = &dataIn;
    for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
        const engine::FieldInfo& field = FieldNamed(paths, i, *type);
        record = RecordIn(paths, i, field, field.get(record));
        type = field.record;
    }
    const engine::FieldInfo& last = FieldNamed(paths, paths.size() - 1, *type);
    outData = last.get(record);
    return last;
}

void DataBaseModel::UpdateDataByPath(const std::vector<std::string>& paths, AppData& data, std::any dataNew,
                                     std::vector<std::any>& lsDataChange) {
    const engine::TypeInfo* type = &AppData::Reflection();
    void* record = &data;
    for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
        const engine::FieldInfo& field = FieldNamed(paths, i, *type);
        std::any level = field.get(record);
        record = RecordIn(paths, i, field, level);
        type = field.record;
        lsDataChange.push_back(std::move(level));
    }
    const engine::FieldInfo& field = FieldNamed(paths, paths.size() - 1, *type);

    // Triggers see the value as a read of the path gives it; the field may hold it wrapped.
    if (const auto* text = std::any_cast<const char*>(&dataNew);
        text && *text &&
        (field.kind == engine::FieldKind::String || field.kind == engine::FieldKind::OptionalString)) {
        dataNew = std::string(*text);
    }
    const bool optionalString = field.kind == engine::FieldKind::OptionalString;
    if (dataNew.type() != (optionalString ? typeid(std::string) : *field.type)) {
        throw DataPathError(Quoted(paths) + " holds " + field.typeName + ", written as " +
                            ValueTypeOf(field) + "; got " + NameOfType(dataNew.type()));
    }

    const std::any stored =
        optionalString ? std::any(std::optional(std::any_cast<const std::string&>(dataNew))) : dataNew;
    std::any previous = field.get(record);
    field.set(record, stored);
    try {
        (void)field.write(record, nullptr).dump();
    } catch (const engine::Json::type_error& error) {
        field.set(record, previous);
        throw DataPathError(Quoted(paths) + ": the new value cannot be stored (" + error.what() + ")");
    }
    lsDataChange.push_back(std::move(dataNew));
}

void DataBaseModel::UpdateData(const std::string& path, std::any dataNew, engine::Action callBack) {
    const auto paths = SplitDataPath(path);
    std::vector<std::any> lsDataChange;
    lsDataChange.reserve(paths.size());
    UpdateDataByPath(paths, Document(), std::move(dataNew), lsDataChange);

    // The value is set: whatever the callback or a trigger raises, the document is stored
    // before the error goes on to the caller, so a set value is never left only in memory.
    std::exception_ptr failure;
    try {
        callBack.Invoke();
        for (std::size_t i = 0; i < paths.size(); ++i) {
            DataTrigger::TriggerEventData(lsDataChange[i], JoinPath(paths, i + 1));
        }
    } catch (...) {  // not swallowed: rethrown below, once the document is stored
        failure = std::current_exception();
    }
    SaveData();
    if (failure) std::rethrow_exception(failure);
}

void DataBaseModel::KeepUnreadableAside() {
    const auto& prefsFile = Prefs().file();
    const auto kept = KeepTextAside(prefsFile, DataPath::DataKey, unreadable_->text);
    engine::LogWarning("the save data under \"" + DataPath::DataKey + "\" in " + prefsFile.string() +
                       " could not be loaded (" + unreadable_->reason + "); kept it as " + kept.string() +
                       " and started with the default data");
    unreadable_.reset();
}

void DataBaseModel::SaveData() {
    const AppData& document = Document();
    if (unreadable_) KeepUnreadableAside();
    // Every store is written through at once (no batching): a value whose write has returned
    // survives a crash.
    Prefs().SetString(DataPath::DataKey, WriteSaveDocument(document));
}
