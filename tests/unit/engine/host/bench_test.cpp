// What `--bench` stands on: its flag, and a headless display that draws frames the way a
// window does (changed frames only) so the first drawn frame can be timed without one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/host/flags.h"
#include "engine/host/headless_display.h"
#include "engine/render/draw_list.h"
#include "engine/ui/image.h"
#include "support/ui_fixture.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

struct BenchFlagCase {
    const char* name;
    std::vector<std::string> args;
    int frames;           // when accepted
    const char* refusal;  // part of the error, or null when accepted
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BenchFlagCase; otherwise failures print the struct's raw bytes.
void PrintTo(const BenchFlagCase& c, std::ostream* out) {
    *out << c.name;
}

// The instantiated cases are listed as Args/BenchFlag, which keeps them apart from the plain test
// named BenchFlag below.
class BenchFlag : public ::testing::TestWithParam<BenchFlagCase> {};

TEST_P(BenchFlag, TakesAWholeFrameCountAndRunsAlone) {
    const BenchFlagCase& c = GetParam();
    if (c.refusal) {
        try {
            ParseFlags(c.args);
            // FAIL returns from the test, so arguments that are wrongly accepted cannot pass
            // unnoticed.
            FAIL() << "expected FlagError";
        } catch (const FlagError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.refusal));
        }
        return;
    }
    const HostOptions o = ParseFlags(c.args);
    ASSERT_TRUE(o.bench.has_value());
    EXPECT_EQ(*o.bench, c.frames);
    // The other flags choose the display: --bench alone asks for no headless run.
    EXPECT_FALSE(o.headless);
}

// A count of 0 is accepted, while 1000001 is too many. The two conflict cases put --bench after
// and before the other flag, so the refusal must not depend on order. Refused cases leave `frames`
// at 0, which is not read. Names use only letters, digits and underscores, as GoogleTest requires
// of them.
INSTANTIATE_TEST_SUITE_P(
    Args, BenchFlag,
    ::testing::Values(
        BenchFlagCase{"start_up_only", {"--bench", "0"}, 0, nullptr},
        BenchFlagCase{"idle_frames", {"--bench", "600", "--seed", "3"}, 600, nullptr},
        BenchFlagCase{"no_count", {"--bench"}, 0, "--bench needs a value"},
        BenchFlagCase{"negative", {"--bench", "-1"}, 0, "whole number of frames"},
        BenchFlagCase{"fraction", {"--bench", "2.5"}, 0, "whole number of frames"},
        BenchFlagCase{"too_many", {"--bench", "1000001"}, 0, "whole number of frames"},
        BenchFlagCase{"not_a_number", {"--bench", "lots"}, 0, "'lots' is not a number"},
        BenchFlagCase{"with_a_script", {"--script", "s.txt", "--bench", "5"}, 0, "--script or --tour"},
        BenchFlagCase{"with_the_tour", {"--bench", "5", "--tour", "out"}, 0, "--script or --tour"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BenchFlag, HeadlessStaysAvailable) {
    const HostOptions o = ParseFlags({"--bench", "10", "--headless"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.bench, 10);
}

class DrawingHeadlessDisplay : public UiFixture {};

TEST_F(DrawingHeadlessDisplay, DrawsChangedFramesOnlyLikeAWindow) {
    GameObject* panel = Ui("Panel", nullptr, {0, 0}, {200, 200});
    Image* image = panel->AddComponent<Image>();
    image->color = {0, 0.5f, 1, 1};
    // True asks for a display that draws; the default, tested below, does not.
    auto display = CreateHeadlessDisplay(true);

    // The first frame counts as changed, as nothing has been drawn before it.
    const DrawList* first = display->Present(runtime_);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->commands.empty());
    EXPECT_EQ(display->Present(runtime_), nullptr) << "nothing changed, nothing to draw";

    image->color = {1, 0, 0, 1};
    const DrawList* changed = display->Present(runtime_);
    ASSERT_NE(changed, nullptr);
    // The panel's image is the only thing drawn, so the last command is its own. Red was 0 in the
    // first list, so 1 shows that the new colour was picked up.
    EXPECT_EQ(changed->commands.back().color.r, 1);
}

TEST_F(DrawingHeadlessDisplay, AnOrdinaryHeadlessDisplayDrawsNothing) {
    // There is something to draw here, so a null result comes from the display and not from an
    // empty screen.
    Ui("Panel", nullptr, {0, 0}, {200, 200})->AddComponent<Image>();
    auto display = CreateHeadlessDisplay();
    EXPECT_EQ(display->Present(runtime_), nullptr);
}

}  // namespace
