/*
 * Checks how the data and cache folders are chosen and how a folder is created. The choice is
 * tested through tables that pair a flag and a fake environment with the path expected, so the
 * cases do not depend on the machine they run on. One test reads the real environment instead.
 * Folder creation works on disk in a temporary directory, and its failures must be IoErrors that
 * name the folder asked for.
 */
#include "engine/host/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/host/atomic_file.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The lookup owns its map, so it may outlive the argument. A missing name gives nullopt and an
// empty value gives an empty string, which lets the cases test the two apart.
EnvLookup FakeEnv(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

// Used by both the data and the cache tables. A flag of nullopt means it was not given, which
// differs from one given as empty.
struct PrecedenceCase {
    const char* name;
    std::optional<std::string> flag;
    std::map<std::string, std::string> env;
    fs::path expected;
};

// Failure messages show the case's name instead of its bytes.
void PrintTo(const PrecedenceCase& c, std::ostream* out) {
    *out << c.name;
}

class ResolveDataFolderTest : public testing::TestWithParam<PrecedenceCase> {};

TEST_P(ResolveDataFolderTest, FirstSetSourceWins) {
    const auto& c = GetParam();
    EXPECT_EQ(ResolveDataFolder(c.flag, FakeEnv(c.env)), c.expected);
}

// Every source is set, each to a different path, so the result shows which one won.
const std::map<std::string, std::string> kAll = {
    {"HONKAROO_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/pat"}};

// A folder chosen by flag or HONKAROO_DATA_DIR is used exactly as given, even when the flag is
// relative. The shared desktop folders get a subfolder: /xdg becomes /xdg/honkaroo, and /home/pat
// becomes /home/pat/.local/share/honkaroo. An empty value, or a relative XDG_DATA_HOME, passes the
// choice on to the next source.
INSTANTIATE_TEST_SUITE_P(
    Sources, ResolveDataFolderTest,
    testing::Values(
        PrecedenceCase{"FlagBeatsEverything", "/flag/dir", kAll, "/flag/dir"},
        PrecedenceCase{"RelativeFlagKeptAsGiven", "data", kAll, "data"},
        PrecedenceCase{"EnvBeatsXdgAndHome", std::nullopt, kAll, "/env/dir"},
        PrecedenceCase{"XdgBeatsHome",
                       std::nullopt,
                       {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/pat"}},
                       "/xdg/honkaroo"},
        PrecedenceCase{"HomeLast", std::nullopt, {{"HOME", "/home/pat"}}, "/home/pat/.local/share/honkaroo"},
        PrecedenceCase{"EmptyFlagIsUnset", "", kAll, "/env/dir"},
        PrecedenceCase{"EmptyEnvIsUnset",
                       std::nullopt,
                       {{"HONKAROO_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/pat"}},
                       "/xdg/honkaroo"},
        PrecedenceCase{"EmptyXdgIsUnset",
                       std::nullopt,
                       {{"XDG_DATA_HOME", ""}, {"HOME", "/home/pat"}},
                       "/home/pat/.local/share/honkaroo"},
        PrecedenceCase{"RelativeXdgIsIgnored",
                       std::nullopt,
                       {{"XDG_DATA_HOME", "rel/xdg"}, {"HOME", "/home/pat"}},
                       "/home/pat/.local/share/honkaroo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResolveDataFolderErrorTest, NothingSetThrowsSayingWhatToSet) {
    try {
        // HOME is present but empty, which counts as unset, so no source is left.
        ResolveDataFolder(std::nullopt, FakeEnv({{"HOME", ""}}));
        FAIL() << "no source should throw";
    } catch (const IoError& error) {
        EXPECT_NE(std::string(error.what()).find("--data-dir"), std::string::npos) << error.what();
    }
}

TEST(ResolveDataFolderErrorTest, DefaultLookupReadsTheProcessEnvironment) {
    ::setenv("HONKAROO_DATA_DIR", "/from/the/process", 1);
    // The variable belongs to the whole process and is removed afterwards so that later tests do
    // not see it. EXPECT and not ASSERT, because a failed ASSERT would return before that.
    EXPECT_EQ(ResolveDataFolder(std::nullopt), fs::path("/from/the/process"));
    ::unsetenv("HONKAROO_DATA_DIR");
}

// The cache follows a chosen data folder, so a test or a second profile never shares the
// user's; otherwise it is the desktop's cache folder.
class ResolveCacheFolderTest : public testing::TestWithParam<PrecedenceCase> {};

TEST_P(ResolveCacheFolderTest, FollowsAChosenDataFolderElseTheDesktopCache) {
    const auto& c = GetParam();
    // /data stands for the data folder already resolved. The flag matters only by being set: with
    // /flag/dir the result is still /data/cache.
    EXPECT_EQ(ResolveCacheFolder(c.flag, "/data", FakeEnv(c.env)), c.expected);
}

// With nothing set the cache falls back to the data folder, where ResolveDataFolder would throw.
INSTANTIATE_TEST_SUITE_P(
    Sources, ResolveCacheFolderTest,
    testing::Values(
        PrecedenceCase{
            "FlagKeepsItInTheDataFolder", "/flag/dir", {{"XDG_CACHE_HOME", "/xdgc"}}, "/data/cache"},
        PrecedenceCase{"EnvKeepsItInTheDataFolder",
                       std::nullopt,
                       {{"HONKAROO_DATA_DIR", "/env/dir"}, {"XDG_CACHE_HOME", "/xdgc"}},
                       "/data/cache"},
        PrecedenceCase{"XdgCacheBeatsHome",
                       std::nullopt,
                       {{"XDG_CACHE_HOME", "/xdgc"}, {"HOME", "/home/pat"}},
                       "/xdgc/honkaroo"},
        PrecedenceCase{"RelativeXdgCacheIsIgnored",
                       std::nullopt,
                       {{"XDG_CACHE_HOME", "rel"}, {"HOME", "/home/pat"}},
                       "/home/pat/.cache/honkaroo"},
        PrecedenceCase{"EmptyFlagIsUnset", "", {{"HOME", "/home/pat"}}, "/home/pat/.cache/honkaroo"},
        PrecedenceCase{"NothingSetUsesTheDataFolder", std::nullopt, {}, "/data/cache"}),
    [](const auto& info) { return std::string(info.param.name); });

class EnsureFolderTest : public testing::Test {
  protected:
    test_support::TempDir temp{"honkaroo-data"};
    // Read from `temp`, so it must be declared after it.
    fs::path root = temp.path();
};

TEST_F(EnsureFolderTest, CreatesMissingParentsAndAcceptsAnExistingFolder) {
    const auto folder = root / "a" / "b" / "honkaroo";
    EnsureFolder(folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EnsureFolder(folder);
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(EnsureFolderTest, FileInTheWayThrowsNamingTheFolder) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loop runs.
    std::ofstream(root / "taken") << "not a folder";
    // The file is first the folder itself and then its parent. In the second case the error must
    // name the full path asked for, not only the file that blocks it.
    for (const auto& folder : {root / "taken", root / "taken" / "below"}) {
        try {
            EnsureFolder(folder);
            FAIL() << "expected IoError for " << folder;
        } catch (const IoError& error) {
            EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace engine
