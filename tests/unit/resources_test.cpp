/*
 * Checks how asset paths are normalised, how templates are loaded and cached, and how object trees
 * are built from them or copied from live objects. The fixture registers Linker and writes one
 * template, View/Card, whose references point to objects inside its own tree. Tests load it,
 * instantiate it and follow the Linker fields to see which objects they ended up at. Failures are
 * checked through the error type and its message.
 */
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "runtime_fixture.h"

namespace {

class Linker : public engine::Behaviour {
    // awakeCount and labelAtAwake are left out of the reflected list, so templates do not set them
    // and they show what Awake itself saw.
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
        // Must come before a template naming "Linker" is instantiated. It runs again for each test
        // on the shared registry, so registering the same type twice has to be accepted.
        engine::TypeRegistry::Instance().AddComponent<Linker>();
        // A reference is a path from the root, and the field's type decides what is stored:
        // "Body/Title" fills other with that object, while "Body" fills sibling with the Linker
        // found on it. Title is inactive, which shows that inactive objects can be referenced too.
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
    // The s suffix keeps the full length of each literal. As a plain C string the one with the
    // embedded zero would end there and become an ordinary path.
    for (const std::string& refused : {"/etc/passwd"s, "\\\\server\\x"s, "C:/x"s, "../secret"s,
                                       "View/../../x"s, "View/Card.json\0"s, "View/\nCard"s}) {
        EXPECT_THROW(engine::NormalizeResourcePath(refused), engine::ResourcePathError) << refused;
        // A refused path throws from the loader as well, unlike a path that is well formed but has
        // no asset, which loads as null.
        EXPECT_THROW(engine::CurrentResources().LoadAsset(refused), engine::ResourcePathError) << refused;
    }
}

TEST_F(ResourcesTest, LoadingIsCachedAndMissingAssetsAreAbsent) {
    auto a = engine::Resources::Load<engine::Template>("View/Card");
    auto b = engine::Resources::Load<engine::Template>("View\\Card");
    ASSERT_NE(a, nullptr);
    // Both spellings normalise to one path and so give the same cached object, not merely an equal
    // one.
    EXPECT_EQ(a, b);
    EXPECT_EQ(engine::Resources::Load<engine::Template>("View/Nothing"), nullptr);
}

TEST_F(ResourcesTest, BrokenJsonIsAClearErrorWithLineAndColumn) {
    WriteAsset("View/Broken.json", "{\n  \"name\": \"x\",\n  oops\n}");
    try {
        engine::CurrentResources().LoadAsset("View/Broken");
        FAIL() << "no error";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.json:3:"), std::string::npos) << e.what();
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
    // The parent check tells the copy's own Body from the original's; both carry the label "body".
    EXPECT_EQ(linker->sibling->gameObject()->transform()->parent(), copy->transform());
    EXPECT_EQ(linker->other.get(), outside) << "a reference out of the tree is kept";
}

TEST_F(ResourcesTest, ATemplateWithABadFieldBuildsNothing) {
    WriteAsset("View/Bad.json", R"({"name": "Bad", "children": [{"name": "Child",
        "components": [{"type": "Linker", "other": {"ref": "Nope"}}]}]})");
    auto bad = engine::Resources::Load<engine::Template>("View/Bad");
    // Counted after the load, so the comparison covers Instantiate alone: a failure deep in the
    // tree must not leave the parent behind.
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

}  // namespace
