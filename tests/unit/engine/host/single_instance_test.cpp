// One copy per data folder: the lock is exclusive while held and free once its holder is gone,
// and a second windowed copy hands over to the holder through the socket beside it.

#include "engine/host/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SingleInstanceTest : public testing::Test {
  protected:
    // Asks for a raise from another thread while this one answers, as two processes would.
    bool HandOver(InstanceLock& holder, const fs::path& at) {
        std::atomic<int> answered{-1};
        std::thread asker([&] { answered = AskRunningCopyToRaise(at, "honkaroo", 5000) ? 1 : 0; });
        bool raised = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (answered < 0 && std::chrono::steady_clock::now() < deadline) {
            raised = holder.TakeRaiseRequests() || raised;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        asker.join();
        return raised && answered == 1;
    }

    test_support::TempDir folder{"honkaroo-lock"};
};

TEST_F(SingleInstanceTest, TheLockIsHeldByOneAtATimeAndFreedWithItsHolder) {
    auto first = InstanceLock::TryTake(folder, "honkaroo");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(InstanceLock::TryTake(folder, "honkaroo"), nullptr);
    EXPECT_EQ(InstanceLock::HolderPid(folder, "honkaroo"), ::getpid());
    // Another folder is another lock.
    fs::create_directory(folder / "other");
    EXPECT_NE(InstanceLock::TryTake(folder / "other", "honkaroo"), nullptr);
    first.reset();
    EXPECT_NE(InstanceLock::TryTake(folder, "honkaroo"), nullptr);
}

TEST_F(SingleInstanceTest, AKilledHolderLeavesTheLockFree) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = InstanceLock::TryTake(folder, "honkaroo");
        lock->Listen();
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(InstanceLock::TryTake(folder, "honkaroo"), nullptr);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Its socket is still there, and nobody answers on it.
    EXPECT_TRUE(fs::exists(folder / "honkaroo.socket"));
    EXPECT_FALSE(AskRunningCopyToRaise(folder, "honkaroo", 500));
    auto next = InstanceLock::TryTake(folder, "honkaroo");
    ASSERT_NE(next, nullptr);
    next->Listen();  // replaces the dead holder's socket
    EXPECT_TRUE(HandOver(*next, folder));
}

TEST_F(SingleInstanceTest, ASecondCopyIsAnsweredOnlyWhileTheHolderListens) {
    auto holder = InstanceLock::TryTake(folder, "honkaroo");
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(AskRunningCopyToRaise(folder, "honkaroo", 500)) << "a headless holder does not listen";
    holder->Listen();
    EXPECT_TRUE(HandOver(*holder, folder));
    EXPECT_FALSE(holder->TakeRaiseRequests()) << "each request raises once";
    holder.reset();
    EXPECT_FALSE(fs::exists(folder / "honkaroo.socket"));
}

TEST_F(SingleInstanceTest, AFolderPathTooLongForASocketAddressStillHandsOver) {
    fs::path deep = folder;
    while (deep.string().size() < 200) deep /= "a-rather-long-folder-name";
    fs::create_directories(deep);
    auto holder = InstanceLock::TryTake(deep, "honkaroo");
    ASSERT_NE(holder, nullptr);
    holder->Listen();
    EXPECT_TRUE(HandOver(*holder, deep));
}

}  // namespace
}  // namespace engine
