// The renderer keeps the still part of a frame in a layer and draws over it only what changes.
// Whatever happens to the frames, each must give the very pixels of the same list drawn from
// nothing: a change under the layer or within it, a changing command growing over one the
// layer holds, another output size, the layer's pixels lost. The frames are drawn into render
// targets, as a window's renderer draws, whose pixels are read back.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "support/runtime_fixture.h"

using namespace engine;

namespace {

class StillLayer : public test_support::RuntimeTest {
  protected:
    StillLayer() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        std::vector<std::uint8_t> rgba(8 * 8 * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = 250, rgba[i + 1] = static_cast<std::uint8_t>(i % 200), rgba[i + 2] = 30;
            rgba[i + 3] = static_cast<std::uint8_t>(120 + i % 130);
        }
        icon_ = Sprite::FromRgba(8, 8, rgba.data(), "icon");
    }
    ~StillLayer() override {
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }

    // The list drawn by `renderer` into a target of the list's size, read back.
    std::vector<std::uint32_t> DrawnBy(Renderer& renderer, const DrawList& list) {
        SDL_Texture* target = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                                list.width, list.height);
        EXPECT_NE(target, nullptr) << SDL_GetError();
        SDL_SetRenderTarget(sdl_, target);
        renderer.Draw(list);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(list.width * list.height));
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), list.width * 4);
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_DestroyTexture(target);
        return pixels;
    }

    // The frame: a background, a glow, a pulsing icon, a caption over the icon, and a label
    // and a counter away from it.
    struct Frame {
        float icon = 20;
        Color glow{1, 1, 0.5f, 0.3f};
        Color counter{0.2f, 1, 0.2f, 0.8f};
        int width = 100, height = 80;
    };
    DrawList ListOf(const Frame& f) const {
        auto fill = [](Rect dst, Color color) {
            DrawCommand c;
            c.dst = dst;
            c.color = color;
            return c;
        };
        DrawCommand icon;
        icon.kind = DrawCommand::Kind::Sprite;
        icon.sprite = icon_;
        icon.src = {0, 0, 8, 8};
        icon.dst = {50 - f.icon / 2, 30 - f.icon / 2, f.icon, f.icon};
        icon.color = {1, 1, 1, 0.9f};
        DrawList list;
        list.width = f.width;
        list.height = f.height;
        list.clear = {0, 0, 0, 1};
        list.commands = {fill({0, 0, 200, 200}, {0.3f, 0.2f, 0.4f, 1}),
                         fill({20, 10, 60, 40}, f.glow),
                         icon,
                         fill({40, 20, 20, 6}, {0, 0, 0, 0.5f}),
                         fill({10, 62, 30, 10}, {1, 1, 1, 0.7f}),
                         fill({70, 62, 20, 10}, f.counter)};
        return list;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::shared_ptr<Sprite> icon_;
};

TEST_F(StillLayer, EveryFrameGivesThePixelsOfAWholeRedraw) {
    Renderer kept(sdl_);
    Frame f;
    struct Step {
        const char* name;
        std::function<void()> change;
        int stillCommands;  // what the layer holds after the frame; -1 where it does not matter
    } steps[] = {
        {"first frame", [&] {}, 0},
        {"the icon grows", [&] { f.icon = 24; }, 0},
        {"and again: the layer is made", [&] { f.icon = 28; }, 4},  // under, label, counter
        {"drawn over the layer", [&] { f.icon = 32; }, 4},
        {"the glow under the layer recoloured",
         [&] {
             f.glow = {0.5f, 1, 1, 0.4f};
         },
         -1},
        {"the icon again", [&] { f.icon = 36; }, -1},
        {"and again: the layer is made anew", [&] { f.icon = 40; }, 4},
        {"a counter the layer holds changes",
         [&] {
             f.counter = {1, 0.2f, 0.2f, 0.8f}, f.icon = 44;
         },
         3},
        {"over the new layer", [&] { f.icon = 42; }, 3},
        {"the icon grows over the label the layer holds", [&] { f.icon = 70; }, 2},
        {"and shrinks away from it", [&] { f.icon = 40; }, 2},
        {"another output size", [&] { f.width = 120, f.height = 90, f.icon = 44; }, -1},
        {"at it, the icon", [&] { f.icon = 38; }, -1},
        {"and again", [&] { f.icon = 34; }, -1},
        {"the layer's pixels lost",
         [&] {
             kept.ForgetStillLayer();
             f.icon = 30;
         },
         -1},
        {"after the loss", [&] { f.icon = 26; }, -1},
    };
    for (const Step& step : steps) {
        step.change();
        const DrawList list = ListOf(f);
        const std::vector<std::uint32_t> drawn = DrawnBy(kept, list);
        Renderer fresh(sdl_);
        const std::vector<std::uint32_t> whole = DrawnBy(fresh, list);
        int differing = 0, firstX = -1, firstY = -1;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i] == whole[i]) continue;
            if (differing++ == 0)
                firstX = static_cast<int>(i) % list.width, firstY = static_cast<int>(i) / list.width;
        }
        EXPECT_EQ(differing, 0) << step.name << ": first at " << firstX << "," << firstY;
        if (step.stillCommands >= 0) {
            EXPECT_EQ(kept.stillLayerCommands(), static_cast<std::size_t>(step.stillCommands)) << step.name;
        }
    }
    EXPECT_GT(kept.stillLayerCommands(), 0u) << "the layer is made again after its pixels were lost";
}

}  // namespace
