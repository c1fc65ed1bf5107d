// The JSON-lines logs keep whole lines only: a failed or short write is cut back, a torn tail
// from an earlier run is cut off before the next record, and rotation keeps the newest records.

#include "engine/host/json_lines_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each log starts in its own folder. The folder
// must be declared before the file path that is built from it.
class JsonLinesLogTest : public testing::Test {
  protected:
    // Gives one record without its newline. Numbers with equally many digits give records of equal
    // length, which the rotation test relies on.
    static std::string Record(int n) { return R"({"event": "tap", "n": )" + std::to_string(n) + "}"; }
    static std::string Raw(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test_support::TempDir folder{"honkaroo-jsonl"};
    fs::path file = folder / "analytics.jsonl";
};

TEST_F(JsonLinesLogTest, ATornTailIsCutOffBeforeTheNextRecordAndReadersSkipIt) {
    std::ofstream(file, std::ios::binary) << Record(1) << "\n"
                                          << R"({"event": "ta)";
    // Read before a log is opened on the file, so it is the reader itself that skips the torn tail
    // here.
    EXPECT_EQ(ReadWholeLines(file), std::vector<std::string>{Record(1)});
    JsonLinesLog log(file);
    EXPECT_EQ(log.Append(Record(2)), "");
    EXPECT_EQ(Raw(file), Record(1) + "\n" + Record(2) + "\n");
}

TEST_F(JsonLinesLogTest, AFileWithoutANewlineAtAllStartsOver) {
    std::ofstream(file, std::ios::binary) << R"({"event": "half)";
    JsonLinesLog log(file);
    EXPECT_EQ(log.Append(Record(1)), "");
    // With no newline to cut back to, the cut goes to the start of the file and the half record
    // vanishes.
    EXPECT_EQ(Raw(file), Record(1) + "\n");
}

TEST_F(JsonLinesLogTest, RotationKeepsTheNewestRecordsInOrderAcrossBothFiles) {
    // A two-digit record takes 25 bytes and its newline one more, so the limit of five lines is
    // 130 bytes.
    const std::size_t lineBytes = Record(10).size() + 1;
    JsonLinesLog log(file, 5 * lineBytes);
    for (int n = 10; n < 33; ++n) ASSERT_EQ(log.Append(Record(n)), "");
    const auto current = ReadWholeLines(file), previous = ReadWholeLines(log.previousFile());
    EXPECT_LE(fs::file_size(file), 5 * lineBytes);
    EXPECT_EQ(previous.size(), 5u);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), Record(32));
    std::vector<std::string> both = previous;
    both.insert(both.end(), current.begin(), current.end());
    // The 23 records 10 to 32 fill four files of five and leave 30 to 32 in the current one. The
    // previous file then holds 25 to 29, so both hold eight and the first must be 33 - 8 = 25.
    for (std::size_t i = 0; i < both.size(); ++i) EXPECT_EQ(both[i], Record(33 - int(both.size()) + int(i)));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"analytics.jsonl", "analytics.jsonl.1"}));
}

// A file size limit gives the short writes and EFBIG of a disk filling up, in a child process
// so the limit stays there.
TEST_F(JsonLinesLogTest, WritesPastAFullDiskFailAndLeaveOnlyWholeLines) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ has to be ignored by now: its default action would kill the child at the first
        // write past 1000 bytes, where the test needs that write to fail.
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        JsonLinesLog log(file);
        int failures = 0;
        for (int n = 0; n < 100; ++n) {
            // Zero to six trailing spaces vary the record length, so a shorter record may still
            // fit after a longer one failed. JSON allows the spaces, so the lines stay valid.
            const std::string error = log.Append(Record(n) + std::string(n % 7, ' '));
            if (!error.empty()) {
                // _exit runs no destructors, so the child's copy of the fixture leaves alone the
                // folder that the parent still has to read.
                if (error.find(file.string()) == std::string::npos) ::_exit(3);
                ++failures;
            }
        }
        ::_exit(failures > 0 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: no write failed; 3: a failure did not name the file";
    const std::string raw = Raw(file);
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.back(), '\n');
    const auto lines = ReadWholeLines(file);
    for (const auto& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_LE(raw.size(), 1000u);
    // Once there is room again the log goes on where it stopped.
    JsonLinesLog log(file);
    // The parent never had the size limit, so this append has room again.
    EXPECT_EQ(log.Append(Record(1000)), "");
    EXPECT_EQ(ReadWholeLines(file).back(), Record(1000));
}

TEST_F(JsonLinesLogTest, AFifoInItsPlaceIsRefusedWithoutWaitingForAReader) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    JsonLinesLog log(file);
    const auto started = std::chrono::steady_clock::now();
    const std::string error = log.Append(Record(1));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // Opening a FIFO for writing normally waits until a reader comes, and none ever does here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(JsonLinesLogTest, ALinkIsWrittenThroughAndRotatedWhereItLeads) {
    fs::create_directory(folder / "elsewhere");
    fs::create_symlink(folder / "elsewhere" / "events.jsonl", file);
    // The limit holds exactly one record, so the second append has to rotate. The rotated file
    // must appear beside the link's target, and the link must stay a link.
    JsonLinesLog log(file, Record(1).size() + 1);
    EXPECT_EQ(log.Append(Record(1)), "");
    EXPECT_EQ(log.Append(Record(2)), "");
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(ReadWholeLines(file), std::vector<std::string>{Record(2)});
    EXPECT_EQ(ReadWholeLines(folder / "elsewhere" / "events.jsonl.1"), std::vector<std::string>{Record(1)});
}

}  // namespace
}  // namespace engine
