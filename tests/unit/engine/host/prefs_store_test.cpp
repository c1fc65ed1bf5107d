/*
 * Runs the atomic file functions and the preference store against real files in a temporary folder
 * made anew for each test. One group of tests calls the functions that read, replace, set aside
 * and clean up files directly; the other goes through PrefsStore and collects its warnings.
 * Persistence is checked by reading the raw file or by opening a second store on the same path.
 * Links, permissions, FIFOs and process ids come from the operating system, so a POSIX platform is
 * needed, and two tests skip themselves under root.
 */
#include "engine/host/prefs_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/host/atomic_file.h"
#include "support/dead_process.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolderTest : public testing::Test {
  protected:
    static void WriteRaw(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // A missing file becomes a marker text, so a comparison fails with a readable message. Other
    // read failures still throw.
    static std::string ReadRaw(const fs::path& path) { return ReadFile(path).value_or("<missing>"); }

    // Lists names starting with a dot too, so a leftover temporary shows up. Sorting is needed
    // because directory iteration has no fixed order.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The order of these three members matters: each path is built from the member above it.
    test_support::TempDir temp{"honkaroo-prefs"};
    fs::path folder = temp.path();
    fs::path file = folder / "prefs.json";
};

// --- Atomic replace, reading, keeping aside ---

using AtomicFileTest = TempFolderTest;

TEST_F(AtomicFileTest, WritesAndReplacesWholeContentsIncludingNulBytes) {
    // The explicit length of 5 keeps the bytes after the NUL; without it the string would end
    // after the "a".
    const std::string binary("a\0b\nc", 5);
    WriteFileAtomically(file, binary);
    EXPECT_EQ(ReadFile(file), binary);
    WriteFileAtomically(file, "short");
    EXPECT_EQ(ReadFile(file), "short");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(AtomicFileTest, ReadOfMissingFileIsEmptyButOtherFailuresThrow) {
    // An empty optional stands for a missing file alone, so callers can tell "not there yet" from
    // "there but unreadable".
    EXPECT_EQ(ReadFile(folder / "nothing.json"), std::nullopt);
    fs::create_directory(folder / "a-folder");
    try {
        ReadFile(folder / "a-folder");
        FAIL() << "reading a folder should throw";
    } catch (const IoError& error) {
        EXPECT_NE(std::string(error.what()).find("a-folder"), std::string::npos) << error.what();
    }
}

TEST_F(AtomicFileTest, FailedReplaceThrowsNamingTheFileAndLeavesNoTemporary) {
    // A folder where the file should be: the final rename fails, even for root.
    fs::create_directory(file);
    // The content shows that the failed replace left the folder as it was.
    WriteRaw(file / "inside", "keep me");
    try {
        WriteFileAtomically(file, "new");
        FAIL() << "replacing a folder should throw";
    } catch (const IoError& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    // The temporary was already written when the rename failed, so the error path has to delete
    // it.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(ReadRaw(file / "inside"), "keep me");
}

TEST_F(AtomicFileTest, WriteIntoMissingFolderThrowsNamingTheFile) {
    const auto lost = folder / "gone" / "prefs.json";
    try {
        WriteFileAtomically(lost, "x");
        FAIL() << "writing into a missing folder should throw";
    } catch (const IoError& error) {
        EXPECT_NE(std::string(error.what()).find(lost.string()), std::string::npos) << error.what();
        // The message must carry the system's reason beside the path.
        EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
    }
}

TEST_F(AtomicFileTest, KeepAsideUsesAFindableNameAndNeverOverwritesAnEarlierOne) {
    // A fixed time gives all three calls the same stamp, which forces the name collision under
    // test.
    const std::time_t now = 1'800'000'000;
    std::vector<fs::path> kept;
    for (const char* content : {"first", "second", "third"}) {
        WriteRaw(file, content);
        kept.push_back(KeepAside(file, "unreadable", now));
        EXPECT_FALSE(fs::exists(file));
    }
    // Checks the shape of the stamp, eight digits, a hyphen and six digits, but not its value.
    const std::regex name(R"(prefs\.json\.unreadable-\d{8}-\d{6})");
    EXPECT_TRUE(std::regex_match(kept[0].filename().string(), name)) << kept[0];
    EXPECT_EQ(kept[0].parent_path(), folder);
    // The first name has no counter; the next ones get "-2" and "-3" added to that same name.
    EXPECT_EQ(kept[1], fs::path(kept[0].string() + "-2"));
    EXPECT_EQ(kept[2], fs::path(kept[0].string() + "-3"));
    EXPECT_EQ(ReadRaw(kept[0]), "first");
    EXPECT_EQ(ReadRaw(kept[1]), "second");
    EXPECT_EQ(ReadRaw(kept[2]), "third");
}

TEST_F(AtomicFileTest, KeepAsideOfMissingFileThrows) {
    EXPECT_THROW(KeepAside(file, "unreadable"), IoError);
}

// --- Preference store ---

class PrefsStoreTest : public TempFolderTest {
  protected:
    // Each call builds a new store on the same file, as a restart of the app would, while the
    // warnings of all of them gather in one list. The callback points into the fixture, so a store
    // must not outlive it.
    PrefsStore Open() {
        return PrefsStore(file, [this](const std::string& message) { warnings.push_back(message); });
    }
    std::vector<std::string> warnings;
};

TEST_F(PrefsStoreTest, MissingFileIsAnEmptyStoreAndWritesNothing) {
    auto prefs = Open();
    EXPECT_FALSE(prefs.HasKey("volume"));
    // The fallback is returned without being stored, as the empty folder below confirms.
    EXPECT_EQ(prefs.GetFloat("volume", 0.8f), 0.8f);
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(PrefsStoreTest, ValuesSurviveIntoANewInstanceWithTheirJsonTypesAndOrder) {
    {
        auto prefs = Open();
        prefs.SetString("DataPlayer", R"({"favourites":["honk"]})");
        prefs.SetInt("launches", 3);
        prefs.SetFloat("volume", 0.1f);
        prefs.SetInt("launches", 4);  // rewriting keeps its place
    }
    // Written through to disk at each Set, without any Save.
    const auto json = nlohmann::ordered_json::parse(ReadRaw(file));
    ASSERT_TRUE(json.is_object());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    // The order is that of the first Set of each key. Setting "launches" a second time does not
    // move it to the end. The ordered JSON type is needed to see this, since the plain one sorts
    // its keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"DataPlayer", "launches", "volume"}));
    EXPECT_TRUE(json["DataPlayer"].is_string());
    EXPECT_TRUE(json["launches"].is_number_integer());
    EXPECT_TRUE(json["volume"].is_number_float());
    EXPECT_NE(ReadRaw(file).find("0.1"), std::string::npos);
    // Widened to double, 0.1f prints as 0.10000000149011612, which contains the text searched for
    // here. The short form 0.1 does not.
    EXPECT_EQ(ReadRaw(file).find("0.100000"), std::string::npos) << "floats are written in their short form";

    auto reopened = Open();
    EXPECT_EQ(reopened.GetString("DataPlayer"), R"({"favourites":["honk"]})");
    EXPECT_EQ(reopened.GetInt("launches"), 4);
    // Compared exactly, so the short form must still read back as the very same float.
    EXPECT_EQ(reopened.GetFloat("volume"), 0.1f);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefsStoreTest, AJsonValueIsStoredAsJsonBesideTheStringsAndReadsBack) {
    {
        auto prefs = Open();
        prefs.SetString("DataPlayer", "{}");
        // The nested braces make an object with one member, which must be stored as an object and
        // not as a string of JSON text.
        prefs.SetJson("Hotkeys", {{"ctrl+1", "play:Animals|Cow"}});
    }
    const auto json = nlohmann::ordered_json::parse(ReadRaw(file));
    EXPECT_TRUE(json["DataPlayer"].is_string());
    EXPECT_EQ(json["Hotkeys"]["ctrl+1"], "play:Animals|Cow");
    auto reopened = Open();
    EXPECT_EQ(reopened.GetJson("Hotkeys"), json["Hotkeys"]);
}

TEST_F(PrefsStoreTest, DeletesAreWrittenThrough) {
    {
        auto prefs = Open();
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetInt("c", 3);
        prefs.DeleteKey("b");
        // Deleting a key that was never set is no error.
        prefs.DeleteKey("never-set");
    }
    {
        auto prefs = Open();
        EXPECT_TRUE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.GetInt("c"), 3);
        prefs.DeleteAll();
    }
    EXPECT_FALSE(Open().HasKey("a"));
    // DeleteAll leaves a file holding an empty object; it does not remove the file.
    EXPECT_EQ(nlohmann::json::parse(ReadRaw(file)), nlohmann::json::object());
}

TEST_F(PrefsStoreTest, SaveWritesTheFileEvenUnchanged) {
    auto prefs = Open();
    // Nothing was set and no file existed, so this file can come only from Save itself.
    prefs.Save();
    EXPECT_EQ(nlohmann::json::parse(ReadRaw(file)), nlohmann::json::object());
}

TEST_F(PrefsStoreTest, ValueOfAnotherTypeReadsAsTheDefault) {
    WriteRaw(file, R"({"s": "text", "i": 7, "f": 2.5, "big": 9999999999, "neg": -3, "b": true, "n": null,
                       "arr": [1], "obj": {"x": 1}})");
    auto prefs = Open();
    // One row lists what each getter must return for a key. Integers also read as floats, so 7
    // gives 7.0, but a fraction does not read as an integer: 2.5 gives the default -1 and is not
    // cut to 2. The value 9999999999 exceeds the largest 32-bit int, 2147483647, so GetInt falls
    // back while GetFloat still converts it.
    struct Case {
        const char* key;
        std::string asString;
        int asInt;
        float asFloat;
    };
    // Defaults: "?" / -1 / -1.5
    for (const Case& c : {Case{"s", "text", -1, -1.5f}, Case{"i", "?", 7, 7.0f}, Case{"f", "?", -1, 2.5f},
                          Case{"big", "?", -1, 9999999999.0f}, Case{"neg", "?", -3, -3.0f},
                          Case{"b", "?", -1, -1.5f}, Case{"n", "?", -1, -1.5f}, Case{"arr", "?", -1, -1.5f},
                          Case{"obj", "?", -1, -1.5f}, Case{"missing", "?", -1, -1.5f}}) {
        // None of the defaults equals a stored value, so a fallback cannot be mistaken for a real
        // read.
        EXPECT_EQ(prefs.GetString(c.key, "?"), c.asString) << c.key;
        EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(prefs.GetFloat(c.key, -1.5f), c.asFloat) << c.key;
    }
    // Values of other kinds survive a write of an unrelated key.
    prefs.SetInt("i", 8);
    const auto json = nlohmann::json::parse(ReadRaw(file));
    EXPECT_EQ(json["obj"], nlohmann::json({{"x", 1}}));
    EXPECT_EQ(json["b"], true);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefsStoreTest, NonFiniteFloatIsRefusedNamingTheKey) {
    auto prefs = Open();
    try {
        // JSON has no way to write NaN, so the value must be turned down before it reaches memory
        // or the file.
        prefs.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
        FAIL() << "NaN should be refused";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("volume"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(prefs.HasKey("volume"));
}

// A file content that must not load, with the words expected in the warning.
struct UnreadableCase {
    const char* name;
    // Held as a string with its own length because one case has a NUL byte in the middle.
    std::string content;
    const char* reasonWord;  // part of the warning that says what was wrong
};

// Failure messages show the case's name instead of its bytes.
void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds the parameter through WithParamInterface because the fixture already derives from
// testing::Test, which TestWithParam would bring in a second time.
class PrefsStoreUnreadableTest : public PrefsStoreTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(PrefsStoreUnreadableTest, FileIsKeptAsideWithOneWarningAndTheStoreStartsEmpty) {
    const auto& c = GetParam();
    WriteRaw(file, c.content);
    auto prefs = Open();

    EXPECT_FALSE(prefs.HasKey("volume"));
    // Must stop the test on failure, because the warning is indexed further down.
    ASSERT_EQ(warnings.size(), 1u);
    const auto entries = FolderEntries();
    // A single entry means that the bad file was moved, not copied: nothing is left under its old
    // name.
    ASSERT_EQ(entries.size(), 1u);
    const auto kept = folder / entries[0];
    EXPECT_TRUE(entries[0].starts_with("prefs.json.unreadable-")) << entries[0];
    EXPECT_EQ(ReadRaw(kept), c.content);
    EXPECT_NE(warnings[0].find(kept.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.reasonWord), std::string::npos) << warnings[0];

    // Writing afterwards starts a new file and leaves the kept one alone.
    prefs.SetInt("launches", 1);
    EXPECT_EQ(ReadRaw(kept), c.content);
    EXPECT_EQ(Open().GetInt("launches"), 1);
    // The second store read the new file without complaint, so the kept one is not reported again.
    EXPECT_EQ(warnings.size(), 1u);
}

// In Nested300 the object is level 1, so 255 brackets reach the limit of 256 and the 256th bracket
// breaks it. Five characters come before the brackets, which puts that one at column 5 + 256 =
// 261. The number 1e4000 is valid JSON syntax but lies beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Contents, PrefsStoreUnreadableTest,
    testing::Values(
        UnreadableCase{"Truncated", R"({"volume": 0.5, "DataPlayer": "{\"fav)", "not valid JSON"},
        UnreadableCase{"Garbage", std::string("\x89PNG\0\x01", 6), "not valid JSON"},
        UnreadableCase{"Empty", "", "not valid JSON"},
        UnreadableCase{"TopLevelArray", R"([{"volume": 0.5}])", "array"},
        UnreadableCase{"TopLevelString", R"("volume")", "string"},
        UnreadableCase{"TopLevelNull", "null", "null"},
        UnreadableCase{"NumberTooLarge", R"({"volume": 1e4000})", "number overflow parsing '1e4000'"},
        // Deep nesting is refused before parsing: parsing, copying and writing recurse.
        UnreadableCase{"Nested300", "{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}",
                       "nested deeper than 256 levels (line 1, column 261)"},
        UnreadableCase{"Nested50000", std::string(50000, '[') + std::string(50000, ']'),
                       "nested deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

// Things that are not a plain file where prefs.json should be: refused without blocking and set
// aside; a link to a plain file is read and written through, and the link stays.
struct FileKindCase {
    const char* name;
    // Puts the odd file in place before the store is opened.
    std::function<void(const fs::path& file, const fs::path& folder)> make;
    const char* reasonWord;  // nullptr: the file loads
};

// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same namespace as the struct.
void PrintTo(const FileKindCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsStoreFileKindTest : public PrefsStoreTest, public testing::WithParamInterface<FileKindCase> {};

TEST_P(PrefsStoreFileKindTest, IsRefusedAndSetAsideWithoutBlocking) {
    const auto& c = GetParam();
    c.make(file, folder);
    auto prefs = Open();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.reasonWord), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    // symlink_status looks at the link itself. A plain exists would follow the link to the device.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "the odd file is still in the way";
    prefs.SetInt("launches", 1);
    // The new file must be a plain one. A link still in place here would mean that the write went
    // to its target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(Open().GetInt("launches"), 1);
    EXPECT_EQ(warnings.size(), 1u);
}

// Reading a FIFO that has no writer would wait, and reading /dev/zero would never reach an end, so
// the kind of file has to be checked before its content is read.
INSTANTIATE_TEST_SUITE_P(Kinds, PrefsStoreFileKindTest,
                         testing::Values(FileKindCase{"Fifo",
                                                      [](const fs::path& file, const fs::path&) {
                                                          // ASSERT_EQ is allowed here because the lambda
                                                          // returns void. On failure it leaves the lambda
                                                          // alone, and the test goes on.
                                                          ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
                                                      },
                                                      "a FIFO"},
                                         FileKindCase{"LinkToDevZero",
                                                      [](const fs::path& file, const fs::path&) {
                                                          fs::create_symlink("/dev/zero", file);
                                                      },
                                                      "a character device"},
                                         FileKindCase{"Folder",
                                                      [](const fs::path& file, const fs::path&) {
                                                          fs::create_directory(file);
                                                          std::ofstream(file / "inside") << "kept";
                                                      },
                                                      "a folder"},
                                         FileKindCase{"TooLarge",
                                                      [](const fs::path& file, const fs::path&) {
                                                          std::ofstream(file) << "{}";
                                                          // Grows the file to one byte past the limit without
                                                          // the test having to write that much data.
                                                          fs::resize_file(file, kMaxReadFileBytes + 1);
                                                      },
                                                      "bytes, more than"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, ALinkToAFileIsReadAndWrittenThroughAndStays) {
    // A dotfiles setup: prefs.json links to a file in another folder, by a relative path.
    fs::create_directory(folder / "dotfiles");
    WriteRaw(folder / "dotfiles" / "honkaroo-prefs.json", R"({"volume": 0.5})");
    // A relative target counts from the folder that holds the link, not from the working directory
    // of the process.
    fs::create_symlink("dotfiles/honkaroo-prefs.json", file);
    auto prefs = Open();
    EXPECT_TRUE(warnings.empty());
    EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 0.5f);
    prefs.SetInt("launches", 3);
    // Renaming a temporary onto the link's own path would replace the link with a plain file, so
    // the write must go to the path the link leads to.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "dotfiles/honkaroo-prefs.json");
    EXPECT_EQ(Open().GetInt("launches"), 3);
    EXPECT_NE(ReadRaw(folder / "dotfiles" / "honkaroo-prefs.json").find("launches"), std::string::npos);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"dotfiles", "prefs.json"}));
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(folder / "dotfiles"))
        beside.push_back(entry.path().filename());
    // The temporary is made and renamed beside the target, so this folder must be free of
    // leftovers as well.
    EXPECT_EQ(beside, std::vector<std::string>{"honkaroo-prefs.json"});
}

TEST_F(PrefsStoreTest, AnUnreadableFileBehindALinkIsSetAsideBesideItAndTheLinkStays) {
    fs::create_directory(folder / "dotfiles");
    WriteRaw(folder / "dotfiles" / "prefs.json", "{broken");
    fs::create_symlink(folder / "dotfiles" / "prefs.json", file);
    auto prefs = Open();
    ASSERT_EQ(warnings.size(), 1u);
    // The broken file keeps its place in the target's folder and gets its new name there, not
    // beside the link.
    EXPECT_NE(warnings[0].find((folder / "dotfiles" / "prefs.json.unreadable-").string()), std::string::npos)
        << warnings[0];
    // The link leads nowhere at this point, since its target was moved aside. This write has to
    // create the target again.
    prefs.SetInt("launches", 1);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Open().GetInt("launches"), 1);
}

TEST_F(AtomicFileTest, TemporariesOfDeadWritersAloneAreRemoved) {
    const pid_t dead = test_support::DeadProcessId();
    ASSERT_GT(dead, 0);
    // The parent of the test process serves as a writer that is still running.
    const std::string deadPid = std::to_string(dead), livePid = std::to_string(::getppid());
    // A temporary is named with a leading dot, the file's name, ".tmp-", the writer's process id,
    // a hyphen and a number. Both names fit and carry the dead id.
    const std::vector<std::string> removed = {".prefs.json.tmp-" + deadPid + "-0",
                                              ".notifications.json.tmp-" + deadPid + "-12"};
    // Each name misses one condition: the writer is alive, the pattern does not fit, or the file
    // is no temporary at all.
    const std::vector<std::string> kept = {
        ".prefs.json.tmp-" + livePid + "-0",                     // its writer may still be writing
        ".prefs.json.tmp-" + std::to_string(::getpid()) + "-0",  // ours
        "prefs.json.tmp-" + deadPid + "-0",                      // not our pattern: no leading dot
        ".prefs.json.tmp-" + deadPid + "-0x",                    // not our pattern
        ".prefs.json.tmp-" + deadPid,                            // not our pattern
        ".prefs.json.bak-" + deadPid + "-0",                     // someone else's
        "prefs.json"};
    for (const auto& name : removed) WriteRaw(folder / name, "half");
    for (const auto& name : kept) WriteRaw(folder / name, "keep");
    auto gone = RemoveDeadWritersTemporaries(folder);
    std::vector<std::string> goneNames;
    for (const auto& path : gone) goneNames.push_back(path.filename().string());
    std::sort(goneNames.begin(), goneNames.end());
    auto expected = removed;
    std::sort(expected.begin(), expected.end());
    // The function reports the paths it removed, in no order the test relies on, so both lists are
    // sorted first.
    EXPECT_EQ(goneNames, expected);
    auto left = kept;
    std::sort(left.begin(), left.end());
    EXPECT_EQ(FolderEntries(), left);
}

TEST_F(AtomicFileTest, AStartCleansItsSubfoldersAndBesideTheFilesItsLinksLeadTo) {
    const pid_t dead = test_support::DeadProcessId();
    ASSERT_GT(dead, 0);
    const std::string tmp = ".tmp-" + std::to_string(dead) + "-0";
    const auto data = folder / "data", dotfiles = folder / "dotfiles";
    fs::create_directories(data / "persistent");
    fs::create_directories(dotfiles);
    // The target is never created, so the cleaner must find the folder from where the link points,
    // even when nothing is there.
    fs::create_symlink(dotfiles / "prefs.json", data / "prefs.json");
    WriteRaw(data / (".notifications.json" + tmp), "half");
    WriteRaw(data / "persistent" / (".level.json" + tmp), "half");
    WriteRaw(dotfiles / (".prefs.json" + tmp), "half");
    // Has the same dead writer and the same pattern as the others. It must stay because the folder
    // lies outside the data folder, and there the cleaner may touch only temporaries of the linked
    // file.
    WriteRaw(dotfiles / (".bashrc" + tmp), "not written through any of our links");
    const auto removed = RemoveDeadWritersTemporariesUnder(data);
    EXPECT_EQ(removed.size(), 3u);
    EXPECT_FALSE(fs::exists(data / (".notifications.json" + tmp)));
    EXPECT_FALSE(fs::exists(data / "persistent" / (".level.json" + tmp)));
    EXPECT_FALSE(fs::exists(dotfiles / (".prefs.json" + tmp)));
    EXPECT_TRUE(fs::exists(dotfiles / (".bashrc" + tmp)));
}

TEST_F(PrefsStoreTest, SuccessfulWritesLeaveNoTemporaryFiles) {
    auto prefs = Open();
    // Each Set writes the file anew, so twenty calls would leave up to twenty temporaries if the
    // cleanup were missing.
    for (int i = 0; i < 20; ++i) prefs.SetInt("count", i);
    prefs.SetString("name", "goose");
    prefs.DeleteKey("name");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsStoreTest, FailedWriteThrowsAndKeepsTheOldValueInMemory) {
    auto prefs = Open();
    prefs.SetInt("launches", 1);
    // Taking the folder away makes the write fail for root too, which permissions would not.
    fs::remove_all(folder);  // nowhere to write any more
    EXPECT_THROW(prefs.SetInt("launches", 2), IoError);
    EXPECT_THROW(prefs.DeleteAll(), IoError);
    // Neither the failed Set nor the failed DeleteAll may change memory. Otherwise the running app
    // would show a value that the file never received.
    EXPECT_EQ(prefs.GetInt("launches"), 1);
    // Puts the folder back so that the fixture is torn down with its path in place.
    fs::create_directory(folder);
}

TEST_F(PrefsStoreTest, WriteIntoReadOnlyFolderThrowsAndLeavesTheOldFileIntact) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    auto prefs = Open();
    prefs.SetString("name", "goose");
    const auto before = ReadRaw(file);
    // Without the write permission no temporary can be created beside the file, while the old
    // content can still be read.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    try {
        prefs.SetString("name", "duck");
        FAIL() << "writing into a read-only folder should throw";
    } catch (const IoError& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    // Restored before the checks, and needed for the cleanup too, since files cannot be deleted
    // from a folder without write permission.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(ReadRaw(file), before);
    EXPECT_EQ(prefs.GetString("name"), "goose");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsStoreTest, FileThatCannotBeOpenedIsKeptAsideToo) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can read any file";
    WriteRaw(file, R"({"volume": 0.5})");
    // Opening the file now fails, but renaming it depends on the folder's permissions, so it can
    // still be moved aside.
    fs::permissions(file, fs::perms::none);
    auto prefs = Open();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot be read"), std::string::npos) << warnings[0];
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace engine
