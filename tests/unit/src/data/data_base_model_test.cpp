/*
 * Checks the path-addressed document model against its stored text, its triggers and its error
 * messages. CreateData loads the stored document or creates and stores the defaults, and has to
 * run before reads, writes or saves. A good write sets the value, runs the callback, fires the
 * triggers from the outer level inwards and ends up in the store; a rejected one leaves all of
 * that untouched. Stored text that cannot be loaded is first copied to a separate file, and only
 * then may defaults replace it. Tests reopen the preferences to make a model read from disk, and
 * the fixture gathers fired triggers, warnings and errors for comparison.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "data/data_base_model.h"
#include "data/data_path.h"
#include "data/data_trigger.h"
#include "data/save_document.h"
#include "support/data_test_support.h"
#include "engine/host/atomic_file.h"

namespace {

using data_test::Changed;
using data_test::Describe;
using data_test::kDefaultText;
using testing::HasSubstr;
using FavourList = std::shared_ptr<std::vector<std::string>>;

// Probing the whole list, and not just the path being written, lets a test notice a trigger that
// fires where it should not.
const std::vector<std::string> kAllPaths = {DataPath::AppSetting, DataPath::SoundFavour, DataPath::Sound,
                                            DataPath::RemoveAds,  DataPath::Vibrate,     DataPath::Rate,
                                            DataPath::RateNumber, DataPath::NotiDefault, DataPath::TimePlay};

class DataModelTest : public data_test::DataTest {
  protected:
    // A model on the default document.
    DataBaseModel& Fresh() {
        // With nothing stored, this creates the defaults. The fired list is cleared afterwards so
        // that a test counts just the triggers of its own writes.
        model.CreateData();
        fired.clear();
        return model;
    }
    // Starts without a document: a test must call CreateData itself or go through Fresh() before
    // using it.
    DataBaseModel model;
};

TEST_F(DataModelTest, FirstStartStoresTheDefaultDocumentAndCallsBackOnce) {
    int calls = 0;
    // The callback compares the file while CreateData is still running, which pins the order:
    // store first, then call back.
    model.CreateData([&] {
        ++calls;
        EXPECT_EQ(StoredText(), kDefaultText) << "stored before the callback runs";
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(StoredText(), kDefaultText);
    // A missing document is a normal first start, not an unreadable one, so there is no warning
    // and no kept file.
    EXPECT_TRUE(warnings_.empty());
    EXPECT_TRUE(KeptFiles().empty());
}

TEST_F(DataModelTest, AStoredDocumentIsLoadedAndNotRewritten) {
    // The text differs from what the model would write in spacing, member order, absent fields and
    // an unknown member, so a needless rewrite on loading would change the file's bytes.
    const std::string stored =
        R"({ "soundfavour": ["Meme|Horn"], "timeplay": "9:2",
             "appSetting": {"music": false, "ratenumber": 4, "sound": false}, "notifi_default": false, "extra": 1 })";
    StartWithStored(stored);
    const std::string before = FileBytes();
    int calls = 0;
    model.CreateData([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(model.ReadData<int>(DataPath::RateNumber), 4);
    EXPECT_FALSE(model.ReadData<bool>(DataPath::Sound));
    EXPECT_EQ(model.ReadData<std::string>(DataPath::TimePlay), "9:2");
    EXPECT_EQ(*model.ReadData<FavourList>(DataPath::SoundFavour), std::vector<std::string>{"Meme|Horn"});
    // The next store writes the document in field order, compact, without unknown members.
    model.SaveData();
    // The absent removead, vibrate and rated come out as false, and the unknown member "extra" is
    // gone. Loading tolerates such a member, but the next save drops it.
    EXPECT_EQ(
        StoredText(),
        R"({"appSetting":{"removead":false,"vibrate":false,"sound":false,"rated":false,"music":false,"ratenumber":4},)"
        R"("notifi_default":false,"timeplay":"9:2","soundfavour":["Meme|Horn"]})");
}

// Every path: read its default, write it, and see the triggers of each level, the value read
// back and the exact stored text.
struct PathCase {
    // The value travels as std::any because the paths hold different types. The reader also
    // returns std::any, so Describe can turn both into text and compare them whatever the type.
    std::string path;
    std::any newValue;
    std::string storedAfter;
    std::function<std::any(DataBaseModel&)> read;
    std::string defaultRead;
};

TEST_F(DataModelTest, EveryPathIsReadAndWrittenWithItsTriggersInOrder) {
    auto list =
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Meme|Horn", "Cats|Meow"});
    // Just two fields are set; sound and music stay false. The expected text therefore also shows
    // both switching from true to false, since writing a record replaces it whole.
    auto setting = std::make_shared<AppSetting>();
    setting->rated = true;
    setting->ratenumber = 7;
    const std::vector<PathCase> cases = {
        {DataPath::Sound, false, Changed("\"sound\":true", "\"sound\":false"),
         [](DataBaseModel& m) { return std::any(m.ReadData<bool>(DataPath::Sound)); }, "true"},
        {DataPath::RemoveAds, true, Changed("\"removead\":false", "\"removead\":true"),
         [](DataBaseModel& m) { return std::any(m.ReadData<bool>(DataPath::RemoveAds)); }, "false"},
        {DataPath::Vibrate, true, Changed("\"vibrate\":false", "\"vibrate\":true"),
         [](DataBaseModel& m) { return std::any(m.ReadData<bool>(DataPath::Vibrate)); }, "false"},
        {DataPath::Rate, true, Changed("\"rated\":false", "\"rated\":true"),
         [](DataBaseModel& m) { return std::any(m.ReadData<bool>(DataPath::Rate)); }, "false"},
        {DataPath::RateNumber, -12, Changed("\"ratenumber\":2", "\"ratenumber\":-12"),
         [](DataBaseModel& m) { return std::any(m.ReadData<int>(DataPath::RateNumber)); }, "2"},
        {DataPath::NotiDefault, false, Changed("\"notifi_default\":true", "\"notifi_default\":false"),
         [](DataBaseModel& m) { return std::any(m.ReadData<bool>(DataPath::NotiDefault)); }, "true"},
        {DataPath::TimePlay, std::string("9:2|21:5"),
         Changed("\"timeplay\":\"\"", "\"timeplay\":\"9:2|21:5\""),
         [](DataBaseModel& m) { return std::any(m.ReadData<std::string>(DataPath::TimePlay)); }, "\"\""},
        {DataPath::SoundFavour, list,
         Changed("\"soundfavour\":[]", R"("soundfavour":["Meme|Horn","Cats|Meow"])"),
         [](DataBaseModel& m) { return std::any(m.ReadData<FavourList>(DataPath::SoundFavour)); }, "[]"},
        {DataPath::AppSetting, setting,
         Changed(
             R"("appSetting":{"removead":false,"vibrate":false,"sound":true,"rated":false,"music":true,"ratenumber":2})",
             R"("appSetting":{"removead":false,"vibrate":false,"sound":false,"rated":true,"music":false,"ratenumber":7})"),
         [](DataBaseModel& m) {
             return std::any(m.ReadData<std::shared_ptr<AppSetting>>(DataPath::AppSetting));
         },
         R"({"removead":false,"vibrate":false,"sound":true,"rated":false,"music":true,"ratenumber":2})"},
    };
    // Registration goes through static functions and is not tied to a model, so one call serves
    // the separate models made in the loop.
    Probe(kAllPaths);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new model per case reads the defaults that the end of the previous round put back; the
        // first round creates them itself.
        DataBaseModel m;
        m.CreateData();
        fired.clear();
        EXPECT_EQ(Describe(c.read(m)), c.defaultRead);
        // Taken before the write because writing the settings path replaces this pointer. For a
        // field inside the record, the outer trigger must still carry this very object.
        const auto settingsBefore = m.appData()->appSetting;

        m.UpdateData(c.path, c.newValue);

        EXPECT_EQ(Describe(c.read(m)), Describe(c.newValue));
        EXPECT_EQ(StoredText(), c.storedAfter);
        // The number of segments is the number of triggers expected: appSetting/sound gives two,
        // first the record and then the field, while timeplay gives one.
        const auto segments = SplitDataPath(c.path);
        ASSERT_EQ(fired.size(), segments.size());
        if (segments.size() == 2) {
            EXPECT_EQ(fired[0].path, DataPath::AppSetting);
            EXPECT_EQ(std::any_cast<std::shared_ptr<AppSetting>>(fired[0].value), settingsBefore)
                << "the outer level fires with the document's own record";
        }
        EXPECT_EQ(fired.back().path, c.path);
        // The innermost trigger carries the new value, in the same form a read returns it.
        EXPECT_EQ(Describe(fired.back().value), Describe(c.newValue));
        // Back to the defaults for the next case.
        StartWithStored(kDefaultText);
    }
}

TEST_F(DataModelTest, RecordsAndListsAreSharedNotCopied) {
    auto& m = Fresh();
    // The test keeps its own pointer to the list, so the entry it adds after the write must show
    // up in the next read without a second UpdateData.
    auto list = std::make_shared<std::vector<std::string>>();
    m.UpdateData(DataPath::SoundFavour, list);
    EXPECT_EQ(m.ReadData<FavourList>(DataPath::SoundFavour), list);
    list->push_back("Meme|Horn");
    EXPECT_EQ(m.ReadData<FavourList>(DataPath::SoundFavour)->size(), 1u);
    EXPECT_EQ(m.ReadData<std::shared_ptr<AppSetting>>(DataPath::AppSetting), m.appData()->appSetting);
}

TEST_F(DataModelTest, AStringFieldTakesACharPointerAndTriggersSeeAPlainString) {
    auto& m = Fresh();
    Probe({DataPath::TimePlay});
    // The literal arrives in std::any as a const char pointer. The model turns it into a
    // std::string before the triggers run, so listeners need to handle just that one type.
    m.UpdateData(DataPath::TimePlay, "9:2");
    EXPECT_EQ(m.ReadData<std::string>(DataPath::TimePlay), "9:2");
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(fired[0].value), "9:2");
    // A null pointer has the accepted type but no text to build a string from, so it is refused
    // with the same error as a wrong type.
    EXPECT_THROW(m.UpdateData(DataPath::TimePlay, static_cast<const char*>(nullptr)), DataPathError);
    // The char pointer is accepted for string fields only. For a bool field it is neither parsed
    // as "true" nor converted as a non-null pointer.
    EXPECT_THROW(m.UpdateData(DataPath::Sound, "true"), DataPathError);
}

TEST_F(DataModelTest, TheCallbackRunsAfterTheValueIsSetAndBeforeTriggersAndTheStore) {
    auto& m = Fresh();
    Probe({DataPath::AppSetting, DataPath::Sound});
    std::vector<std::string> seen;
    // The callback records three facts at the moment it runs: reading sound already gives false,
    // no trigger has fired, and the file still holds the defaults.
    m.UpdateData(DataPath::Sound, false, [&] {
        seen.push_back("callback sound=" + std::string(m.ReadData<bool>(DataPath::Sound) ? "true" : "false"));
        seen.push_back("fired " + std::to_string(fired.size()));
        seen.push_back(StoredText() == kDefaultText ? "not stored yet" : "stored");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"callback sound=false", "fired 0", "not stored yet"}));
    EXPECT_EQ(FiredPaths(), (std::vector<std::string>{"appSetting", "appSetting/sound"}));
}

// A wrong path or value: an error naming the path, and nothing changed, fired or stored.
struct BadWrite {
    // The third member is a part of the message the error must contain, besides the quoted path.
    std::string path;
    std::any value;
    std::string mentions;
};

TEST_F(DataModelTest, BadWritesRaiseAndChangeFireAndStoreNothing) {
    // Paths are case-sensitive, and a leading or trailing slash produces an empty segment that
    // matches no field. Value types must match exactly: 2.0 and a 64-bit 2 are both refused for an
    // int field, with no conversion. The last two cases have the right type but hold bytes that
    // are not valid UTF-8, which JSON text cannot carry, so they must be caught before anything
    // changes.
    const std::vector<BadWrite> cases = {
        {"appSetting/sond", true, "AppSetting has no field 'sond'"},
        {"AppSetting/sound", true, "AppData has no field 'AppSetting'"},
        {"", true, "AppData has no field ''"},
        {"appSetting/", true, "AppSetting has no field ''"},
        {"/appSetting", true, "AppData has no field ''"},
        {"music", true, "AppData has no field 'music'"},
        {"appSetting/sound/x", true, "'appSetting/sound' holds bool, not a record"},
        {"timeplay/x", std::string("1"), "'timeplay' holds string, not a record"},
        {DataPath::Sound, 1, "holds bool, written as bool; got int"},
        {DataPath::Sound, std::any(), "holds bool, written as bool; got no value"},
        {DataPath::RateNumber, true, "holds int, written as int; got bool"},
        {DataPath::RateNumber, 2.0, "holds int, written as int; got double"},
        {DataPath::RateNumber, std::int64_t{2}, "holds int, written as int; got long"},
        {DataPath::TimePlay, 5, "holds string, written as std::string; got int"},
        {DataPath::TimePlay, std::optional<std::string>("1:1"), "got std::optional<std::string>"},
        {DataPath::SoundFavour, std::vector<std::string>{"a|b"},
         "written as std::shared_ptr<std::vector<std::string>>; got std::vector<std::string>"},
        {DataPath::SoundFavour, std::string("a|b"), "got std::string"},
        {DataPath::AppSetting, AppSetting{}, "written as std::shared_ptr<AppSetting>; got AppSetting"},
        {DataPath::AppSetting, std::make_shared<AppData>(), "got std::shared_ptr<AppData>"},
        {DataPath::TimePlay, std::string("9:\xff"), "cannot be stored"},
        {DataPath::SoundFavour,
         std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Meme|\xc3"}),
         "cannot be stored"},
    };
    auto& m = Fresh();
    Probe(kAllPaths);
    const std::string fileBefore = FileBytes();
    // Keeps the pointer itself, because a replaced list with equal content would look the same in
    // the written text.
    const auto favouritesBefore = m.appData()->soundfavour;
    for (const auto& c : cases) {
        // The type name is implementation-defined and serves just as a label. An empty std::any
        // reports the type void here, so that case needs no special handling.
        SCOPED_TRACE(c.path + " <- " + c.value.type().name());
        bool called = false;
        try {
            m.UpdateData(c.path, c.value, [&] { called = true; });
            // Reached only if the write was accepted. It records a failure without ending the
            // loop, so the checks below still run for this case.
            ADD_FAILURE() << "no error";
        } catch (const DataPathError& error) {
            EXPECT_THAT(error.what(), HasSubstr("'" + c.path + "'"));
            EXPECT_THAT(error.what(), HasSubstr(c.mentions));
        }
        EXPECT_FALSE(called);
        EXPECT_TRUE(fired.empty());
        EXPECT_EQ(FileBytes(), fileBefore);
        // Serialising the document in memory shows a change that never reached the file, which
        // comparing bytes on disk would miss.
        EXPECT_EQ(WriteSaveDocument(*m.appData()), kDefaultText) << "the document in memory is unchanged";
        EXPECT_EQ(m.appData()->soundfavour, favouritesBefore);
    }
}

TEST_F(DataModelTest, ReadsOfAnotherTypeOrPathRaise) {
    auto& m = Fresh();
    // The type asked for is a template argument, yet it is checked against the field at run time.
    // Nothing is converted: an int field cannot be read as float, nor a shared list as a plain
    // vector. The last entry shows that the message names the prefix where the walk stopped,
    // appSetting/rated, and not the full path.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"'appSetting/sound' holds bool, read as bool; asked for int",
         [&] { m.ReadData<int>(DataPath::Sound); }},
        {"holds int, read as int; asked for bool", [&] { m.ReadData<bool>(DataPath::RateNumber); }},
        {"holds string, read as std::string; asked for bool", [&] { m.ReadData<bool>(DataPath::TimePlay); }},
        {"asked for std::optional<std::string>",
         [&] { m.ReadData<std::optional<std::string>>(DataPath::TimePlay); }},
        {"read as std::shared_ptr<std::vector<std::string>>; asked for std::vector<std::string>",
         [&] { m.ReadData<std::vector<std::string>>(DataPath::SoundFavour); }},
        {"read as std::shared_ptr<AppSetting>; asked for AppSetting",
         [&] { m.ReadData<AppSetting>(DataPath::AppSetting); }},
        {"asked for std::string", [&] { m.ReadData<std::string>(DataPath::NotiDefault); }},
        {"asked for float", [&] { m.ReadData<float>(DataPath::RateNumber); }},
        {"AppData has no field 'sound'", [&] { m.ReadData<bool>("sound"); }},
        {"'appSetting/rated' holds bool, not a record", [&] { m.ReadData<bool>("appSetting/rated/x"); }},
    };
    for (const auto& [mentions, read] : cases) {
        SCOPED_TRACE(mentions);
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (const DataPathError& error) {
            EXPECT_THAT(error.what(), HasSubstr(mentions));
        }
    }
}

TEST_F(DataModelTest, AbsentValuesReadAsDefaultsWithoutBeingStored) {
    // Both nulls are legal stored values. They load without being treated as damage and must
    // survive a save unchanged.
    const std::string stored =
        R"({"appSetting":{"removead":false,"vibrate":false,"sound":true,"rated":false,"music":true,"ratenumber":2},)"
        R"("notifi_default":true,"timeplay":null,"soundfavour":null})";
    StartWithStored(stored);
    model.CreateData();
    EXPECT_EQ(model.ReadData<std::string>(DataPath::TimePlay), "");
    const auto favourites = model.ReadData<FavourList>(DataPath::SoundFavour);
    // Callers may use the result without a null check: a null list is read as a new empty one.
    ASSERT_NE(favourites, nullptr);
    EXPECT_TRUE(favourites->empty());
    // Looks past ReadData at the field itself. If reading filled it in, a mere read would turn
    // null into [] at the next save.
    EXPECT_EQ(model.appData()->soundfavour, nullptr) << "the substitute is not put in the document";
    model.SaveData();
    EXPECT_EQ(StoredText(), stored);

    // An absent settings record reads as a fresh one (all false, 0), and cannot be walked through.
    model.UpdateData(DataPath::AppSetting, std::shared_ptr<AppSetting>());
    // The null was accepted because it is a null pointer of the field's own type; a std::any
    // without a value would have been refused.
    EXPECT_THAT(StoredText(), HasSubstr(R"("appSetting":null)"));
    const auto setting = model.ReadData<std::shared_ptr<AppSetting>>(DataPath::AppSetting);
    ASSERT_NE(setting, nullptr);
    // The substitute is a plain new record and not the document's defaults, where sound and music
    // are true and ratenumber is 2.
    EXPECT_EQ(
        Describe(setting),
        R"({"removead":false,"vibrate":false,"sound":false,"rated":false,"music":false,"ratenumber":0})");
    // Reading the record as a whole gives a substitute, but a path that leads through the null
    // record raises. A write into a temporary substitute would otherwise vanish without notice.
    EXPECT_THROW(model.ReadData<bool>(DataPath::Sound), DataPathError);
    EXPECT_THROW(model.UpdateData(DataPath::Sound, true), DataPathError);
}

TEST_F(DataModelTest, StringsAreStoredEscapedAndReadBackTheSame) {
    auto& m = Fresh();
    // Covers the characters JSON must escape (quote, backslash, control character) and multi-byte
    // UTF-8, which needs no escaping.
    const std::vector<std::string> names = {"Meme|say \"hi\"", "Cats|back\\slash", "Café|éclair ✓",
                                            "Tab|a\tb"};
    m.UpdateData(DataPath::SoundFavour, std::make_shared<std::vector<std::string>>(names));
    // In the raw string the backslashes are real characters of the stored text: the tab is stored
    // as a backslash and a t, while the accented letters and the tick stay as they are.
    EXPECT_THAT(
        StoredText(),
        HasSubstr(R"("soundfavour":["Meme|say \"hi\"","Cats|back\\slash","Café|éclair ✓","Tab|a\tb"])"));
    // A second model on reopened preferences has to parse the text from disk, so this checks
    // unescaping and not just values left in memory.
    DataBaseModel restarted;
    OpenPrefs();
    restarted.CreateData();
    EXPECT_EQ(*restarted.ReadData<FavourList>(DataPath::SoundFavour), names);
}

TEST_F(DataModelTest, ATriggerThatThrowsStillLeavesTheValueStored) {
    struct Thrower {
        void On(const std::any&) { throw std::runtime_error("listener broke"); }
    } thrower;
    auto& m = Fresh();
    // The listener sits on the inner path, so it throws after the value has been set and while the
    // triggers are being run.
    DataTrigger::RegisterValueChange(DataPath::Sound, DelegateValueChange(&thrower, &Thrower::On));
    EXPECT_THROW(m.UpdateData(DataPath::Sound, false), std::runtime_error);
    // Removal works with a newly built delegate for the same object and method. It has to happen
    // before the test ends, because the listener is a local object and the registry would keep
    // pointing at it.
    DataTrigger::UnRegisterValueChange(DataPath::Sound, DelegateValueChange(&thrower, &Thrower::On));
    // The exception reached the caller, yet the write was completed: a broken listener must not
    // cost the user the stored value.
    EXPECT_EQ(StoredText(), Changed("\"sound\":true", "\"sound\":false"));
}

TEST_F(DataModelTest, UseBeforeCreateDataRaises) {
    // The type is logic_error, a fault in the order of calls, rather than the error used for a
    // wrong path or value.
    EXPECT_THROW(model.ReadData<bool>(DataPath::Sound), std::logic_error);
    EXPECT_THROW(model.UpdateData(DataPath::Sound, true), std::logic_error);
    EXPECT_THROW(model.SaveData(), std::logic_error);
}

// Stored text that cannot be loaded: defaults are created and stored, and the text is kept
// aside byte for byte in a file named in one warning.
TEST_F(DataModelTest, UnloadableStoredTextIsKeptAsideThenReplacedByDefaults) {
    // Each pair is a stored text and a part of the reason the warning must give. Reasons name the
    // failing member by its place: [1] is the second favourite, counted from zero. 3000000000 is
    // well-formed JSON but exceeds 2147483647, the largest 32-bit signed integer. An empty
    // settings object counts as present, so those cases fail on the later member; a missing or
    // null one makes the document unloadable.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "not JSON"},
        {"", "not JSON"},
        {R"({"appSetting":{"removead":false,"vibrate":fal)", "not JSON"},
        {"[1,2]", "array, not an object"},
        {R"("text")", "string, not an object"},
        {R"({"appSetting":{"sound":"yes"}})", "AppData.appSetting: AppSetting.sound: expected a boolean"},
        {R"({"appSetting":{"ratenumber":3000000000}})", "out of 32-bit range"},
        {R"({"appSetting":{"ratenumber":2.5}})", "expected an integer"},
        {R"({"appSetting":{},"soundfavour":"Meme|Horn"})", "AppData.soundfavour: expected an array"},
        {R"({"appSetting":{},"soundfavour":["Meme|Horn",3]})", "AppData.soundfavour: [1]"},
        {R"({"appSetting":{},"timeplay":9})", "AppData.timeplay: expected a string or null"},
        {R"({"appSetting":{},"notifi_default":"true"})", "AppData.notifi_default"},
        {R"({"soundfavour":["Meme|Horn"]})", "settings record is missing"},
        {R"({"appSetting":null})", "settings record is missing"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        // Kept files from earlier rounds are removed so that the count of one below belongs to
        // this case alone.
        for (const auto& kept : KeptFiles()) std::filesystem::remove(kept);
        warnings_.clear();
        StartWithStored(text);
        DataBaseModel m;
        int calls = 0;
        m.CreateData([&] { ++calls; });
        // Recovery still ends in the normal callback, so a start-up waiting on it goes ahead with
        // the defaults.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(StoredText(), kDefaultText);
        const auto kept = KeptFiles();
        ASSERT_EQ(kept.size(), 1u);
        // Just the prefix is fixed. It names the preference key, which tells a kept document apart
        // from a kept preference file.
        EXPECT_THAT(kept[0].filename().string(), testing::StartsWith("prefs.json.DataPlayer.unreadable-"));
        EXPECT_EQ(engine::ReadFile(kept[0]).value_or("<missing>"), text);
        ASSERT_EQ(warnings_.size(), 1u);
        // The warning gives the full path, so the user's old data can be found again.
        EXPECT_THAT(warnings_[0], HasSubstr(kept[0].string()));
        EXPECT_THAT(warnings_[0], HasSubstr(reason));
    }
}

TEST_F(DataModelTest, ATruncatedPreferenceFileIsKeptAsideThenDefaultsAreStored) {
    // The document is stored as a string inside the outer JSON object, so its quotes are escaped
    // once more in the file. The cut falls inside that string, which breaks the preference file
    // itself and not just the document.
    const std::string truncated = "{\n  \"DataPlayer\": \"{\\\"appSetting\\\":{\\\"removead\\\":fa";
    engine::WriteFileAtomically(prefsFile(), truncated);
    OpenPrefs();
    model.CreateData();
    EXPECT_EQ(StoredText(), kDefaultText);
    const auto kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1u);
    // The name has no key in it because the whole file was unreadable and was kept as a whole.
    EXPECT_THAT(kept[0].filename().string(), testing::StartsWith("prefs.json.unreadable-"));
    EXPECT_EQ(engine::ReadFile(kept[0]).value_or("<missing>"), truncated);
    // Opening and creating together give a single warning: once the broken file is set aside,
    // CreateData finds no document and treats this as a first start.
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_THAT(warnings_[0], HasSubstr(kept[0].string()));
}

// A "DataPlayer" value that is valid JSON but not a string (a document pasted in as an object,
// a number) is kept aside as its JSON text, not as the empty text a string read would give.
TEST_F(DataModelTest, AStoredValueThatIsNotAStringIsKeptAsideAsItsJson) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"appSetting":{"sound":false},"soundfavour":["Meme|Horn"]})", "JSON object"},
        {"5", "JSON number"},
        {"null", "JSON null"},
        {R"(["Meme|Horn"])", "JSON array"},
    };
    for (const auto& [value, reason] : cases) {
        SCOPED_TRACE(value);
        for (const auto& kept : KeptFiles()) std::filesystem::remove(kept);
        warnings_.clear();
        // The value is inserted without quotes, so the preference file parses but the key holds
        // something other than a string. Even null counts as a value to keep, not as an absent
        // key.
        engine::WriteFileAtomically(prefsFile(), "{\"DataPlayer\": " + value + "}");
        OpenPrefs();
        DataBaseModel m;
        m.CreateData();
        EXPECT_EQ(StoredText(), kDefaultText);
        const auto kept = KeptFiles();
        ASSERT_EQ(kept.size(), 1u);
        // The kept text matches the value as written; for the object this includes the order of
        // its members.
        EXPECT_EQ(engine::ReadFile(kept[0]).value_or("<missing>"), value);
        ASSERT_EQ(warnings_.size(), 1u);
        EXPECT_THAT(warnings_[0], HasSubstr(kept[0].string()));
        EXPECT_THAT(warnings_[0], HasSubstr(reason + " in the preferences, not a string"));
    }
}

TEST_F(DataModelTest, UnloadableTextIsNeverReplacedBeforeItIsKeptAside) {
    StartWithStored("not json");
    const std::string original = FileBytes();
    // Something in the way of the kept file: keeping it aside fails.
    const auto blocker = dataFolder() / "prefs.json.DataPlayer";
    // A directory that is not empty cannot be overwritten by a file or deleted by a plain remove,
    // so the obstacle stays until the test clears it.
    std::filesystem::create_directories(blocker / "inside");
    model.CreateData();
    // The stored text is still the only copy, so the defaults must not overwrite it. CreateData
    // logs this failure instead of throwing, and the app can start.
    EXPECT_EQ(FileBytes(), original);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], HasSubstr("could not be stored"));
    EXPECT_TRUE(model.ReadData<bool>(DataPath::Sound)) << "the app runs on the defaults";
    // Unlike CreateData, a write passes the failure on to its caller. The new value stays in
    // memory all the same, as the last check of this test shows.
    EXPECT_THROW(model.UpdateData(DataPath::Sound, false), engine::IoError);
    EXPECT_EQ(FileBytes(), original);

    std::filesystem::remove_all(blocker);
    // Keeping aside is tried again with the next write, so once the obstacle is gone no restart is
    // needed.
    model.UpdateData(DataPath::Vibrate, true);
    const auto kept = KeptFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(engine::ReadFile(kept[0]).value_or("<missing>"), "not json");
    // Both changes are stored: vibrate from this write, and sound from the earlier one that
    // raised. A save writes the whole document, so it carries along what could not be stored
    // before.
    EXPECT_EQ(StoredText(), Changed("\"vibrate\":false,\"sound\":true", "\"vibrate\":true,\"sound\":false"));
}

}  // namespace
