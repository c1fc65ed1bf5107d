/*
 * Tests three kinds of single instance: one constructed on first access, one looked up among live
 * scene objects, and one that survives scene loads and removes later rivals. The latter two are
 * engine components, so their tests create or load game objects and step frames to let destruction
 * finish.
 */
#include <gtest/gtest.h>

#include "foundation/singleton.h"
#include "support/runtime_fixture.h"

namespace {

using namespace Torvane::Base::DesignPattern;

struct Counter : Singleton<Counter> {
    static inline int constructed = 0;
    Counter() { ++constructed; }
};

class SceneThing : public SingletonScenelet<SceneThing> {
    REFLECT_DERIVED(SceneThing, engine::Behaviour)
};

class Keeper : public PersistentSingleton<Keeper> {
    REFLECT_DERIVED(Keeper, engine::Behaviour)
};

using SingletonTest = test_support::RuntimeTest;

TEST_F(SingletonTest, PlainSingletonIsCreatedOnFirstAccessOnce) {
    const int before = Counter::constructed;
    Counter* first = Counter::Instance();
    EXPECT_EQ(Counter::Instance(), first);
    // At most one, not exactly one: the instance lives for the process and may already exist, in
    // which case the difference is 0.
    EXPECT_LE(Counter::constructed - before, 1);
}

TEST_F(SingletonTest, SceneSingletonIsFoundAgainAfterItsObjectIsDestroyed) {
    EXPECT_EQ(SceneThing::Instance(), nullptr);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(warnings_[0], "SceneThing == null.");

    auto* first = engine::GameObject::Create("first")->AddComponent<SceneThing>();
    EXPECT_EQ(SceneThing::Instance(), first);
    engine::Destroy(first->gameObject());
    Frame();
    auto* second = engine::GameObject::Create("second")->AddComponent<SceneThing>();
    EXPECT_EQ(SceneThing::Instance(), second) << "never the destroyed one";
}

TEST_F(SingletonTest, ASecondPersistentSingletonDestroysItsOwnObject) {
    WriteAsset("Scenes/Boot.json", R"({"type": "Scene", "name": "Boot", "objects": [
        {"name": "Keeper", "components": [{"type": "Keeper"}], "children": [{"name": "Child"}]}]})");
    // The scene file names its component by type, so the type must be registered before the scene
    // is loaded.
    engine::TypeRegistry::Instance().AddComponent<Keeper>();
    runtime().scenes().SetBuildList({{"Boot", "Scenes/Boot"}});
    runtime().scenes().LoadScene(0);
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    runtime().scenes().LoadSceneAsync(0);
    Frame();  // the reload brings a second Keeper, which removes its whole object
    Frame();
    EXPECT_EQ(Keeper::Instance(), first);
    // Had only the second component gone, its object would still be a root and both counts would
    // be 2.
    int keepers = 0, children = 0;
    for (auto* root : runtime().world().roots()) {
        keepers += root->name() == "Keeper";
        children += root->transform()->childCount();
    }
    EXPECT_EQ(keepers, 1);
    EXPECT_EQ(children, 1);
}

}  // namespace
