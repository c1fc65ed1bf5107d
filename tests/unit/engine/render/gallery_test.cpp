/*
 * Renders the widget gallery scene through a headless display and checks that each screenshot
 * reaches the disk at the requested size; no pixel is compared. Each test builds its own Runtime
 * and loads the scene into it. Input is queued first and handled by the next Frame, so the
 * screenshot taken after that frame shows its effect. The PNG files are left behind for a person
 * to look at.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/host/headless_display.h"
#include "engine/host/input.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "tests/gallery/gallery_scene.h"

using namespace engine;

namespace {

// The gallery's screenshots go beside the program, in the build folder, to be looked at.
std::filesystem::path Output(const std::string& name) {
    return std::filesystem::path(HONKAROO_BINARY).parent_path() / name;
}

// The ASSERT leaves this helper alone, so the calling test carries on after a missing file.
void ExpectPng(const std::filesystem::path& file, int width, int height) {
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr) << file << ": " << IMG_GetError();
    EXPECT_EQ(png->w, width);
    EXPECT_EQ(png->h, height);
    SDL_FreeSurface(png);
}

// The path must name an object whose transform is a RectTransform; an unknown path throws and
// fails the test.
Vector2 CentreOf(GameObject* root, const std::string& path) {
    Transform* t = root->transform()->Find(path);
    if (!t) throw std::runtime_error("the gallery has no " + path);
    const Rect r = dynamic_cast<RectTransform*>(t)->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST(Gallery, RendersEveryWidget) {
    Runtime runtime(gallery::RuntimeOptions());
    GameObject* root = gallery::Load(runtime, 540, 960);
    auto display = CreateHeadlessDisplay();
    InputState& input = InputState::Of(runtime);

    // The play button held down shows its pressed tint beside the disabled one.
    input.QueuePointer({PointerEvent::Type::Down, CentreOf(root, "Play"), {}});
    runtime.Frame(1.0 / 60);
    display->Screenshot(runtime, Output("gallery.png"));
    ExpectPng(Output("gallery.png"), 540, 960);
    EXPECT_EQ(runtime.log().count(LogLevel::Error), 0);
    EXPECT_EQ(runtime.log().count(LogLevel::Warning), 0) << "fonts and sprites all load";
    input.QueuePointer({PointerEvent::Type::Up, CentreOf(root, "Play"), {}});
    runtime.Frame(1.0 / 60);

    // The dropdown's list opens over everything.
    input.QueuePointer({PointerEvent::Type::Down, CentreOf(root, "Timer"), {}});
    // Down and up are queued together, so a single frame handles the whole click.
    input.QueuePointer({PointerEvent::Type::Up, CentreOf(root, "Timer"), {}});
    runtime.Frame(1.0 / 60);
    EXPECT_TRUE(root->transform()->Find("Timer")->gameObject()->GetComponent<Dropdown>()->IsExpanded());
    display->Screenshot(runtime, Output("gallery-open.png"));
    ExpectPng(Output("gallery-open.png"), 540, 960);
}

TEST(Gallery, RendersAtTheReferenceSize) {
    Runtime runtime(gallery::RuntimeOptions());
    gallery::Load(runtime, 1080, 1920);
    CreateHeadlessDisplay()->Screenshot(runtime, Output("gallery-1080.png"));
    ExpectPng(Output("gallery-1080.png"), 1080, 1920);
}

}  // namespace
