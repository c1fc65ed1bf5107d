/*
 * Checks the life of objects and components: the order of their hooks, activation through the
 * hierarchy, destruction, lookup, scene loading and parenting. Probes write each hook into a
 * journal owned by the fixture, and the tests compare it with the exact sequence expected. Destroy
 * and LoadSceneAsync only take full effect in a frame, so tests of them look at the state both
 * before and after one.
 */
#include <gtest/gtest.h>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "support/runtime_fixture.h"

namespace {

// Records the hooks it receives, in order, into a shared journal.
class Probe : public engine::Behaviour {
    REFLECT_DERIVED(Probe, engine::Behaviour)
  public:
    // Static, because AddComponent creates the probe and leaves no place to pass a journal in.
    // While it is null, hooks are not recorded.
    static inline std::vector<std::string>* journal = nullptr;
    void Note(const std::string& hook) {
        if (journal) journal->push_back(gameObject()->name() + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class WorldTest : public test_support::RuntimeTest {
  protected:
    WorldTest() { Probe::journal = &journal; }
    // The journal is destroyed before the base fixture is, so the pointer is cleared first; a
    // probe whose hooks ran during that teardown would otherwise write into a dead vector.
    ~WorldTest() override { Probe::journal = nullptr; }
    Probe* MakeProbe(const std::string& name, engine::GameObject* parent = nullptr) {
        auto* object = engine::GameObject::Create(name);
        if (parent) object->transform()->SetParent(parent->transform());
        auto* probe = object->AddComponent<Probe>();
        // Drops the Awake and OnEnable that adding the component caused, along with anything
        // earlier probes had noted, so tests see only what follows.
        journal.clear();
        return probe;
    }
    std::vector<std::string> journal;
};

TEST_F(WorldTest, HooksRunInFrameOrderAndStartComesBeforeTheFirstUpdate) {
    MakeProbe("a");
    Frame();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
}

TEST_F(WorldTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
    auto* parent = MakeProbe("p");
    MakeProbe("c", parent->gameObject());
    parent->gameObject()->SetActive(false);
    // The parent's hook comes before the child's, both here and when they are enabled again.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    journal.clear();
    Frame();
    EXPECT_TRUE(journal.empty()) << "inactive objects get no Start or Update";
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(WorldTest, AwakeWaitsUntilTheObjectIsFirstActive) {
    auto* object = engine::GameObject::Create("late");
    // Switched off before the component is added; on an active object Awake would run as part of
    // AddComponent.
    object->SetActive(false);
    object->AddComponent<Probe>();
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST_F(WorldTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsThenReadAbsent) {
    auto* probe = MakeProbe("doomed");
    engine::Ref<Probe> ref = probe;
    engine::Ref<engine::GameObject> objectRef = probe->gameObject();
    engine::Destroy(probe->gameObject());
    EXPECT_TRUE(ref) << "still there until the frame ends";
    // The reference still holds while the lookup already skips the object, so the two can disagree
    // until the frame ends.
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), nullptr) << "a doomed object is not found any more";
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    // No Start or Update appears, although the probe had not yet had its first frame: an object
    // marked for destruction gets neither.
    EXPECT_EQ(journal, (std::vector<std::string>{"doomed.OnDisable", "doomed.OnDestroy"}));
}

TEST_F(WorldTest, DestroyingAParentDestroysItsChildrenAndDetachesFromSurvivors) {
    auto* keeper = engine::GameObject::Create("keeper");
    auto* parent = engine::GameObject::Create("parent");
    parent->transform()->SetParent(keeper->transform());
    auto* child = engine::GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    engine::Ref<engine::GameObject> childRef = child;
    engine::Destroy(parent);
    Frame();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(keeper->transform()->childCount(), 0);
}

TEST_F(WorldTest, FindObjectOfTypeSkipsInactiveObjects) {
    auto* hidden = MakeProbe("hidden");
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), nullptr);
    auto* shown = MakeProbe("shown");
    // The hidden probe was made first and still exists, but it does not stand in the way of the
    // active one.
    EXPECT_EQ(engine::FindObjectOfType<Probe>(), shown);
}

TEST_F(WorldTest, SceneLoadReplacesEverythingButThePersistentSet) {
    WriteAsset("Scenes/A.json", R"({"type": "Scene", "name": "A", "objects": [{"name": "fromA"}]})");
    WriteAsset("Scenes/B.json", R"({"type": "Scene", "name": "B", "objects": [{"name": "fromB"}]})");
    runtime().scenes().SetBuildList({{"A", "Scenes/A"}, {"B", "Scenes/B"}});
    // Index 0 is the first entry of the build list, scene A.
    runtime().scenes().LoadScene(0);
    auto* keeper = engine::GameObject::Create("keeper");
    engine::DontDestroyOnLoad(keeper);
    auto op = runtime().scenes().LoadSceneAsync("B");
    EXPECT_FALSE(op->isDone);
    Frame();
    EXPECT_TRUE(op->isDone);
    std::vector<std::string> names;
    for (auto* root : runtime().world().roots()) names.push_back(root->name());
    // fromA is gone, while the kept object stays and comes before the new scene's root.
    EXPECT_EQ(names, (std::vector<std::string>{"keeper", "fromB"}));
}

TEST_F(WorldTest, LoadingASceneTheBuildDoesNotHaveFailsClearly) {
    runtime().scenes().SetBuildList({});
    auto byName = runtime().scenes().LoadSceneAsync("9.Nowhere");
    // With an empty build list both lookups must fail. The failure is told through the operation,
    // which still ends as done so that nobody waits on it forever, and by one logged error for
    // each.
    auto byIndex = runtime().scenes().LoadSceneAsync(5);
    Frame();
    EXPECT_TRUE(byName->isDone);
    EXPECT_TRUE(byIndex->isDone);
    EXPECT_NE(byName->error.find("9.Nowhere"), std::string::npos);
    EXPECT_NE(byIndex->error.find("index 5"), std::string::npos);
    EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(WorldTest, SetParentRefusesCycles) {
    auto* a = engine::GameObject::Create("a");
    auto* b = engine::GameObject::Create("b");
    b->transform()->SetParent(a->transform());
    // This would make `a` its own ancestor. The call changes nothing: `a` stays a root, and the
    // path of `b`, which is built through its parents, still ends.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->path(), "/a/b");
}

}  // namespace
