/*
 * Exercises record lookup by key, on tables with a single key field and on one with two, together
 * with the comparers that order the records. Most cases enable a table, import rows in scrambled
 * order and then search, so import, comparer and search are checked as a chain. An absent key
 * gives null, while a key of the wrong type, an unusable comparer or a table not yet enabled
 * throws. Some cases write to the table's record list directly, which skips the parsing and
 * sorting an import does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/config_color.h"
#include "config/table_errors.h"
#include "support/config_test_tables.h"

namespace {

using config_test::Enabled;
using config_test::ShelfByField;
using config_test::ShelfRow;
using config_test::ShelfTable;
using config_test::SoundRow;
using config_test::SoundTable;

using Shelf2 = MakeConpare2keyObject<int, std::string>;

// The rows arrive as 30, 10, 20, 40, so a lookup must not depend on their order in the text. Each
// id has its own colour, which lets a test tell the right record from any other.
std::shared_ptr<ConfigColor> Palette() {
    auto table = Enabled<ConfigColor>();
    table->ImportData("id\tcolor\n30\t[0,0,0,1]\n10\t[1,0,0,1]\n20\t[0,1,0,1]\n40\t[0,0,1,1]\n");
    return table;
}

// Labels a and b occur in both groups and c only in group 1, so neither field alone identifies a
// record.
std::shared_ptr<ShelfTable> Shelves() {
    auto table = Enabled<ShelfTable>();
    table->ImportData("group\tlabel\n2\tb\n1\tc\n1\ta\n2\ta\n1\tb\n");
    return table;
}

TEST(ConfigKeySearch, OneKeyFindsPresentKeysAndMissesAbsentOnes) {
    auto table = Palette();
    for (int id : {10, 20, 30, 40}) {
        const ConfigColorRecord* hit = table->GetRecordByKeySearch(id);
        ASSERT_NE(hit, nullptr) << id;
        EXPECT_EQ(hit->ID(), id);
    }
    // The misses cover both ends and a gap: -10 and 0 lie below the smallest id, 15 between 10 and
    // 20, and 41 above the largest.
    for (int id : {0, 15, 41, -10}) EXPECT_EQ(table->GetRecordByKeySearch(id), nullptr) << id;
    EXPECT_EQ(table->GetRecordByKeySearch(20)->ColorItem(), (engine::Color{0, 1, 0, 1}));

    auto empty = Enabled<ConfigColor>();
    EXPECT_EQ(empty->GetRecordByKeySearch(1), nullptr);
}

TEST(ConfigKeySearch, AStringKeyIsMatchedExactly) {
    auto table = Enabled<SoundTable>();
    table->ImportData("name\tplays\nHonk\t1\nBeep\t2\nAwooga\t3\n");
    // The key is wrapped in std::string because a bare literal would arrive as a const char*,
    // which the search refuses.
    ASSERT_NE(table->GetRecordByKeySearch(std::string("Beep")), nullptr);
    EXPECT_EQ(table->GetRecordByKeySearch(std::string("Beep"))->plays, 2);
    EXPECT_EQ(table->GetRecordByKeySearch(std::string("beep")), nullptr);
    EXPECT_EQ(table->GetRecordByKeySearch(std::string("Beep ")), nullptr);
}

TEST(ConfigKeySearch, TwoKeysOrderByTheFirstAndBreakTiesByTheSecond) {
    auto table = Shelves();
    std::vector<std::pair<int, std::string>> order;
    for (const ShelfRow& row : table->GetAllRecord()) order.emplace_back(row.group, row.label);
    EXPECT_EQ(order,
              (std::vector<std::pair<int, std::string>>{{1, "a"}, {1, "b"}, {1, "c"}, {2, "a"}, {2, "b"}}));

    const ShelfRow* hit = table->GetRecordByKeySearch(Shelf2{2, "a"});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->group, 2);
    EXPECT_EQ(hit->label, "a");
    EXPECT_EQ(table->GetRecordByKeySearch(Shelf2{2, "c"}), nullptr) << "label of another group";
    EXPECT_EQ(table->GetRecordByKeySearch(Shelf2{3, "a"}), nullptr);
    EXPECT_EQ(table->GetRecordByKeySearch(Shelf2{1, "A"}), nullptr);
}

TEST(ConfigKeySearch, AKeyOfTheWrongTypeIsAnError) {
    auto palette = Palette();
    // The value 10 is a present id, yet the key must have the field's exact type: there is no
    // numeric conversion. Throwing keeps such a mistake apart from null, which means no record has
    // the key.
    EXPECT_THROW(palette->GetRecordByKeySearch(std::int64_t{10}), engine::ReflectError);
    EXPECT_THROW(palette->GetRecordByKeySearch(10.0), engine::ReflectError);
    EXPECT_THROW(palette->GetRecordByKeySearch(std::string("10")), engine::ReflectError);
    EXPECT_THROW(palette->GetRecordByKeySearch(std::any{}), engine::ReflectError);

    auto sounds = Enabled<SoundTable>();
    sounds->ImportData("name\nHonk\n");
    EXPECT_THROW(sounds->GetRecordByKeySearch("Honk"), engine::ReflectError)
        << "a const char*, not a std::string";

    auto shelves = Shelves();
    EXPECT_THROW(shelves->GetRecordByKeySearch(1), engine::ReflectError) << "one key for a two-key table";
    // The number of keys is right here, but the second is an int where label is a string.
    EXPECT_THROW(shelves->GetRecordByKeySearch(MakeConpare2keyObject<int, int>{1, 2}), engine::ReflectError);
}

TEST(ConfigKeySearch, AComparerOnAnUnknownFieldFailsEveryUseAndNamesTheField) {
    auto table = Enabled<ShelfByField>("grop");
    // The record goes straight into the list, since no import that sorts can succeed with this
    // comparer.
    table->GetAllRecord().push_back(ShelfRow{7, "kept", std::nullopt});
    try {
        // Two rows give the sort a pair to compare; a single row could be ordered without calling
        // the comparer.
        table->ImportData("group\tlabel\n2\tb\n1\ta\n");
        ADD_FAILURE() << "sorted with a comparer on an unknown field";
    } catch (const TableError& e) {
        EXPECT_NE(std::string(e.what()).find("'grop'"), std::string::npos) << e.what();
    }
    EXPECT_EQ(table->GetAllRecord()[0].group, 7) << "the failed import kept the records";
    EXPECT_EQ(table->GetLenghtRecord(), 1);
    EXPECT_THROW(table->GetRecordByKeySearch(7), TableError);
    EXPECT_THROW(table->recordCompare->Compare(ShelfRow{}, ShelfRow{}), TableError);
}

TEST(ConfigKeySearch, AFieldWithoutNaturalOrderingCannotBeAKey) {
    ConfigCompareKey<SoundRow> byTint("tint");
    EXPECT_THROW(byTint.Compare(SoundRow{}, SoundRow{}), TableError);
    EXPECT_NE(byTint.fieldInfo, nullptr) << "the field exists; it just has no order";
}

TEST(ConfigKeySearch, OneKeyPutsAbsentValuesFirstWhileTwoKeysRefuseThem) {
    auto table = Enabled<ShelfByField>("note");
    ShelfRow absent;
    ShelfRow b;
    b.note = "b";
    ShelfRow a;
    a.note = "a";
    table->GetAllRecord() = {b, absent, a};
    // std::sort takes its comparer by value, so std::cref passes a reference and the table's own
    // comparer object does the work. The records were assigned directly, so nothing has sorted
    // them yet.
    std::sort(table->GetAllRecord().begin(), table->GetAllRecord().end(), std::cref(*table->recordCompare));
    std::vector<std::optional<std::string>> notes;
    for (const ShelfRow& row : table->GetAllRecord()) notes.push_back(row.note);
    EXPECT_EQ(notes, (std::vector<std::optional<std::string>>{std::nullopt, "a", "b"}));
    // An empty optional is a real key here and finds the record without a note. Comparing
    // addresses shows that the search returns the element in the list, not a copy.
    EXPECT_EQ(table->GetRecordByKeySearch(std::optional<std::string>{}), &table->GetAllRecord()[0]);
    EXPECT_EQ(table->GetRecordByKeySearch(std::optional<std::string>{"b"}), &table->GetAllRecord()[2]);
    EXPECT_EQ(table->GetRecordByKeySearch(std::optional<std::string>{"c"}), nullptr);

    ConfigCompare2Key<ShelfRow, int, std::optional<std::string>> byGroupAndNote("group", "note");
    EXPECT_THROW(byGroupAndNote.Compare(absent, a), TableError);
}

TEST(ConfigKeySearch, GetAllRecordIsTheTablesOwnList) {
    auto table = Palette();
    std::vector<ConfigColorRecord>& first = table->GetAllRecord();
    EXPECT_EQ(&first, &table->GetAllRecord());
    // The count seen through the table goes from 4 to 5. Nothing sorts after a direct edit: id 10
    // now also stands behind 40, so code that adds records this way must restore the order before
    // searching.
    first.push_back(first.front());
    EXPECT_EQ(table->GetLenghtRecord(), 5);
}

TEST(ConfigKeySearch, SearchBeforeTheTableIsEnabledIsAnError) {
    // Built directly instead of through Enabled. An enabled table without records answers null, so
    // the two states stay distinct.
    ConfigColor table;
    EXPECT_THROW(table.GetRecordByKeySearch(1), TableError);
}

}  // namespace
