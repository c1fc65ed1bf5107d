/*
 * Checks how frames meet work posted from other threads. A worker takes a token with Expect, posts
 * its result and drops the token; a frame either holds for outstanding tokens or runs on without
 * them, as SetWaitsForWorkers decides.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine/core/runtime.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

using MainThreadQueueTest = test_support::RuntimeTest;

// A worker that posts once `go` is set, holding the queue's token until it has posted.
std::thread Worker(MainThreadQueue& queue, std::shared_future<void> go, int& ran) {
    // Expect is evaluated in the capture list, on the calling thread, so the token is held before
    // Worker returns. Taken inside the body, it could come after the frame had begun.
    return std::thread([&queue, go, &ran, expected = queue.Expect()]() mutable {
        go.wait();
        queue.Post([&ran] { ++ran; });
        // Dropped only after the post, or a waiting frame could go on with nothing queued.
        expected.reset();
    });
}

TEST_F(MainThreadQueueTest, OnTheSimulatedClockAFrameWaitsForPromisedWork) {
    std::promise<void> go;
    int ran = 0;
    std::thread worker = Worker(runtime().mainThread(), go.get_future().share(), ran);
    std::thread release([&go] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        go.set_value();
    });
    Frames(1);
    EXPECT_EQ(ran, 1) << "the worker's result arrives on the frame after it was started";
    worker.join();
    release.join();
}

TEST_F(MainThreadQueueTest, OnTheRealClockNothingWaits) {
    runtime().SetWaitsForWorkers(false);
    std::promise<void> go;
    int ran = 0;
    std::thread worker = Worker(runtime().mainThread(), go.get_future().share(), ran);
    // The worker is blocked on `go` until after this frame.
    Frames(1);
    EXPECT_EQ(ran, 0);
    go.set_value();
    worker.join();
    Frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(MainThreadQueueTest, ATokenDroppedWithoutAPostReleasesTheWait) {
    auto expected = runtime().mainThread().Expect();
    EXPECT_FALSE(runtime().mainThread().WaitForExpected(std::chrono::milliseconds(1)));
    std::thread([token = std::move(expected)]() mutable { token.reset(); }).join();
    EXPECT_TRUE(runtime().mainThread().WaitForExpected(std::chrono::milliseconds(1)));
    Frames(1);
}

}  // namespace
