#include "engine/assets/folder_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using engine::EntryKind;
using engine::FolderListing;

namespace {

void Touch(const fs::path& file) {
    std::ofstream(file) << "x";
}

}  // namespace

// Each kind of name as the listing reports it: a link counts as what it leads to, and a name
// that leads nowhere is no entry at all.
TEST(FolderListing, SaysWhatEachNameIs) {
    test_support::TempDir dir("honkaroo-listing");
    Touch(dir / "clip.ogg");
    fs::create_directory(dir / "folder.png");
    fs::create_symlink(dir / "clip.ogg", dir / "link.ogg");
    fs::create_symlink(dir / "folder.png", dir / "link_to_folder.png");
    fs::create_symlink(dir / "gone.ogg", dir / "dangling.ogg");
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    const struct {
        const char* name;
        EntryKind kind;
    } cases[] = {
        {"clip.ogg", EntryKind::RegularFile}, {"folder.png", EntryKind::Other},
        {"link.ogg", EntryKind::RegularFile}, {"link_to_folder.png", EntryKind::Other},
        {"dangling.ogg", EntryKind::None},    {"pipe.json", EntryKind::Other},
        {"missing.ogg", EntryKind::None},     {".", EntryKind::None},
    };
    FolderListing listing;
    for (const auto& c : cases) EXPECT_EQ(listing.Find(dir.path(), c.name), c.kind) << c.name;
    EXPECT_EQ(listing.Find(dir / "clip.ogg"), EntryKind::RegularFile);
    EXPECT_EQ(listing.Find(dir / "no such folder" / "clip.ogg"), EntryKind::None);
}

// The listing is kept: a name added later is seen once the folder is forgotten, and the same
// folder spelt another way is the same listing.
TEST(FolderListing, KeepsAFolderUntilItIsForgotten) {
    test_support::TempDir dir("honkaroo-listing");
    FolderListing listing;
    EXPECT_EQ(listing.Find(dir.path(), "late.json"), EntryKind::None);
    Touch(dir / "late.json");
    EXPECT_EQ(listing.Find(dir.path(), "late.json"), EntryKind::None);
    listing.Forget(dir / "." / "");
    EXPECT_EQ(listing.Find(dir.path(), "late.json"), EntryKind::RegularFile);
}
