/*
 * Saves reflected structs under the data folder and loads them back. A file wraps the fields in a
 * type name and a value; a missing file or a null value yields an empty optional, while a wrong
 * type, broken text or a mismatched field throws DataFileError. Names that are empty, dots only,
 * or contain a separator or zero byte are refused with DataFileNameError, in saving and in loading
 * alike.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/host/atomic_file.h"
#include "foundation/data_system_script.h"
#include "support/runtime_fixture.h"

namespace {

struct Progress {
    REFLECT(Progress, level, name, scores, sound)
    int level = 0;
    std::string name;
    std::vector<int> scores;
    bool sound = true;
    friend bool operator==(const Progress&, const Progress&) = default;
};

// Exists to produce a file whose stored type name is not Progress.
struct Other {
    REFLECT(Other, value)
    int value = 0;
};

class DataSystemTest : public test_support::RuntimeTest {
  protected:
    // Only builds the path. With an empty name the result ends in a separator, so its
    // parent_path() is the save folder itself.
    std::filesystem::path Saved(const std::string& name) const { return dataFolder() / "persistent" / name; }
    int Count(const std::vector<std::string>& lines, const std::string& text) const {
        int n = 0;
        for (const auto& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(DataSystemTest, LoadRightAfterSaveGivesAnEqualObjectAndSavingAgainWorks) {
    // The quotes need escaping, and sound is false because its default is true, so a field dropped
    // on the way would show.
    const Progress saved{7, "Honk \"deluxe\"", {3, 1, 4}, false};
    DataSystemScript::SaveData(saved, "progress.dat");
    EXPECT_TRUE(std::filesystem::is_regular_file(Saved("progress.dat")));

    const std::optional<Progress> loaded = DataSystemScript::LoadData<Progress>("progress.dat");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, saved);

    const Progress next{8, "again", {}, true};
    DataSystemScript::SaveData(next, "progress.dat");
    EXPECT_EQ(DataSystemScript::LoadData<Progress>("progress.dat"), next);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(DataSystemTest, SavesBesideThePreferenceStoreNeverOverIt) {
    // Same file name, different folder: the preference store sits directly in the data folder,
    // while saves go into "persistent" below it.
    engine::WriteFileAtomically(dataFolder() / "prefs.json", R"({"DataPlayer": "{}"})");
    DataSystemScript::SaveData(Progress{1, "x", {}, true}, "prefs.json");
    EXPECT_EQ(engine::ReadFile(dataFolder() / "prefs.json"),
              std::optional<std::string>(R"({"DataPlayer": "{}"})"));
    EXPECT_EQ(DataSystemScript::LoadData<Progress>("prefs.json")->level, 1);
}

TEST_F(DataSystemTest, MissingFileLogsOnceAndGivesNone) {
    EXPECT_FALSE(DataSystemScript::LoadData<Progress>("never-saved.dat").has_value());
    EXPECT_EQ(Count(errors_, "Save file not found"), 1);
    EXPECT_FALSE(std::filesystem::exists(Saved("never-saved.dat"))) << "loading creates nothing";
}

class RefusedNameTest : public DataSystemTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RefusedNameTest, IsRefusedWithAClearErrorAndNothingIsWritten) {
    const std::string name = GetParam();
    try {
        DataSystemScript::SaveData(Progress{}, name);
        // FAIL() returns from the test at once, so the checks after the try block run only when
        // the save was refused.
        FAIL() << "saved under '" << name << "'";
    } catch (const DataFileNameError& e) {
        EXPECT_NE(std::string(e.what()).find("refused save file name"), std::string::npos) << e.what();
    }
    EXPECT_THROW(DataSystemScript::LoadData<Progress>(name), DataFileNameError);
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "escaped.dat"));
    // The folder may not exist, as a refused save need not create it; testing that first matters
    // because is_empty throws on a missing path.
    EXPECT_TRUE(!std::filesystem::exists(Saved("")) || std::filesystem::is_empty(Saved("")));
}

// The explicit length 8 keeps the zero byte inside the last name, 3 + 1 + 4 characters; as a plain
// literal it would end at "nul".
INSTANTIATE_TEST_SUITE_P(Names, RefusedNameTest,
                         ::testing::Values("", ".", "..", "../escaped.dat", "sub/file.dat", "sub\\file.dat",
                                           "/tmp/escaped.dat", std::string("nul\0name", 8)));

TEST_F(DataSystemTest, AFileOfAnotherTypeIsAConversionErrorNamingTheFile) {
    DataSystemScript::SaveData(Other{3}, "thing.dat");
    try {
        DataSystemScript::LoadData<Progress>("thing.dat");
        FAIL() << "read an Other as a Progress";
    } catch (const DataFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("thing.dat"), std::string::npos) << message;
        EXPECT_NE(message.find("Other"), std::string::npos) << message;
    }
}

TEST_F(DataSystemTest, AnUnreadableFileFailsNamingIt) {
    // Without the folder the stream would fail to open silently, and the load would meet a missing
    // file instead of a broken one.
    std::filesystem::create_directories(Saved("").parent_path());
    std::ofstream(Saved("broken.dat")) << "{\"type\": \"Progress\", \"value\": {\"level\": ";
    try {
        DataSystemScript::LoadData<Progress>("broken.dat");
        FAIL() << "read a broken file";
    } catch (const DataFileError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.dat"), std::string::npos) << e.what();
    }
}

TEST_F(DataSystemTest, AFieldOfTheWrongKindFailsNamingTheFileAndField) {
    std::filesystem::create_directories(Saved("").parent_path());
    // Valid JSON with the right type name, so what is left to fail is turning a string into the
    // int level.
    std::ofstream(Saved("odd.dat")) << R"({"type": "Progress", "value": {"level": "seven"}})";
    try {
        DataSystemScript::LoadData<Progress>("odd.dat");
        FAIL() << "read a string as a level";
    } catch (const DataFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("odd.dat"), std::string::npos) << message;
        EXPECT_NE(message.find("level"), std::string::npos) << message;
    }
}

TEST_F(DataSystemTest, AStoredNullIsNone) {
    std::filesystem::create_directories(Saved("").parent_path());
    std::ofstream(Saved("empty.dat")) << R"({"type": "Progress", "value": null})";
    // Unlike a missing file, a stored null is a normal result, so no error is logged.
    EXPECT_FALSE(DataSystemScript::LoadData<Progress>("empty.dat").has_value());
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
