#include "engine/host/window_display.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/global_hotkeys_x11.h"
#include "engine/host/headless_display.h"
#include "engine/host/hotkey_input.h"
#include "engine/host/input.h"
#include "engine/host/quick_clicks.h"
#include "engine/host/window_system.h"
#include "engine/render/offscreen.h"
#include "engine/render/png_decode.h"
#include "engine/render/redraw_tracker.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_image.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Every key is passed on as its key code; the phone's back key reads as Escape.
Key KeyOf(SDL_Keycode code) {
    return code == SDLK_AC_BACK ? Key::Escape : static_cast<Key>(code);
}

class WindowDisplay final : public Display {
  public:
    WindowDisplay(SDL_Window* window, SDL_Renderer* renderer)
        : window_(window), sdlRenderer_(renderer), renderer_(std::make_unique<Renderer>(renderer)) {
        renderer_->SetReleaseSpritePixels(true);
    }

    ~WindowDisplay() override {
        if (wakerRuntime_) wakerRuntime_->mainThread().SetWaker(nullptr);
        renderer_.reset();
        if (canvas_) SDL_DestroyTexture(canvas_);
        SDL_DestroyRenderer(sdlRenderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Raise() override {
        SDL_ShowWindow(window_);
        SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }

    bool PumpEvents(Runtime& runtime) override {
        InputState& input = InputState::Of(runtime);
        InstallGlobalHotkeys(runtime);
        InstallMainThreadWaker(runtime);
        ApplyFullScreen(runtime);
        SyncScreenSize(runtime);
        SDL_Event e;
        bool keepRunning = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    keepRunning = false;
                    break;
                case SDL_WINDOWEVENT:
                    OnWindowEvent(runtime, e.window);
                    break;
                // The pixels of render targets (the canvas, the still layer) are gone; after a
                // device reset every texture is.
                case SDL_RENDER_TARGETS_RESET:
                    renderer_->ForgetStillLayer();
                    canvasFresh_ = true;
                    redraw_.ForceRedraw();
                    break;
                case SDL_RENDER_DEVICE_RESET:
                    renderer_->ForgetTextures();
                    ForgetCanvas();
                    redraw_.ForceRedraw();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (TakeQuickClick(runtime, e.button)) break;
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        input.QueuePointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down
                                                                          : PointerEvent::Type::Up,
                                            ToPixels(e.button.x, e.button.y),
                                            {}});
                    }
                    break;
                case SDL_MOUSEMOTION:
                    input.QueuePointer({PointerEvent::Type::Move, ToPixels(e.motion.x, e.motion.y), {}});
                    break;
                case SDL_MOUSEWHEEL: {
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    input.QueuePointer({PointerEvent::Type::Wheel,
                                        ToPixels(x, y),
                                        {e.wheel.preciseX * flip, e.wheel.preciseY * flip}});
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (e.key.repeat == 0) {
                        input.QueueKey(KeyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                        if (e.type == SDL_KEYDOWN) QueueChord(runtime, e.key.keysym);
                    }
                    break;
                case SDL_TEXTINPUT:
                    input.QueueText(e.text.text);
                    break;
                // Files dropped together arrive one event each between a begin and a complete.
                case SDL_DROPBEGIN:
                    dropping_.clear();
                    break;
                case SDL_DROPFILE:
                    if (e.drop.file) {
                        dropping_.emplace_back(e.drop.file);
                        SDL_free(e.drop.file);
                    }
                    break;
                case SDL_DROPCOMPLETE:
                    input.QueueDrop(std::move(dropping_));
                    dropping_.clear();
                    break;
                default:
                    break;
            }
        }
        return keepRunning;
    }

    bool WaitForInput(Runtime& runtime, double seconds) override {
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(std::max(seconds, 0.0)));
        for (;;) {
            // Waits without taking the event: PumpEvents handles it, here or in the frame.
            int got = 0;
            if (seconds < 0) {
                got = SDL_WaitEvent(nullptr);
            } else {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
                if (left <= 0) return HasEventToAnswer();
                got = SDL_WaitEventTimeout(nullptr, static_cast<int>(left));
            }
            if (got == 0) return false;  // the time is up
            if (HasEventToAnswer()) return true;
            // Only motion and the like: queue it for the frame and wait on.
            if (!PumpEvents(runtime)) return true;
        }
    }

    bool WaitForEvent(double seconds) override {
        if (seconds < 0) return SDL_WaitEvent(nullptr) != 0;
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
        return SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<long long>(ms.count(), INT32_MAX))) !=
               0;
    }

    const DrawList* Present(Runtime& runtime) override {
        SyncScreenSize(runtime);
        // Built into the list kept from the frame before, so a frame that finds nothing
        // changed reuses its storage rather than growing a new one command by command.
        UiSystem::Of(runtime).BuildDrawList(scratch_);
        // Nothing moved or changed: the window still shows this frame.
        if (!redraw_.NeedsDraw(scratch_)) return nullptr;
        if (DrawsStraightIntoWindow(runtime.screen())) {
            // The window's buffer is not kept between frames, so every frame is drawn whole;
            // the renderer's still layer keeps that to the changing commands over a fill and
            // the copied parts of the layer. A canvas kept for the changed region would cost a
            // copy of the whole window each frame on top.
            ForgetCanvas();
            SDL_RenderSetScale(sdlRenderer_, 1, 1);
            renderer_->Draw(redraw_.shown());
        } else if (SDL_Texture* canvas = Canvas(runtime.screen())) {
            // The frame is kept in a texture at the screen's size, so only what changed is drawn
            // again; the window gets the whole of it each frame, scaled to its pixels (its own
            // buffers are not kept between frames).
            SDL_SetRenderTarget(sdlRenderer_, canvas);
            renderer_->Draw(redraw_.shown(), canvasFresh_ ? nullptr : redraw_.changedRegion());
            canvasFresh_ = false;
            SDL_SetRenderTarget(sdlRenderer_, nullptr);
            SDL_RenderCopy(sdlRenderer_, canvas, nullptr, nullptr);
        } else {
            ScaleToWindow(runtime);
            renderer_->Draw(redraw_.shown());
        }
        SDL_RenderPresent(sdlRenderer_);
        return &redraw_.shown();
    }

    void Screenshot(Runtime& runtime, const std::filesystem::path& png) override {
        // Drawn in software at the screen size, so the file is exactly what the frame holds.
        DrawList list;
        // This list bypasses redraw_, so taking a screenshot doesn't affect whether the window is
        // drawn next time.
        UiSystem::Of(runtime).BuildDrawList(list);
        if (!shot_) shot_ = std::make_unique<OffscreenTarget>(list.width, list.height);
        shot_->Draw(list);
        shot_->SavePng(png);
    }

    bool windowed() const override { return true; }

  private:
    void InstallGlobalHotkeys(Runtime& runtime) {
        if (hotkeysInstalled_) return;
        hotkeysInstalled_ = true;
        HotkeyInput& keys = HotkeyInput::Of(runtime);
        std::string whyNot;
        std::unique_ptr<GlobalHotkeys> global;
        if (!IsWaylandWindow(window_)) {
            global = OpenX11GlobalHotkeys(window_, whyNot);
        } else if (keys.waylandOpener()) {
            global = keys.waylandOpener()(whyNot);
        } else {
            whyNot = "Wayland lets no program grab keys for the whole desktop";
        }
        if (!global) LogInfo("hotkeys work only while the window has focus: " + whyNot);
        keys.SetGlobal(std::move(global), whyNot);
    }

    // Work another thread posts for the main thread ends the loop's wait: an event of our own.
    void InstallMainThreadWaker(Runtime& runtime) {
        if (wakerRuntime_ == &runtime) return;
        if (wakerRuntime_) wakerRuntime_->mainThread().SetWaker(nullptr);
        wakerRuntime_ = &runtime;
        const Uint32 type = SDL_RegisterEvents(1);
        if (type == static_cast<Uint32>(-1)) return;
        runtime.mainThread().SetWaker([type] {
            SDL_Event wake{};
            wake.type = type;
            SDL_PushEvent(&wake);
        });
    }

    // A middle click, or a left click with Shift held, is a quick click: queued on its press,
    // and neither its press nor its release reaches the pointer.
    bool TakeQuickClick(Runtime& runtime, const SDL_MouseButtonEvent& button) {
        const bool down = button.type == SDL_MOUSEBUTTONDOWN;
        const bool quick = button.button == SDL_BUTTON_MIDDLE ||
                           (button.button == SDL_BUTTON_LEFT &&
                            (down ? (SDL_GetModState() & KMOD_SHIFT) != 0 : quickLeftDown_));
        if (!quick) return false;
        if (button.button == SDL_BUTTON_LEFT) quickLeftDown_ = down;
        if (down) QuickClicks::Of(runtime).Queue(ToPixels(button.x, button.y));
        return true;
    }

    static void QueueChord(Runtime& runtime, const SDL_Keysym& key) {
        if (auto chord = HotkeyChord::FromSdl(key.sym, key.mod))
            HotkeyInput::Of(runtime).Queue(std::move(*chord));
    }

    // Whether frames go straight into the window rather than through the canvas: on a GPU
    // renderer (where the canvas's copy to the window costs as much as what changed) whose
    // output is the screen's size (a capped screen is drawn into the canvas and scaled up).
    bool DrawsStraightIntoWindow(const ScreenState& screen) const {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(sdlRenderer_, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0)
            return false;
        int w = 0, h = 0;
        return SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) == 0 && w == screen.width &&
               h == screen.height;
    }

    void ForgetCanvas() {
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = nullptr;
        canvasWidth_ = canvasHeight_ = 0;
    }

    // The texture frames are drawn into, at the screen's size (the window's pixels, or fewer
    // where the screen is capped); null where the renderer has no render targets (every frame
    // is then drawn whole).
    SDL_Texture* Canvas(const ScreenState& screen) {
        const int w = screen.width, h = screen.height;
        if (w <= 0 || h <= 0) return nullptr;
        if (canvas_ && canvasWidth_ == w && canvasHeight_ == h) return canvas_;
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ =
            SDL_RenderTargetSupported(sdlRenderer_)
                ? SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                : nullptr;
        if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        canvasWidth_ = w;
        canvasHeight_ = h;
        canvasFresh_ = true;
        return canvas_;
    }

    // Whether the queue holds an event a user waits on: a close, a button, a key, the wheel,
    // a change to the window (shown, resized, focus), a drop, or a wake-up another part posted
    // (a global hotkey pressed while another window has focus).
    static bool HasEventToAnswer() {
        SDL_PumpEvents();
        static constexpr std::pair<Uint32, Uint32> kRanges[] = {{SDL_QUIT, SDL_QUIT},
                                                                {SDL_WINDOWEVENT, SDL_WINDOWEVENT},
                                                                {SDL_KEYDOWN, SDL_KEYUP},
                                                                {SDL_MOUSEBUTTONDOWN, SDL_MOUSEWHEEL},
                                                                {SDL_DROPFILE, SDL_DROPCOMPLETE},
                                                                {SDL_USEREVENT, SDL_LASTEVENT}};
        for (const auto& [first, last] : kRanges) {
            if (SDL_HasEvents(first, last)) return true;
        }
        return false;
    }

    // Window points to screen pixels: through the drawable's pixels (HiDPI) and the scale
    // between the drawable and a capped screen.
    Vector2 ToPixels(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const ScreenState screen = runtime_ ? runtime_->screen() : ScreenState{};
        const float sx = ww > 0 ? static_cast<float>(screen.width) / static_cast<float>(ww) : 1;
        const float sy = wh > 0 ? static_cast<float>(screen.height) / static_cast<float>(wh) : 1;
        return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
    }

    // The runtime's screen is the window's drawable size in pixels, brought down to the
    // width the app capped its resolution at (the picture is then scaled up to the window).
    void SyncScreenSize(Runtime& runtime) {
        runtime_ = &runtime;
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
        ScreenState& screen = runtime.screen();
        const ScreenSize wanted = CappedScreenSize(screen, w, h);
        if (screen.width == wanted.width && screen.height == wanted.height) return;
        FitScreen(screen, wanted.width, wanted.height);
        redraw_.ForceRedraw();
    }

    void ScaleToWindow(Runtime& runtime) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
        const ScreenState& screen = runtime.screen();
        SDL_RenderSetScale(sdlRenderer_, static_cast<float>(w) / static_cast<float>(screen.width),
                           static_cast<float>(h) / static_cast<float>(screen.height));
    }

    void ApplyFullScreen(Runtime& runtime) {
        const bool wanted = runtime.screen().windowFullScreen;
        if (wanted == windowFullScreen_) return;
        windowFullScreen_ = wanted;
        SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        redraw_.ForceRedraw();
    }

    // Hidden or minimised is the app gone to the background; shown or restored is its
    // return. Keyboard focus moving between visible windows is neither.
    void SetForeground(Runtime& runtime, bool foreground) {
        if (runtime.screen().hasFocus == foreground) return;
        runtime.screen().hasFocus = foreground;
        runtime.SendFocus(foreground);
    }

    void OnWindowEvent(Runtime& runtime, const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                SyncScreenSize(runtime);
                redraw_.ForceRedraw();
                break;
            case SDL_WINDOWEVENT_EXPOSED:
                redraw_.ForceRedraw();
                break;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED:
                SetForeground(runtime, false);
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                redraw_.ForceRedraw();
                SetForeground(runtime, true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                HotkeyInput::Of(runtime).SetWindowHasKeyboard(e.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            default:
                break;
        }
    }

    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    std::vector<std::string> dropping_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<OffscreenTarget> shot_;
    RedrawTracker redraw_;
    DrawList scratch_;  // the frame's draw list while it is compared with the one shown
    bool hotkeysInstalled_ = false;
    bool quickLeftDown_ = false;  // the left button went down as a quick click
    SDL_Texture* canvas_ = nullptr;
    int canvasWidth_ = 0, canvasHeight_ = 0;
    bool canvasFresh_ = true;
    Runtime* runtime_ = nullptr;
    Runtime* wakerRuntime_ = nullptr;
    bool windowFullScreen_ = false;
};

// The app's icon on the window, from a PNG; a window without one still works.
void SetIcon(SDL_Window* window, const std::filesystem::path& png) {
    if (png.empty()) return;
    SDL_Surface* icon = DecodePngArgb(png);
    if (!icon) icon = sdl_image::Load(png.c_str());
    if (!icon) {
        LogWarning("window icon '" + png.string() + "' not loaded: " + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

std::unique_ptr<Display> OpenWindowDisplay(const DisplayOptions& options, std::string& error) {
    // The X11 class of the window (SDL reads it from the environment when video starts): the
    // desktop entry's StartupWMClass matches it, so docks group the window under the entry.
    if (!options.wmClass.empty()) SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.wmClass.c_str(), 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video device (") + SDL_GetError() + ")";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        error = std::string("no video device (SDL video driver '") + driver + "')";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(options.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw into the window (") + SDL_GetError() + ")";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // After the renderer: making a GL renderer may recreate the X window, and its hints.
    SDL_SetWindowMinimumSize(window, options.minWidth, options.minHeight);
    SetIcon(window, options.icon);
    return std::make_unique<WindowDisplay>(window, renderer);
}

// Failing to open a window is not fatal: the reason is logged as a warning and the run goes on
// headless. With options.headless set, no window is tried and nothing is logged here.
std::unique_ptr<Display> CreateDisplay(const DisplayOptions& options) {
    if (!options.headless) {
        std::string error;
        if (auto window = OpenWindowDisplay(options, error)) return window;
        LogWarning(error + "; running headless");
    }
    return CreateHeadlessDisplay(options.drawHeadless);
}

}  // namespace engine
