/*
 * Checks how a name becomes a running program, a store page or a refusal. Tables first exercise
 * the plain functions that judge names and split Exec lines. The launcher tests then write desktop
 * entries into a folder under the fixture's data folder, go through the UtilitiesScript calls, and
 * judge by what is left behind: a file made by the started program, the opened addresses, or the
 * logged errors and warnings. The last part reads the allow list, first directly from a file and
 * then through the runtime's own launcher.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/utilities_script.h"
#include "support/runtime_fixture.h"
#include "services/launcher/app_launcher.h"
#include "services/launcher/desktop_entry.h"

namespace {

using services::AppLauncher;
using services::LaunchError;

// ---- names ------------------------------------------------------------------------------------

struct NameCase {
    const char* name;
    bool valid;
    // GoogleTest finds this by argument-dependent lookup and prints the name in its messages,
    // where it would otherwise dump the struct's raw bytes.
    friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }
};

class ProgramNameTest : public ::testing::TestWithParam<NameCase> {};

// Keeps the two entry points in step: a name the bool check turns down must also make
// CheckProgramName throw.
TEST_P(ProgramNameTest, OnlyPlainNamesPass) {
    EXPECT_EQ(services::IsValidProgramName(GetParam().name), GetParam().valid);
    if (!GetParam().valid) {
        EXPECT_THROW(services::CheckProgramName(GetParam().name), LaunchError);
    }
}

// Dots, hyphens and underscores pass inside a name but not a dot or hyphen in front. "-rf" could
// be taken for an option, and a slash would let a name reach outside the folders that are
// searched.
INSTANTIATE_TEST_SUITE_P(Names, ProgramNameTest,
                         ::testing::Values(NameCase{"com.example.game", true}, NameCase{"xeyes", true},
                                           NameCase{"my_app-2", true}, NameCase{"", false},
                                           NameCase{".", false}, NameCase{"..", false},
                                           NameCase{"-rf", false}, NameCase{".hidden", false},
                                           NameCase{"a/b", false}, NameCase{"/bin/sh", false},
                                           NameCase{"a b", false}, NameCase{"x;reboot", false},
                                           NameCase{"$(id)", false}, NameCase{"tab\tname", false}));

// A plain TEST may share this suite name, because the parameterised tests are registered as
// Names/ProgramNameTest.
TEST(ProgramNameTest, TheRefusalNamesTheNameWithoutItsControlCharacters) {
    try {
        services::CheckProgramName("bad\nname");
        FAIL();
    } catch (const LaunchError& e) {
        // The newline in "bad\nname" comes out as a question mark, so the message stays on one
        // line.
        EXPECT_NE(std::string(e.what()).find("'bad?name'"), std::string::npos) << e.what();
    }
}

// ---- Exec lines -------------------------------------------------------------------------------

struct ExecCase {
    // The Exec value as the splitter receives it, after C++ has resolved its own escapes.
    const char* exec;
    std::vector<std::string> args;
};

class SplitExecTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(SplitExecTest, SplitsByTheDesktopEntryRules) {
    EXPECT_EQ(services::SplitExec(GetParam().exec, "test.desktop"), GetParam().args);
}

// A field code standing alone vanishes without leaving an empty argument, while inside a word only
// the code goes: "--file=%f" becomes "--file=". "100%%" becomes "100%". Quotes keep spaces
// together and a quoted nothing is still an argument, but runs of blanks make none. "$HOME" stays
// as written, since nothing here expands variables.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitExecTest,
    ::testing::Values(ExecCase{"gedit %U", {"gedit"}},
                      ExecCase{"app --new-window %f", {"app", "--new-window"}},
                      ExecCase{"\"/opt/My App/run\" -x", {"/opt/My App/run", "-x"}},
                      ExecCase{"echo \"say \\\"hi\\\"\" $HOME", {"echo", "say \"hi\"", "$HOME"}},
                      ExecCase{"prog 100%% --file=%f", {"prog", "100%", "--file="}},
                      ExecCase{"prog \"\"", {"prog", ""}}, ExecCase{"  spaced   out  ", {"spaced", "out"}}));

TEST(SplitExecTest, BadLinesNameTheFile) {
    // A quote never closed, an unknown field code, and a percent sign with nothing after it.
    for (const char* bad : {"prog \"open", "prog %z", "prog %"}) {
        try {
            services::SplitExec(bad, "/apps/x.desktop");
            FAIL() << bad;
        } catch (const LaunchError& e) {
            EXPECT_NE(std::string(e.what()).find("/apps/x.desktop"), std::string::npos) << e.what();
        }
    }
}

// ---- the launcher -----------------------------------------------------------------------------

class LauncherTest : public test_support::RuntimeTest {
  protected:
    // Points the runtime's launcher at folders under the data folder before a test body runs.
    // Entries installed on the machine therefore cannot change a result.
    LauncherTest() {
        apps_ = dataFolder() / "applications";
        bin_ = dataFolder() / "bin";
        std::filesystem::create_directories(apps_);
        std::filesystem::create_directories(bin_);
        services::LauncherSettings settings;
        settings.applicationFolders = {apps_};
        // The system folders stay on the path because the tests need real programs such as true
        // and touch.
        settings.searchPath = {bin_, "/usr/bin", "/bin"};
        AppLauncher::Of(runtime()).SetSettings(settings);
    }
    // The package name is the file name without ".desktop". The temporary stream closes with the
    // statement, so the entry is complete before the launcher looks for it.
    void Entry(const std::string& package, const std::string& body) {
        std::ofstream(apps_ / (package + ".desktop")) << body;
    }
    // Changes a copy of the current settings and puts it back, which keeps the folders and search
    // path from the constructor. Starting from a fresh LauncherSettings would lose them.
    void Allow(std::vector<std::string> names) {
        auto settings = AppLauncher::Of(runtime()).settings();
        settings.allowedPrograms = std::move(names);
        AppLauncher::Of(runtime()).SetSettings(settings);
    }
    // Waits (in real time, for a process started outside the simulated clock) for `file`.
    static bool Appears(const std::filesystem::path& file) {
        // At most 500 waits of 10 ms, about five seconds. The file is looked for once more after
        // the loop, so one that appears during the last wait still counts.
        for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(file);
    }
    const std::vector<std::string>& Opened() { return AppLauncher::Of(runtime()).openedAddresses(); }

    std::filesystem::path apps_;
    std::filesystem::path bin_;
};

// Having an entry is not enough: a hidden one, a link, and one whose program cannot be found all
// count as not installed. A bare program name needs both the allow list and the path, which is why
// "true" passes and "false" does not.
TEST_F(LauncherTest, DesktopEntriesAndAllowedProgramsOnThePathAreInstalled) {
    Entry("com.example.notes", "[Desktop Entry]\nType=Application\nName=Notes\nExec=true %U\n");
    Entry("com.example.gone", "[Desktop Entry]\nType=Application\nExec=true\nHidden=true\n");
    Entry("com.example.link", "[Desktop Entry]\nType=Link\nURL=https://example.com\n");
    Entry("com.example.missing", "[Desktop Entry]\nType=Application\nExec=no-such-program-here\n");
    Allow({"true"});

    EXPECT_TRUE(UtilitiesScript::Is_Installed_Application("com.example.notes"));
    EXPECT_TRUE(UtilitiesScript::Is_Installed_Application("true")) << "allowed and on the path";
    EXPECT_FALSE(UtilitiesScript::Is_Installed_Application("false")) << "on the path but not allowed";
    EXPECT_FALSE(UtilitiesScript::Is_Installed_Application("com.example.gone"));
    EXPECT_FALSE(UtilitiesScript::Is_Installed_Application("com.example.link"));
    EXPECT_FALSE(UtilitiesScript::Is_Installed_Application("com.example.missing"));
    EXPECT_FALSE(UtilitiesScript::Is_Installed_Application("com.example.nothing"));
    // Joined to the applications folder, this path would lead back to the notes entry that exists,
    // so the result shows that the name itself is turned down.
    EXPECT_FALSE(UtilitiesScript::Is_Installed_Application("../applications/com.example.notes"));
}

// No Allow call is made here: a program named by a desktop entry starts without being on the allow
// list. The quotes keep the marker path one argument even if it holds spaces, and %F drops out.
TEST_F(LauncherTest, OpeningAnInstalledAppStartsItsProgramWithItsArguments) {
    const auto marker = dataFolder() / "started";
    Entry("com.example.touch",
          "[Desktop Entry]\nType=Application\nExec=touch \"" + marker.string() + "\" %F\n");
    UtilitiesScript::Open_Other_Application("com.example.touch");
    EXPECT_TRUE(Appears(marker)) << "the entry's program ran, without a shell";
    EXPECT_TRUE(Opened().empty()) << "no store page for an installed app";
}

TEST_F(LauncherTest, ArgumentsAreNeverReadByAShell) {
    // A shell would run two commands here and make "plain"; the program gets one odd name.
    Entry("com.example.odd", "[Desktop Entry]\nType=Application\nExec=touch \"" +
                                 (dataFolder() / "plain;touch hacked").string() + "\"\n");
    UtilitiesScript::Open_Other_Application("com.example.odd");
    EXPECT_TRUE(Appears(dataFolder() / "plain;touch hacked"));
    // Looked for only after the odd file has appeared, when touch has already done its work;
    // checked earlier, the absence would prove little.
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "plain"));
}

TEST_F(LauncherTest, AnAppThatIsNotInstalledOpensItsStorePage) {
    UtilitiesScript::Open_Other_Application("com.example.absent");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"market://details?id=com.example.absent"}));
}

TEST_F(LauncherTest, ARefusedNameOpensNothing) {
    // The refusal does not reach the caller as an exception. It becomes one logged error, and
    // there is no fall-back to the store page as there is for a valid name that is not installed.
    UtilitiesScript::Open_Other_Application("x;rm -rf ~");
    EXPECT_TRUE(Opened().empty());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("refused package name"), std::string::npos) << errors_[0];
}

// The unclosed quote is the same fault SplitExec throws for above. Here it must turn into a plain
// "no" and a single warning that names the file.
TEST_F(LauncherTest, ABrokenEntryIsNamedAndCountsAsNotInstalled) {
    Entry("com.example.broken", "[Desktop Entry]\nType=Application\nExec=prog \"unclosed\n");
    EXPECT_FALSE(UtilitiesScript::Is_Installed_Application("com.example.broken"));
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("com.example.broken.desktop"), std::string::npos) << warnings_[0];
}

// ---- the allow list file ----------------------------------------------------------------------

struct AllowFileCase {
    const char* name;
    const char* text;
    // Otherwise a part of the message that must appear, next to the file name.
    const char* complaint;  // nullptr: read fine
    friend void PrintTo(const AllowFileCase& c, std::ostream* out) { *out << c.name; }
};

// RuntimeTest is already a test fixture, so only the parameter interface is mixed in;
// TestWithParam would bring a second Test base.
class AllowFileTest : public test_support::RuntimeTest,
                      public ::testing::WithParamInterface<AllowFileCase> {};

TEST_P(AllowFileTest, ReadsTheNamesOrNamesTheFieldAtFault) {
    const auto file = dataFolder() / "launcher.json";
    std::ofstream(file) << GetParam().text;
    // Rows without a complaint are all compared with this one fixed list, so a new good row must
    // hold the same two names in the same order.
    if (!GetParam().complaint) {
        EXPECT_EQ(services::ReadAllowedPrograms(file), (std::vector<std::string>{"xcalc", "gedit"}));
        return;
    }
    try {
        services::ReadAllowedPrograms(file);
        FAIL() << "accepted " << GetParam().text;
    } catch (const LaunchError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("launcher.json"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().complaint), std::string::npos) << message;
    }
}

// Positions in complaints count from zero: in ["xcalc", 3] the number is allowedPrograms[1].
// 1e4000 is too large for a double, so it fails as JSON before its type is looked at. The last
// argument makes each row's name part of the test name, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, AllowFileTest,
    ::testing::Values(AllowFileCase{"Good", R"({"allowedPrograms": ["xcalc", "gedit"]})", nullptr},
                      AllowFileCase{"NotJson", "{allowed", "not JSON"},
                      AllowFileCase{"NumberBeyondADouble", R"({"allowedPrograms": 1e4000})", "not JSON"},
                      AllowFileCase{"NotAList", R"({"allowedPrograms": "xcalc"})", "must be an array"},
                      AllowFileCase{"NotAString", R"({"allowedPrograms": ["xcalc", 3]})",
                                    "allowedPrograms[1]"},
                      AllowFileCase{"BadName", R"({"allowedPrograms": ["../sh"]})", "allowedPrograms[0]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the parameterised fixture without a parameter, so GetParam() must not be called here. The
// file is written before this test first asks for the launcher. One bad element leaves the whole
// list empty, so a faulty file allows nothing.
TEST_F(AllowFileTest, TheRuntimesLauncherReadsItsDataFolderAndLogsABadFile) {
    std::ofstream(dataFolder() / "launcher.json") << R"({"allowedPrograms": [1]})";
    EXPECT_TRUE(AppLauncher::Of(runtime()).settings().allowedPrograms.empty());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("allowedPrograms[0]"), std::string::npos) << errors_[0];
}

}  // namespace
