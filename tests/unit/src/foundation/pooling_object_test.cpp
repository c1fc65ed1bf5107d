/*
 * Tests a pool that keeps deactivated objects by name. A request looks up the template's name,
 * registers it if new, and returns the oldest kept object, activated, or null when there is none,
 * so the tests make their own objects. An object handed back under an unregistered name is
 * destroyed. AutoDeSpawn hands its object back after a delay.
 */
#include <gtest/gtest.h>

#include "foundation/auto_despawn.h"
#include "foundation/pooling_object.h"
#include "support/runtime_fixture.h"

namespace {

using namespace Torvane::Base::DesignPattern;

class PoolTest : public test_support::RuntimeTest {
  protected:
    // The pool outlives a single test, so it is emptied before and after; the destructor does so
    // while the base fixture still exists.
    PoolTest() { pool->OnRemoveAllPool(); }
    ~PoolTest() override { pool->OnRemoveAllPool(); }
    PoolingObject* pool = PoolingObject::Instance();
    engine::GameObject* templ = engine::GameObject::Create("Spark");
    engine::GameObject* Make() { return engine::GameObject::Create("Spark"); }
};

TEST_F(PoolTest, TheFirstRequestRegistersTheNameAndLaterHandBacksAreKept) {
    EXPECT_EQ(pool->OnGetPool(templ), nullptr);
    auto* spark = Make();
    pool->OnAddPooling(spark);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_EQ(pool->OnGetPool(templ), spark);
    EXPECT_TRUE(spark->activeSelf());
}

TEST_F(PoolTest, AnUnknownNameIsDestroyedAndObjectsComeBackOldestFirst) {
    engine::Ref<engine::GameObject> stray = engine::GameObject::Create("Stray");
    pool->OnAddPooling(stray.get());
    Frame();
    EXPECT_FALSE(stray);

    pool->OnGetPool(templ);
    auto *first = Make(), *second = Make();
    pool->OnAddPooling(first);
    pool->OnAddPooling(second);
    // Destroyed while still queued: the next request passes over it, and the null after that shows
    // the entry is gone.
    engine::Destroy(first);
    Frame();
    EXPECT_EQ(pool->OnGetPool(templ), second) << "a destroyed pooled object is skipped";
    EXPECT_EQ(pool->OnGetPool(templ), nullptr);
}

TEST_F(PoolTest, AutoDeSpawnHandsBackAfterItsDelayUnlessKeptOrDisabled) {
    struct Case {
        const char* name;
        float probability;
        bool disableEarly;
        bool handedBack;
    };
    const Case cases[] = {
        {"initial -1 hands back", -1, false, true},
        {"0.5 keeps the object", 0.5f, false, false},
        {"disabled before the delay", -1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pool->OnRemoveAllPool();
        pool->OnGetPool(templ);
        auto* spark = Make();
        // Kept inactive while the component is set up, so activation sees the delay and
        // probability already set. The hand-back is due 0.5 s later; disabling comes at 0.25 and
        // the check at 0.75.
        spark->SetActive(false);
        auto* despawn = spark->AddComponent<AutoDeSpawn>();
        despawn->timeDelay = 0.5f;
        despawn->probalityNoDespawn = c.probability;
        spark->SetActive(true);
        Advance(0.25);
        if (c.disableEarly) {
            spark->SetActive(false);
            spark->transform();  // stays inactive; the pending hand-back must not happen
        }
        Advance(0.5);
        EXPECT_EQ(pool->CountFor("Spark"), c.handedBack ? 1u : 0u);
    }
}

}  // namespace
