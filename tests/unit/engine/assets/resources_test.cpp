#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "support/runtime_fixture.h"

namespace {

class Linker : public engine::Behaviour {
    REFLECT_DERIVED(Linker, engine::Behaviour, label, other, self, sibling)
  public:
    std::string label;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Linker> self;
    engine::Ref<Linker> sibling;
    int awakeCount = 0;
    std::string labelAtAwake;
    void Awake() override {
        ++awakeCount;
        labelAtAwake = label;
    }
};

class ResourcesTest : public test_support::RuntimeTest {
  protected:
    ResourcesTest() {
        engine::TypeRegistry::Instance().AddComponent<Linker>();
        WriteAsset("View/Card.json", R"({
            "name": "Card",
            "components": [{"type": "Linker", "label": "root", "other": {"ref": "Body/Title"}, "self": {"ref": ""},
                            "sibling": {"ref": "Body"}}],
            "children": [{"name": "Body", "components": [{"type": "Linker", "label": "body"}],
                          "children": [{"name": "Title", "active": false}]}]
        })");
    }
};

TEST_F(ResourcesTest, PathsAcceptEitherSeparatorAndRefuseEscapes) {
    EXPECT_EQ(engine::NormalizeResourcePath("View\\StartView"), "View/StartView");
    EXPECT_EQ(engine::NormalizeResourcePath("View//./Card"), "View/Card");
    using namespace std::string_literals;
    for (const std::string& refused : {"/etc/passwd"s, "\\\\server\\x"s, "C:/x"s, "../secret"s,
                                       "View/../../x"s, "View/Card.json\0"s, "View/\nCard"s}) {
        EXPECT_THROW(engine::NormalizeResourcePath(refused), engine::ResourcePathError) << refused;
        EXPECT_THROW(engine::CurrentResources().LoadAsset(refused), engine::ResourcePathError) << refused;
    }
}

TEST_F(ResourcesTest, LoadingIsCachedAndMissingAssetsAreAbsent) {
    auto a = engine::Resources::Load<engine::Template>("View/Card");
    auto b = engine::Resources::Load<engine::Template>("View\\Card");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(engine::Resources::Load<engine::Template>("View/Nothing"), nullptr);
}

TEST_F(ResourcesTest, BrokenJsonIsAClearErrorNamingTheFile) {
    struct Case {
        std::string name;
        std::string text;
        std::string mentions;
    };
    std::string deep = "{\"name\": \"x\"";
    for (int i = 0; i < 300; ++i) deep += ", \"children\": [{\"name\": \"x\"";
    for (int i = 0; i < 300; ++i) deep += "}]";
    deep += "}";
    const Case cases[] = {
        {"Broken", "{\n  \"name\": \"x\",\n  oops\n}", "Broken.json:3:"},  // the line of the syntax error
        {"Huge", R"({"name": "x", "components": [{"type": "RectTransform", "sizeDelta": [0, 1e4000]}]})",
         "Huge.json: [json.exception.out_of_range.406] number overflow parsing '1e4000'"},
        // Past the nesting limit that keeps building objects from overflowing the stack.
        {"Deep", deep, "nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        WriteAsset("View/" + c.name + ".json", c.text);
        try {
            engine::CurrentResources().LoadAsset("View/" + c.name);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.name + ".json:"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST_F(ResourcesTest, InstantiateResolvesReferencesBeforeAwakeAndAddsCloneSuffix) {
    auto card = engine::Resources::Load<engine::Template>("View/Card");
    engine::GameObject* root = engine::Instantiate(*card);
    EXPECT_EQ(root->name(), "Card(Clone)");
    auto* linker = root->GetComponent<Linker>();
    EXPECT_EQ(linker->awakeCount, 1);
    EXPECT_EQ(linker->labelAtAwake, "root") << "fields are set before hooks run";
    EXPECT_EQ(linker->other->name(), "Title");
    EXPECT_EQ(linker->self.get(), linker);
    EXPECT_EQ(linker->sibling->label, "body");
    EXPECT_FALSE(linker->other->activeSelf());
}

TEST_F(ResourcesTest, CloningALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
    auto card = engine::Resources::Load<engine::Template>("View/Card");
    engine::GameObject* original = engine::Instantiate(*card);
    auto* outside = engine::GameObject::Create("Outside");
    original->GetComponent<Linker>()->other = outside;
    engine::GameObject* copy = engine::Instantiate(original);
    auto* linker = copy->GetComponent<Linker>();
    EXPECT_EQ(copy->name(), "Card(Clone)(Clone)");
    EXPECT_EQ(linker->self.get(), linker) << "a reference into the tree points into the copy";
    EXPECT_EQ(linker->sibling->gameObject()->transform()->parent(), copy->transform());
    EXPECT_EQ(linker->other.get(), outside) << "a reference out of the tree is kept";
}

TEST_F(ResourcesTest, ATemplateWithABadFieldBuildsNothing) {
    WriteAsset("View/Bad.json", R"({"name": "Bad", "children": [{"name": "Child",
        "components": [{"type": "Linker", "other": {"ref": "Nope"}}]}]})");
    auto bad = engine::Resources::Load<engine::Template>("View/Bad");
    const auto before = runtime().world().objectCount();
    try {
        engine::Instantiate(*bad);
        FAIL() << "no error";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("/Bad/Child"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Nope"), std::string::npos) << e.what();
    }
    EXPECT_EQ(runtime().world().objectCount(), before);
}

// Node members of the wrong type, refused prefab paths and prefabs placed inside themselves
// are errors naming the template and the node; nothing is built.
TEST_F(ResourcesTest, BadNodesAreClearErrorsAndBuildNothing) {
    WriteAsset("View/LoopB.json", R"({"name": "B", "children": [{"prefab": "View/LoopA"}]})");
    struct Case {
        const char* name;
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"NumberName", R"({"children": [{"name": 5}]})",
         "NumberName.json/GameObject: \"name\": expected a string"},
        {"WordActive", R"({"name": "W", "active": "yes"})",
         "WordActive.json/W: \"active\": expected a boolean"},
        {"HugeLayer", R"({"name": "H", "layer": 1e10})", "HugeLayer.json/H: \"layer\": expected an integer"},
        {"NumberType", R"({"name": "T", "components": [{"type": 5}]})",
         "NumberType.json/T: \"type\": expected a string"},
        {"WordActivePrefab", R"({"name": "P", "children": [{"prefab": "View/Card", "active": "no"}]})",
         "WordActivePrefab.json/P/Card: \"active\": expected a boolean"},
        {"AbsolutePrefab", R"({"name": "A", "children": [{"prefab": "/etc/passwd"}]})",
         "AbsolutePrefab.json/A: \"prefab\": resource path '/etc/passwd' is refused"},
        {"ControlPrefab", "{\"name\": \"C\", \"children\": [{\"prefab\": \"View/\\u0001Card\"}]}",
         "ControlPrefab.json/C: \"prefab\": resource path"},
        {"Self", R"({"name": "S", "children": [{"prefab": "View/Self"}]})",
         "Self.json/S/S: the prefab \"View/Self\" is placed inside itself"},
        {"LoopA", R"({"name": "A", "children": [{"prefab": "View/LoopB"}]})",
         "the prefab \"View/LoopB\" is placed inside itself"},
    };
    for (const Case& c : cases) {
        WriteAsset(std::string("View/") + c.name + ".json", c.text);
        auto bad = engine::Resources::Load<engine::Template>(std::string("View/") + c.name);
        ASSERT_NE(bad, nullptr) << c.name;
        const auto before = runtime().world().objectCount();
        try {
            engine::Instantiate(*bad);
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
        EXPECT_EQ(runtime().world().objectCount(), before) << c.name;
    }
}

}  // namespace
