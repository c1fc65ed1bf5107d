#pragma once

// Shared by the save-data tests: a runtime with a preference store in the test's folder, ways
// to read what is on disk, and probes that record which paths' triggers fired with what.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/app_data.h"
#include "data/data_trigger.h"
#include "engine/host/atomic_file.h"
#include "engine/host/prefs_store.h"
#include "support/runtime_fixture.h"

namespace data_test {

inline const std::string kDefaultText =
    R"({"appSetting":{"removead":false,"vibrate":false,"sound":true,"rated":false,"music":true,"ratenumber":2},)"
    R"("notifi_default":true,"timeplay":"","soundfavour":[]})";

// `kDefaultText` with one piece replaced, e.g. Changed("\"sound\":true", "\"sound\":false").
inline std::string Changed(const std::string& from, const std::string& to, std::string text = kDefaultText) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A readable form of a value handed out by the save document, for comparisons.
inline std::string Describe(const std::any& value) {
    if (const auto* b = std::any_cast<bool>(&value)) return *b ? "true" : "false";
    if (const auto* i = std::any_cast<int>(&value)) return std::to_string(*i);
    if (const auto* s = std::any_cast<std::string>(&value)) return '"' + *s + '"';
    if (const auto* list = std::any_cast<std::shared_ptr<std::vector<std::string>>>(&value)) {
        if (!*list) return "null";
        std::string out = "[";
        for (const auto& item : **list) out += (out.size() > 1 ? "," : "") + item;
        return out + "]";
    }
    if (const auto* setting = std::any_cast<std::shared_ptr<AppSetting>>(&value)) {
        return *setting ? AppSetting::Reflection().Write(setting->get(), nullptr).dump() : "null";
    }
    return std::string("<") + value.type().name() + ">";
}

// Records the value every trigger of its path delivers, in one log shared by several probes.
struct TriggerProbe {
    struct Event {
        std::string path;
        std::any value;
    };
    std::string path;
    std::vector<Event>* log;
    void On(const std::any& value) { log->push_back({path, value}); }
    DelegateValueChange Delegate() { return DelegateValueChange(this, &TriggerProbe::On); }
};

class DataTest : public test_support::RuntimeTest {
  protected:
    DataTest() { OpenPrefs(); }
    ~DataTest() override {
        for (auto& probe : probes_) DataTrigger::UnRegisterValueChange(probe->path, probe->Delegate());
    }

    std::filesystem::path prefsFile() const { return dataFolder() / "prefs.json"; }

    // (Re)opens the preference store from disk, as a new start of the app would.
    void OpenPrefs() {
        runtime().SetPrefs(std::make_unique<engine::PrefsStore>(
            prefsFile(), [](const std::string& message) { engine::LogWarning(message); }));
    }
    // Puts `text` under "DataPlayer" in prefs.json and opens the store.
    void StartWithStored(const std::string& text) {
        engine::WriteFileAtomically(prefsFile(), nlohmann::ordered_json{{"DataPlayer", text}}.dump(2));
        OpenPrefs();
    }
    std::string FileBytes() const { return engine::ReadFile(prefsFile()).value_or("<missing>"); }
    // The save document as it is on disk now.
    std::string StoredText() const {
        const auto bytes = engine::ReadFile(prefsFile());
        if (!bytes) return "<no prefs.json>";
        const auto json = nlohmann::ordered_json::parse(*bytes);
        return json.contains("DataPlayer") ? json["DataPlayer"].get<std::string>() : "<no DataPlayer>";
    }
    // Files kept aside in the data folder because they could not be loaded.
    std::vector<std::filesystem::path> KeptFiles() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder())) {
            if (entry.path().filename().string().find("unreadable") != std::string::npos)
                kept.push_back(entry.path());
        }
        return kept;
    }

    // Starts recording the triggers of `paths` into `fired`.
    void Probe(const std::vector<std::string>& paths) {
        for (const auto& path : paths) {
            probes_.push_back(std::make_unique<TriggerProbe>(TriggerProbe{path, &fired}));
            DataTrigger::RegisterValueChange(path, probes_.back()->Delegate());
        }
    }
    std::vector<std::string> FiredPaths() const {
        std::vector<std::string> paths;
        for (const auto& event : fired) paths.push_back(event.path);
        return paths;
    }

    std::vector<TriggerProbe::Event> fired;

  private:
    std::vector<std::unique_ptr<TriggerProbe>> probes_;
};

}  // namespace data_test
