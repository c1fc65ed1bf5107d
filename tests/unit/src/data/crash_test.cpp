// Kills a process that toggles favourites in a loop at random moments and checks, every time,
// that prefs.json is a complete, valid document holding every toggle acknowledged before the
// kill. The toggling process is this test binary itself, started again with a filter that runs
// only DataCrashChild.DISABLED_ToggleLoop and the environment telling it where to work.
//
// Default run: 20 kills. HONKAROO_LONG_TESTS=1: 500.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/data_api_controller.h"
#include "data/save_document.h"
#include "engine/core/runtime.h"
#include "engine/host/atomic_file.h"
#include "engine/host/prefs_store.h"
#include "support/data_test_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFolder = "HONKAROO_CRASH_CHILD_FOLDER";
constexpr const char* kChildFirstToggle = "HONKAROO_CRASH_CHILD_FIRST_TOGGLE";

// Toggle number n adds or removes one of 13 entries, so the list grows and shrinks.
std::string EntryOf(long toggle) {
    return "Meme|Sound " + std::to_string((toggle * 7) % 13);
}

void Toggle(std::vector<std::string>& list, long toggle) {
    const std::string entry = EntryOf(toggle);
    const auto found = std::find(list.begin(), list.end(), entry);
    if (found != list.end()) {
        list.erase(found);
    } else {
        list.push_back(entry);
    }
}

// The favourites after the first `count` toggles.
std::vector<std::string> ListAfter(long count) {
    std::vector<std::string> list;
    for (long toggle = 0; toggle < count; ++toggle) Toggle(list, toggle);
    return list;
}

void WriteLine(const std::string& line) {
    const std::string text = line + "\n";
    // One write of a short line to a pipe is atomic: a killed process leaves whole lines.
    if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
}

// The toggling process: runs only when started by the crash test.
TEST(DataCrashChild, DISABLED_ToggleLoop) {
    const char* folder = std::getenv(kChildFolder);
    const char* first = std::getenv(kChildFirstToggle);
    if (!folder || !first) GTEST_SKIP() << "started only by DataCrashTest";
    engine::Runtime runtime({.assetsRoot = folder, .seed = 1, .echoLog = false});
    runtime.SetDataFolder(folder);
    runtime.SetPrefs(std::make_unique<engine::PrefsStore>(fs::path(folder) / "prefs.json", nullptr));
    auto* api = engine::GameObject::Create("Data")->AddComponent<DataAPIController>();
    api->OnInit();
    WriteLine("ready");
    for (long toggle = std::atol(first);; ++toggle) {
        auto list = api->GetFavourLst();
        Toggle(*list, toggle);
        api->GetFavourLst(list);
        WriteLine("ack " + std::to_string(toggle));  // the store has returned
    }
}

class DataCrashTest : public testing::Test {
  protected:
    void SetUp() override {
        char self[4096];
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
        ASSERT_GT(length, 0);
        binary.assign(self, static_cast<std::size_t>(length));
    }
    struct Run {
        bool ready = false;
        std::optional<long> lastAck;
        long acks = 0;
        std::string failure;
    };

    // When to kill: `delay` after the start, or (with `inLoop`) after it has acknowledged
    // `acks` toggles and then `fraction` of the time one toggle took, so that kills land at
    // every point of a store whatever the speed of the machine and its disk.
    struct KillPlan {
        bool inLoop = false;
        std::chrono::microseconds delay{0};
        int acks = 0;
        double fraction = 0.0;
    };

    static int CountLines(const std::string& output, const std::string& prefix) {
        int count = 0;
        std::size_t start = 0;
        for (auto end = output.find('\n'); end != std::string::npos;
             start = end + 1, end = output.find('\n', start))
            count += output.compare(start, prefix.size(), prefix) == 0;
        return count;
    }

    // Starts the toggling process at toggle `first` and kills it as `plan` says.
    Run StartAndKill(long first, const KillPlan& plan) {
        Run run;
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return {.failure = "no pipe"};
        // Everything the child needs is built before fork: after it only exec-safe calls run.
        const std::string folderVar = std::string(kChildFolder) + "=" + folder.path().string();
        const std::string firstVar = std::string(kChildFirstToggle) + "=" + std::to_string(first);
        const std::string filter = "--gtest_filter=DataCrashChild.DISABLED_ToggleLoop";
        const std::string disabled = "--gtest_also_run_disabled_tests";
        std::vector<char*> argv = {binary.data(), const_cast<char*>(filter.c_str()),
                                   const_cast<char*>(disabled.c_str()), nullptr};
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "GTEST_", 6) != 0) envp.push_back(*e);
        }
        envp.push_back(const_cast<char*>(folderVar.c_str()));
        envp.push_back(const_cast<char*>(firstVar.c_str()));
        envp.push_back(nullptr);
        const auto started = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(out[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        if (child < 0) {
            ::close(out[0]);
            return {.failure = "fork failed"};
        }

        std::string output;
        auto readSome = [&](int timeoutMs) {
            pollfd fd{out[0], POLLIN, 0};
            if (::poll(&fd, 1, timeoutMs) <= 0) return false;
            char buffer[4096];
            const ssize_t got = ::read(out[0], buffer, sizeof buffer);
            if (got <= 0) return false;
            output.append(buffer, static_cast<std::size_t>(got));
            return true;
        };
        if (!plan.inLoop) {
            std::this_thread::sleep_until(started + plan.delay);
        } else {
            // Wait for "ready" and the acknowledgements, timing the last step.
            const auto limit = started + std::chrono::seconds(30);
            auto lastEvent = started;
            auto step = std::chrono::steady_clock::duration::zero();
            int events = 0;
            while (events < plan.acks + 1 && std::chrono::steady_clock::now() < limit) {
                if (!readSome(100)) {
                    int status = 0;
                    if (::waitpid(child, &status, WNOHANG) == child) break;  // it ended by itself
                    continue;
                }
                const int now = CountLines(output, "ready") + CountLines(output, "ack ");
                if (now != events) {
                    const auto at = std::chrono::steady_clock::now();
                    step = at - lastEvent;
                    lastEvent = at;
                    events = now;
                }
            }
            const auto wait =
                plan.acks > 0 ? std::chrono::duration_cast<std::chrono::microseconds>(step * plan.fraction)
                              : plan.delay;
            std::this_thread::sleep_for(wait);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (readSome(1000)) {
        }
        ::close(out[0]);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            run.failure = "the toggling process ended by itself (status " + std::to_string(status) + ")";

        // Only whole lines count: an acknowledgement is printed after its store returned.
        std::size_t start = 0;
        for (auto end = output.find('\n'); end != std::string::npos;
             start = end + 1, end = output.find('\n', start)) {
            const std::string line = output.substr(start, end - start);
            if (line == "ready") run.ready = true;
            if (line.rfind("ack ", 0) == 0) {
                run.lastAck = std::stol(line.substr(4));
                ++run.acks;
            }
        }
        return run;
    }

    // The favourites in prefs.json, after checking it is the whole document; nullopt (with a
    // test failure) when it is not.
    std::optional<std::vector<std::string>> StoredFavourites() {
        const auto bytes = engine::ReadFile(folder / "prefs.json");
        if (!bytes) return std::vector<std::string>{};  // killed before the first store
        nlohmann::ordered_json prefs;
        try {
            prefs = nlohmann::ordered_json::parse(*bytes);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "prefs.json is not JSON (" << error.what() << "):\n" << *bytes;
            return std::nullopt;
        }
        if (!prefs.is_object() || !prefs.contains("DataPlayer") || !prefs["DataPlayer"].is_string()) {
            ADD_FAILURE() << "prefs.json holds no save document:\n" << *bytes;
            return std::nullopt;
        }
        const std::string text = prefs["DataPlayer"].get<std::string>();
        std::shared_ptr<AppData> document;
        try {
            document = ParseSaveDocument(text);
        } catch (const SaveDocumentError& error) {
            ADD_FAILURE() << "the stored document does not load (" << error.what() << "): " << text;
            return std::nullopt;
        }
        std::vector<std::string> favourites =
            document->soundfavour ? *document->soundfavour : std::vector<std::string>{};
        const std::string expected = data_test::Changed(
            "\"soundfavour\":[]", "\"soundfavour\":" + nlohmann::ordered_json(favourites).dump());
        if (text != expected) {
            ADD_FAILURE() << "the stored document is not the default one with favourites:\n" << text;
            return std::nullopt;
        }
        return favourites;
    }

    test_support::TempDir folder{"honkaroo-crash"};
    std::string binary;
};

TEST_F(DataCrashTest, KilledAtRandomMomentsTheStoreHoldsEveryAcknowledgedToggle) {
    const char* longMode = std::getenv("HONKAROO_LONG_TESTS");
    const int kills = longMode && std::string(longMode) == "1" ? 500 : 20;
    std::mt19937 random(20250611);
    long stored = 0;  // toggles the store is known to hold
    long totalAcks = 0;
    int killedWhileToggling = 0;
    int plannedInLoop = 0;
    int leftovers = 0;  // temporary files killed writers left
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1) + ", starting at toggle " + std::to_string(stored));
        // A quarter of the kills land anywhere from the start (loading, the first store); the
        // rest in the toggle loop, at a random point of a store.
        KillPlan plan;
        plan.inLoop = random() % 4 != 0;
        plan.delay = std::chrono::microseconds(random() % (plan.inLoop ? 5000 : 60000));
        plan.acks = static_cast<int>(random() % 4);
        plan.fraction = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        plannedInLoop += plan.inLoop && plan.acks > 0;
        const Run run = StartAndKill(stored, plan);
        ASSERT_EQ(run.failure, "");
        if (plan.inLoop) {
            ASSERT_TRUE(run.ready) << "the toggling process never got ready";
        }

        // Toggle `lowest` was the last one acknowledged (or the store is as before); the next one
        // may have been stored before its acknowledgement was printed.
        const long lowest = run.lastAck ? *run.lastAck + 1 : stored;
        const auto favourites = StoredFavourites();
        ASSERT_TRUE(favourites.has_value());
        if (*favourites == ListAfter(lowest)) {
            stored = lowest;
        } else if (*favourites == ListAfter(lowest + 1)) {
            stored = lowest + 1;
        } else {
            FAIL() << "the store lost acknowledged toggles: it holds " << nlohmann::json(*favourites).dump()
                   << ", acknowledged up to toggle " << (run.lastAck ? *run.lastAck : -1);
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            ASSERT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos)
                << "a document was found unreadable after a kill: " << entry.path();
        }
        // What the next start does: the killed writer's temporary file goes, nothing else.
        leftovers += static_cast<int>(engine::RemoveDeadWritersTemporaries(folder).size());
        for (const auto& entry : fs::directory_iterator(folder)) {
            ASSERT_EQ(entry.path().filename().string(), "prefs.json") << "left after the clean-up of a start";
        }
        totalAcks += run.acks;
        killedWhileToggling += run.acks > 0;
    }
    EXPECT_GE(killedWhileToggling, plannedInLoop) << "kills meant for the toggle loop came too early";
    RecordProperty("kills", std::to_string(kills));
    RecordProperty("toggles_acknowledged", std::to_string(totalAcks));
    RecordProperty("kills_while_toggling", std::to_string(killedWhileToggling));
    RecordProperty("temporaries_removed", std::to_string(leftovers));
}

}  // namespace
