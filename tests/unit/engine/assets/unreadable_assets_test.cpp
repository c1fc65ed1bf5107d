// An asset that exists but cannot be read costs only what names it: a list leaves the entry out,
// a component's field stays empty, and one warning names the file however many entries name it.
// A missing asset stays an error, and so does a data asset's own field: the asset holding it is
// then the entry that cannot be read.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/template.h"
#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "support/runtime_fixture.h"

namespace {

using ::testing::HasSubstr;

class Pack : public engine::Asset {
    REFLECT_DERIVED(Pack, engine::Asset, cover, pictures)
  public:
    std::shared_ptr<engine::Sprite> cover;
    std::vector<std::shared_ptr<engine::Sprite>> pictures;
};

class Shelf : public engine::Behaviour {
    REFLECT_DERIVED(Shelf, engine::Behaviour, cover, packs)
  public:
    std::shared_ptr<engine::Sprite> cover;
    std::vector<std::shared_ptr<Pack>> packs;
};

class UnreadableAssetsTest : public test_support::RuntimeTest {
  protected:
    UnreadableAssetsTest() {
        engine::TypeRegistry::Instance().AddAsset<Pack>();
        engine::TypeRegistry::Instance().AddComponent<Shelf>();
        // A PNG's signature and header: enough to load (the pixels are decoded when drawn).
        const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x02", 24);
        WriteAsset("Pictures/good.png", png);
        WriteAsset("Pictures/fine.png", png);
        WriteAsset("Pictures/empty.png", "");
        WriteAsset("Pictures/text.png", "not a picture");
    }
    std::shared_ptr<Pack> LoadPack(const std::string& json) {
        WriteAsset("Packs/pack.json", json);
        return engine::Resources::Load<Pack>("Packs/pack");
    }
    std::vector<std::string> WarningsNaming(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& warning : warnings_) {
            if (warning.find(name) != std::string::npos) out.push_back(warning);
        }
        return out;
    }
};

TEST_F(UnreadableAssetsTest, AListLeavesOutEachUnreadableEntryWithOneWarningPerFile) {
    auto pack = LoadPack(R"({"type": "Pack", "pictures": ["Pictures/good", "Pictures/empty", "Pictures/fine",
                              "Pictures/empty", "Pictures/text"]})");
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(pack->pictures.size(), 2u);
    EXPECT_EQ(pack->pictures[0]->resourcePath(), "Pictures/good");
    EXPECT_EQ(pack->pictures[1]->resourcePath(), "Pictures/fine");
    EXPECT_EQ(warnings_.size(), 2u) << ::testing::PrintToString(warnings_);
    ASSERT_EQ(WarningsNaming("Pictures/empty.png").size(), 1u);
    EXPECT_THAT(WarningsNaming("Pictures/empty.png")[0], HasSubstr("Packs/pack.json goes on without it"));
    EXPECT_EQ(WarningsNaming("Pictures/text.png").size(), 1u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(UnreadableAssetsTest, AMissingAssetIsStillAnErrorNamingThePath) {
    try {
        LoadPack(R"({"type": "Pack", "pictures": ["Pictures/good", "Pictures/nowhere"]})");
        FAIL() << "a missing picture was accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("no asset at resource path 'Pictures/nowhere'"));
    }
}

TEST_F(UnreadableAssetsTest, ADataAssetWithAnUnreadableFieldIsItselfLeftOutOfTheListNamingIt) {
    WriteAsset("Packs/broken.json", R"({"type": "Pack", "cover": "Pictures/empty"})");
    WriteAsset("Packs/whole.json", R"({"type": "Pack", "cover": "Pictures/good"})");
    WriteAsset("View/Shelf.json", R"({"name": "Shelf", "components": [{"type": "Shelf",
        "cover": "Pictures/text", "packs": ["Packs/broken", "Packs/whole"]}]})");
    auto view = engine::Resources::Load<engine::Template>("View/Shelf");
    engine::GameObject* built = engine::Instantiate(*view);
    ASSERT_NE(built, nullptr);
    auto* shelf = built->GetComponent<Shelf>();
    EXPECT_EQ(shelf->cover, nullptr) << "a component's field naming an unreadable file stays empty";
    ASSERT_EQ(shelf->packs.size(), 1u);
    EXPECT_EQ(shelf->packs[0]->resourcePath(), "Packs/whole");
    ASSERT_EQ(WarningsNaming("Pictures/empty.png").size(), 1u);
    EXPECT_THAT(WarningsNaming("Pictures/empty.png")[0], HasSubstr("Packs/broken.json"));
    ASSERT_EQ(WarningsNaming("Pictures/text.png").size(), 1u);
    EXPECT_THAT(WarningsNaming("Pictures/text.png")[0], HasSubstr("Shelf.cover"));
    EXPECT_TRUE(errors_.empty());
    // The failure is remembered: the file is not read again, and not reported again.
    EXPECT_THROW(engine::CurrentResources().LoadAsset("Pictures/empty"), engine::AssetError);
    EXPECT_EQ(warnings_.size(), 2u) << ::testing::PrintToString(warnings_);
}

}  // namespace
