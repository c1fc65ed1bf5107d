/*
 * Drives JSON assets through their whole path: text written into the test's asset folder, loaded
 * by resource path, then built into live objects with Instantiate. Loading normalizes the path,
 * caches the result and reports broken JSON, while Instantiate resolves references and refuses bad
 * nodes without leaving objects behind. The fixture registers two reflected types and writes one
 * shared card, so a test may load "View/Card" without preparing it. Messages collect in the
 * fixture's warnings_ and errors_, and the world's object count shows whether a failed build left
 * anything.
 */
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/assets/scene_asset.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "support/runtime_fixture.h"

namespace {

// A component that records what its Awake hook saw. The reflected fields can be set from JSON;
// awakeCount and labelAtAwake are left out of the REFLECT_DERIVED list because the tests use them
// as observations, not authored data.
class Linker : public engine::Behaviour {
    REFLECT_DERIVED(Linker, engine::Behaviour, label, other, self, sibling)
  public:
    std::string label;
    engine::Ref<engine::GameObject> other;
    // A Ref to a component type is authored with an object's path and resolves to the component on
    // that object, so {"ref": ""} here yields this very Linker.
    engine::Ref<Linker> self;
    engine::Ref<Linker> sibling;
    int awakeCount = 0;
    std::string labelAtAwake;
    void Awake() override {
        ++awakeCount;
        // Copied at hook time: if Awake ran before the fields were set, label would look right
        // afterwards but this copy would be empty.
        labelAtAwake = label;
    }
};

// A record without a base class, held by value in a list, so messages about it have to carry an
// index, as in "rows[1].lable".
struct ShelfRow {
    REFLECT(ShelfRow, label, count)
    std::string label;
    int count = 0;
};

// A data asset with a list of records.
class Shelf : public engine::Asset {
    REFLECT_DERIVED(Shelf, engine::Asset, title, rows)
  public:
    std::string title;
    std::vector<ShelfRow> rows;
};

class ResourcesTest : public test_support::RuntimeTest {
  protected:
    ResourcesTest() {
        // Registration comes before any load because the JSON names its types by string, as in
        // "type": "Linker".
        engine::TypeRegistry::Instance().AddComponent<Linker>();
        engine::TypeRegistry::Instance().AddAsset<Shelf>();
        // The tree is Card > Body > Title, with a Linker on Card and on Body but none on Title.
        // Reference paths start at the object holding the component, so the root's "Body/Title"
        // goes down two levels.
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
    // Empty and "." segments drop out: "View", "", ".", "Card" becomes "View/Card".
    EXPECT_EQ(engine::NormalizeResourcePath("View//./Card"), "View/Card");
    using namespace std::string_literals;
    // The s suffix matters for the entry with the embedded NUL: it keeps all 15 characters,
    // whereas a plain C string would end after "View/Card.json". "View/../../x" enters one folder
    // and leaves two, so it ends above the root.
    for (const std::string& refused : {"/etc/passwd"s, "\\\\server\\x"s, "C:/x"s, "../secret"s,
                                       "View/../../x"s, "View/Card.json\0"s, "View/\nCard"s}) {
        EXPECT_THROW(engine::NormalizeResourcePath(refused), engine::ResourcePathError) << refused;
        // The loader has to refuse the same paths itself, by throwing and not by reporting the
        // asset as absent.
        EXPECT_THROW(engine::CurrentResources().LoadAsset(refused), engine::ResourcePathError) << refused;
    }
}

TEST_F(ResourcesTest, LoadingIsCachedAndMissingAssetsAreAbsent) {
    auto a = engine::Resources::Load<engine::Template>("View/Card");
    auto b = engine::Resources::Load<engine::Template>("View\\Card");
    ASSERT_NE(a, nullptr);
    // Equality here is identity: both spellings normalize to one path and so share one cached
    // object.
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
    // Each pass opens an array and an object inside the previous one, and the next loop closes
    // both in reverse order. With 300 child nodes below the root, the text passes the limit of 256
    // and is still valid JSON, so depth is the only thing wrong with it.
    for (int i = 0; i < 300; ++i) deep += ", \"children\": [{\"name\": \"x\"";
    for (int i = 0; i < 300; ++i) deep += "}]";
    deep += "}";
    // The stray word in the first case stands on the third line of its text, hence ":3:". In the
    // second, 1e4000 is beyond the range of a double, so parsing fails before any component field
    // is read.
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
            // ADD_FAILURE records the miss and lets the loop go on, where FAIL would end the test
            // and hide the remaining cases.
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const engine::AssetError& e) {
            // Checked apart from the case's own mention because the nesting message listed for
            // "Deep" does not include the file name.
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
    // Title is authored inactive, so this also shows that a reference can resolve to an inactive
    // object.
    EXPECT_FALSE(linker->other->activeSelf());
}

TEST_F(ResourcesTest, CloningALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
    auto card = engine::Resources::Load<engine::Template>("View/Card");
    engine::GameObject* original = engine::Instantiate(*card);
    auto* outside = engine::GameObject::Create("Outside");
    // Redirected before cloning, so the original holds both kinds of reference: self and sibling
    // point into its tree, other points out of it.
    original->GetComponent<Linker>()->other = outside;
    engine::GameObject* copy = engine::Instantiate(original);
    auto* linker = copy->GetComponent<Linker>();
    // The suffix is appended to the name the source has now, and the source already carries one
    // from its own Instantiate.
    EXPECT_EQ(copy->name(), "Card(Clone)(Clone)");
    EXPECT_EQ(linker->self.get(), linker) << "a reference into the tree points into the copy";
    // Comparing labels would not tell the two Body objects apart, since both say "body"; the
    // parent shows which tree the sibling belongs to.
    EXPECT_EQ(linker->sibling->gameObject()->transform()->parent(), copy->transform());
    EXPECT_EQ(linker->other.get(), outside) << "a reference out of the tree is kept";
}

TEST_F(ResourcesTest, ATemplateWithABadFieldBuildsNothing) {
    // The field holds a bare string where a reference is written as {"ref": ...}. It sits in a
    // child so that the parent, too, must leave no trace when the build fails.
    WriteAsset("View/Bad.json", R"({"name": "Bad", "children": [{"name": "Child",
        "components": [{"type": "Linker", "other": "Nope"}]}]})");
    auto bad = engine::Resources::Load<engine::Template>("View/Bad");
    // Counted after the load and before the build, so the comparison at the end measures
    // Instantiate alone.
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

// A reference to a child that is not there (renamed, moved) costs that field only: the rest of
// the object and its tree are built and read as authored.
TEST_F(ResourcesTest, AReferenceToNothingLeavesThatFieldEmptyAndBuildsTheRest) {
    WriteAsset("View/Stale.json", R"({"name": "Stale", "components": [{"type": "Linker",
        "label": "kept", "other": {"ref": "Gone"}, "sibling": {"ref": "Body"}}],
        "children": [{"name": "Body", "components": [{"type": "Linker", "label": "body"}]}]})");
    // The temporary returned by Load lives until the end of the full expression, so the template
    // outlasts the build.
    engine::GameObject* root = engine::Instantiate(*engine::Resources::Load<engine::Template>("View/Stale"));
    auto* linker = root->GetComponent<Linker>();
    EXPECT_EQ(linker->other.get(), nullptr);
    EXPECT_EQ(linker->label, "kept");
    ASSERT_NE(linker->sibling.get(), nullptr);
    EXPECT_EQ(linker->sibling->label, "body");
    // An empty reference does not keep the component from waking.
    EXPECT_EQ(linker->awakeCount, 1);
}

// Node members of the wrong type, refused prefab paths and prefabs placed inside themselves
// are errors naming the template and the node; nothing is built.
TEST_F(ResourcesTest, BadNodesAreClearErrorsAndBuildNothing) {
    // The second half of the LoopA case, written up front because that case places it by path.
    WriteAsset("View/LoopB.json", R"({"name": "B", "children": [{"prefab": "View/LoopA"}]})");
    struct Case {
        const char* name;
        const char* text;
        const char* mentions;
    };
    // A prefab counts as inside itself once it is met again below its own placement; the template
    // being instantiated is not such a placement. So Self places one S under its root and fails at
    // S/S, and LoopA goes LoopA, LoopB, LoopA, LoopB and names LoopB. A root without a usable name
    // appears as "GameObject" in the message.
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
        // The mistakes in this table do not stop the load; they surface in Instantiate. A null
        // here would be dereferenced below, so it ends the test.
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

// Each authored mistake gives one line naming the file, the object and the key: a member that
// names nothing is a warning when the file is loaded (once, however often it is placed); a value
// of the wrong type and a reference to nothing are the build's error.
TEST_F(ResourcesTest, AuthoringMistakesEachGiveOneLineNamingFileObjectAndKey) {
    // Warning means loading and building both finish and one line lands in warnings_. Error means
    // an AssetError is thrown and its text is the one line.
    enum class Gives { Warning, Error };
    struct Case {
        const char* path;
        const char* text;
        Gives gives;
        // Every entry must occur in the same line, in whatever order, which leaves the wording
        // between them free.
        std::vector<std::string> mentions;
    };
    // Keys are reported with their position: "rows[1].lable" is the second row, counted from zero,
    // and "Card/Body" is the object's path from the root. A reference to a path that leads nowhere
    // is listed as a Warning, since the build goes on with that field empty.
    const Case cases[] = {
        {"View/TypoField",
         R"({"name": "Card", "components": [{"type": "Linker", "lable": "x"}]})",
         Gives::Warning,
         {"TypoField.json: object \"Card\", component Linker", "\"lable\""}},
        {"View/TypoDeep",
         R"({"name": "Card", "children": [{"name": "Body", "components": [{"type": "Linker", "labell": ""}]}]})",
         Gives::Warning,
         {"TypoDeep.json: object \"Card/Body\", component Linker", "\"labell\""}},
        {"View/TypoListener",
         R"({"name": "Card", "components": [{"type": "Button", "onClick": [{"target": {"ref": ""},
             "component": "GameObject", "method": "SetActive", "boolArgumnet": true}]}]})",
         Gives::Warning,
         {"TypoListener.json: object \"Card\", component Button", "\"onClick[0].boolArgumnet\""}},
        {"View/TypoNode",
         R"({"name": "Card", "childs": []})",
         Gives::Warning,
         {"TypoNode.json: object \"Card\"", "\"childs\""}},
        {"View/TypoPrefab",
         R"({"name": "Deck", "children": [{"prefab": "View/Card", "name": "Top", "components": []}]})",
         Gives::Warning,
         {"TypoPrefab.json: object \"Deck/Top\"", "\"components\"", "a prefab node has"}},
        {"Scenes/TypoScene",
         R"({"type": "Scene", "name": "S", "objects": [], "objcts": []})",
         Gives::Warning,
         {"TypoScene.json", "\"objcts\""}},
        {"Scenes/TypoSceneObject",
         R"({"type": "Scene", "objects": [{"name": "Root", "components": [{"type": "Linker", "slef": null}]}]})",
         Gives::Warning,
         {"TypoSceneObject.json: object \"Root\", component Linker", "\"slef\""}},
        {"Data/TypoAsset",
         R"({"type": "Shelf", "titel": "t"})",
         Gives::Warning,
         {"TypoAsset.json: Shelf", "\"titel\""}},
        {"Data/TypoRow",
         R"({"type": "Shelf", "rows": [{"label": "a"}, {"lable": "b"}]})",
         Gives::Warning,
         {"TypoRow.json: Shelf", "\"rows[1].lable\""}},
        {"View/WrongType",
         R"({"name": "Card", "components": [{"type": "Linker", "label": 5}]})",
         Gives::Error,
         {"WrongType.json/Card", "Linker.label", "expected a string"}},
        {"View/Dangling",
         R"({"name": "Card", "components": [{"type": "Linker", "other": {"ref": "Nope"}}]})",
         Gives::Warning,
         {"Dangling.json/Card", "Linker.other", "no object at \"Nope\""}},
        {"View/DanglingListener",
         R"({"name": "Card", "components": [{"type": "Button", "onClick": [{"target": {"ref": "Gone"},
             "component": "GameObject", "method": "SetActive", "boolArgument": true}]}]})",
         Gives::Warning,
         {"DanglingListener.json/Card", "Button.onClick", "[0]", "no object at \"Gone\""}},
        {"Data/WrongTypeRow",
         R"({"type": "Shelf", "rows": [{"count": "x"}]})",
         Gives::Error,
         {"WrongTypeRow.json", "Shelf.rows: [0]: ShelfRow.count", "expected an integer"}},
    };
    for (const Case& c : cases) {
        // The fixture gathers messages for the whole test, so without clearing, a case would also
        // count the lines of earlier ones.
        warnings_.clear();
        errors_.clear();
        WriteAsset(std::string(c.path) + ".json", c.text);
        std::vector<std::string> lines;
        try {
            auto asset = engine::CurrentResources().LoadAsset(c.path);
            ASSERT_NE(asset, nullptr) << c.path;
            // Placing a template twice and loading it again say nothing more.
            if (auto tmpl = std::dynamic_pointer_cast<engine::Template>(asset)) {
                engine::Instantiate(*tmpl);
                engine::Instantiate(*tmpl);
            }
            if (std::dynamic_pointer_cast<engine::SceneAsset>(asset)) {
                // A scene is built by the scene loader and not by Instantiate; a build list of one
                // entry makes index 0 the scene under test.
                runtime().scenes().SetBuildList({{"S", c.path}});
                runtime().scenes().LoadScene(0);
            }
            engine::CurrentResources().LoadAsset(c.path);
            // Taken after the repeated placing and loading, so a message given twice would show up
            // as two lines.
            lines = warnings_;
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(c.gives, Gives::Error) << c.path << ": " << e.what();
            // An error has to stand alone, without a warning about the same mistake. The streamed
            // front() is evaluated only when the check fails, that is, when the list has an
            // element.
            EXPECT_TRUE(warnings_.empty()) << c.path << ": " << warnings_.front();
            lines = {e.what()};
        }
        EXPECT_TRUE(errors_.empty()) << c.path;
        // Fatal because lines[0] is read next. An Error case that neither threw nor warned arrives
        // here with zero lines and fails too.
        ASSERT_EQ(lines.size(), 1u) << c.path;
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(lines[0].find(mention), std::string::npos) << c.path << ": " << lines[0];
        }
        if (c.gives == Gives::Warning) {
            EXPECT_NE(lines[0].find("it is ignored"), std::string::npos) << lines[0];
        }
    }
}

}  // namespace
