// Finding sounds by typing: a table of queries against packs and the user's own sounds, and the
// folding that makes case and accents not count.

#include "library/sound_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "library/my_sounds.h"
#include "library/search_text.h"

namespace {

// Builds a topic whose elements carry nothing but a name, the one field these searches are checked
// on.
TopicData Topic(std::initializer_list<const char*> names) {
    TopicData topic;
    for (const char* name : names) {
        TopicElement element;
        element.NameElement = name;
        topic._topics.push_back(element);
    }
    return topic;
}

// Gives each hit as "category/title" in the order Find returns them, so a comparison checks the
// ranking as well as the matches.
std::vector<std::string> Found(const SoundSearch& search, const std::string& query) {
    std::vector<std::string> names;
    for (const auto* entry : search.Find(query))
        names.push_back(entry->category + "/" + entry->element.NameElement);
    return names;
}

// Each typed word must be found in the title or the category, and the words may be split between
// the two. "kazoo my" finds Kazoo Solo because "kazoo" is in its title and "my" in "My sounds".
// "horn zebra" finds nothing, since one word fails.
TEST(SoundSearchTest, QueriesAcrossPacksAndMySounds) {
    SoundSearch search;
    search.AddPack("Air Horns", Topic({"Air Horn", "Ship Horn", "Party Horn"}));
    search.AddPack("Animals", Topic({"Cow", "Duck Quack"}));
    search.AddPack("Meme", Topic({"Bruh"}));
    search.SetMySounds("My sounds", Topic({"Café Bell", "Kazoo Solo", "Ñandú"}));

    struct Case {
        const char* what;
        const char* query;
        std::vector<std::string> expected;
    };
    // For "Air Horn" the category Air Horns matches all three sounds. Air Horn comes first for its
    // title, and the other two keep the order in which they were added.
    const Case cases[] = {
        {"a whole title (title matches before category matches)",
         "Air Horn",
         {"Air Horns/Air Horn", "Air Horns/Ship Horn", "Air Horns/Party Horn"}},
        {"a prefix", "qua", {"Animals/Duck Quack"}},
        {"two words reversed", "horn ship", {"Air Horns/Ship Horn"}},
        {"mixed case", "cOW", {"Animals/Cow"}},
        {"an accent typed, none stored", "ñandu", {"My sounds/Ñandú"}},
        {"no accent typed, one stored", "cafe", {"My sounds/Café Bell"}},
        {"accent and case together", "CAFÉ BELL", {"My sounds/Café Bell"}},
        {"a category name", "animals", {"Animals/Cow", "Animals/Duck Quack"}},
        {"the user's own category",
         "my sounds",
         {"My sounds/Café Bell", "My sounds/Kazoo Solo", "My sounds/Ñandú"}},
        {"a title word with a category word", "kazoo my", {"My sounds/Kazoo Solo"}},
        {"no match", "zebra", {}},
        {"one word matches, the other does not", "horn zebra", {}},
        {"nothing typed", "", {}},
        {"only spaces and punctuation", "  - ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(search, c.query), c.expected) << c.what << ": '" << c.query << "'";

    search.SetMySounds("My sounds", Topic({"Kazoo Party"}));
    EXPECT_EQ(Found(search, "kazoo"), std::vector<std::string>{"My sounds/Kazoo Party"})
        << "the user's sounds are indexed again after a change";
    // The packs hold 3 + 2 + 1 = 6 sounds and the new list one, which makes 7. Adding to the old
    // three instead of replacing them would give 10.
    EXPECT_EQ(search.size(), 7u);
}

TEST(SearchTextTest, FoldingAndWords) {
    // Folding can change the length: ß becomes two letters. Ł has no accent to split off in
    // Unicode, so stripping combining marks alone would leave it as it is.
    EXPECT_EQ(FoldForSearch("Ñandú ÉTÉ Straße Łódź"), "nandu ete strasse lodz");
    EXPECT_EQ(FoldForSearch("🎺 Toot"), "🎺 toot") << "emoji stay as they are";
    // Runs of spaces and punctuation separate words and leave no empty ones between them.
    EXPECT_THAT(SearchWords("Farts & Burps!  (2)"), ::testing::ElementsAre("farts", "burps", "2"));
    EXPECT_FALSE(MatchesAllWords({}, {"a"}));
}

// Leading spaces and punctuation are skipped and a plain letter is capitalised. A character of
// several UTF-8 bytes must come out whole, because its first byte alone would not be valid text. A
// title with nothing to show falls back to the note sign.
TEST(TileGlyphTest, TheFirstLetterOrCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"party horn", "P"},
        {"  42 horns", "4"},
        {"...hey", "H"},
        {"\xf0\x9f\x8e\xba Toot", "\xf0\x9f\x8e\xba"},  // 🎺
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9"},              // été keeps its é
        {"", "\xe2\x99\xaa"},                           // ♪
        {"!!!", "\xe2\x99\xaa"},
    };
    for (const auto& [title, glyph] : cases) EXPECT_EQ(TileGlyph(title), glyph) << title;
}

}  // namespace
