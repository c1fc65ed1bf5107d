#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/core/runtime.h"
#include "engine/host/input.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "support/temp_dir.h"

// A runtime with a 540x960 screen and a root canvas scaled from 1080x1920 (one canvas unit is
// half a pixel), plus helpers to place UI objects and to work the pointer frame by frame.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() : runtime_(Options(assets_)) {
        engine::RegisterUiTypes(engine::TypeRegistry::Instance());
        engine::RegisterSpriteLoader(runtime_.resources());
        SetScreen(540, 960);
        canvas_ = engine::CreateUiObject("Canvas", nullptr);
        canvas_->AddComponent<engine::Canvas>();
        canvas_->AddComponent<engine::CanvasScaler>();
    }

    static engine::Runtime::Options Options(const std::filesystem::path& assets) {
        engine::Runtime::Options o;
        o.assetsRoot = assets;
        o.echoLog = false;
        return o;
    }

    void SetScreen(int width, int height) {
        runtime_.screen().width = width;
        runtime_.screen().height = height;
        runtime_.screen().safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    }

    // A child placed by its centre and size in canvas units, centre-anchored on its parent.
    engine::GameObject* Ui(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                           engine::Vector2 size) {
        engine::GameObject* object = engine::CreateUiObject(name, (parent ? parent : canvas_)->transform());
        auto* rect = engine::RectOf(object);
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return object;
    }

    engine::Rect RectOfObject(engine::GameObject* object) {
        engine::UiSystem::Of(runtime_).UpdateLayout();
        return engine::RectOf(object)->screenRect();
    }

    engine::Vector2 Centre(engine::GameObject* object) {
        const engine::Rect r = RectOfObject(object);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    void Frame() { runtime_.Frame(1.0 / 60); }
    void Pointer(engine::PointerEvent::Type type, engine::Vector2 at) {
        engine::InputState::Of(runtime_).QueuePointer({type, at, {}});
        Frame();
    }
    void Down(engine::Vector2 at) { Pointer(engine::PointerEvent::Type::Down, at); }
    void Move(engine::Vector2 at) { Pointer(engine::PointerEvent::Type::Move, at); }
    void Up(engine::Vector2 at) { Pointer(engine::PointerEvent::Type::Up, at); }
    void Tap(engine::Vector2 at) {
        Down(at);
        Up(at);
    }
    void Tap(engine::GameObject* object) { Tap(Centre(object)); }

    // Builds a template node (JSON text) under the canvas, hooks run.
    engine::GameObject* Build(const std::string& json) {
        engine::ObjectBuilder builder("test template");
        const engine::Json node = engine::Json::parse(json);
        engine::GameObject* root = builder.Build({&node}, canvas_->transform())[0];
        runtime_.world().Activate(root);
        return root;
    }

    test_support::TempDir assets_{"honkaroo-ui"};  // declared first: it outlives the runtime
    engine::Runtime runtime_;
    engine::GameObject* canvas_ = nullptr;
};
