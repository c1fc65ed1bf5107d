/*
 * Feeds tab-separated text to config tables and checks the records that come out, or the error
 * that names the line and column at fault. The first non-empty line is the header, and each later
 * non-empty line becomes a record whose cells fill the fields by position. A successful import
 * replaces the old records and leaves the new ones sorted by key; a refused one changes nothing.
 * The fixture near the end adds a runtime for cells that refer to assets and for log output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_color.h"
#include "config/config_mini_game.h"
#include "config/config_types.h"
#include "config/table_errors.h"
#include "support/config_test_tables.h"
#include "support/runtime_fixture.h"

namespace {

using config_test::Enabled;
using config_test::SoundRow;
using config_test::SoundTable;

// Returns the ids in stored order without sorting them, so comparing the result also checks the
// order the import left.
std::vector<int> Ids(const ConfigColor& table) {
    std::vector<int> ids;
    for (const auto& record : table.GetAllRecord()) ids.push_back(record.ID());
    return ids;
}

std::vector<std::string> Names(const SoundTable& table) {
    std::vector<std::string> names;
    for (const auto& record : table.GetAllRecord()) names.push_back(record.name);
    return names;
}

// Ids come as 2, 0, 1, and the colours use both accepted forms, an object with named channels and
// an array of four numbers.
const char* kPalette =
    "id\tcolor\n"
    "2\t{\"r\":0.5,\"g\":0.25,\"b\":0,\"a\":1}\n"
    "0\t[1,0,0,1]\n"
    "1\t[0,1,0,1]\n";

TEST(ConfigTableImport, TextWithoutDataRowsLeavesTheTableEmpty) {
    // The last text has empty lines before its header. They must be skipped first, or the header
    // would be read as a data row and fail on the number field id.
    for (const char* text : {"", "id\tcolor", "id\tcolor\n", "\n\n", "\n\nid\tcolor\n\n"}) {
        auto table = Enabled<ConfigColor>();
        // Filling the table first makes the later count of 0 prove that the import cleared it.
        table->ImportData(kPalette);
        ASSERT_EQ(table->GetLenghtRecord(), 3);
        table->ImportData(text);
        EXPECT_EQ(table->GetLenghtRecord(), 0) << "text: " << ::testing::PrintToString(std::string(text));
    }
}

TEST(ConfigTableImport, ColumnsMatchFieldsByPositionWhateverTheHeaderSays) {
    auto table = Enabled<ConfigColor>();
    // The header is swapped but the cells are in field order. Matching by name would hand 7 to the
    // colour and the array to the id.
    table->ImportData("color\tid\n7\t[0.25,0.5,0.75,1]\n");
    ASSERT_EQ(table->GetLenghtRecord(), 1);
    EXPECT_EQ(table->GetAllRecord()[0].ID(), 7);
    EXPECT_EQ(table->GetAllRecord()[0].ColorItem(), (engine::Color{0.25f, 0.5f, 0.75f, 1}));
}

TEST(ConfigTableImport, CrLfLineEndsReadLikeLfLineEnds) {
    const std::string lf = "name\tplays\tloud\tcolor\nHonk\t3\ttrue\t[1,0,0,1]\nBeep\t4\tfalse\n";
    std::string crlf;
    // The Beep row ends in a boolean and the Honk row in a colour, so a carriage return left on
    // the last cell would reach two different parsers.
    for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    auto a = Enabled<SoundTable>();
    auto b = Enabled<SoundTable>();
    a->ImportData(lf);
    b->ImportData(crlf);
    ASSERT_EQ(a->GetLenghtRecord(), 2);
    ASSERT_EQ(b->GetLenghtRecord(), 2);
    for (int i = 0; i < 2; ++i) {
        const SoundRow& x = a->GetAllRecord()[i];
        const SoundRow& y = b->GetAllRecord()[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.plays, y.plays);
        EXPECT_EQ(x.loud, y.loud);
        EXPECT_EQ(x.tint, y.tint);
    }
    // Comparing the two tables alone would pass if both were read wrongly in the same way, so the
    // names are also checked against fixed values.
    EXPECT_EQ(Names(*b), (std::vector<std::string>{"Beep", "Honk"}));
}

TEST(ConfigTableImport, ALineOfOnlyACarriageReturnIsARowWithOneEmptyCell) {
    // For a string first field it is a record with an empty name and initial values elsewhere.
    auto sounds = Enabled<SoundTable>();
    // The last line is not empty, as it holds a carriage return, so it is not skipped like a bare
    // line break.
    sounds->ImportData("name\tplays\nHonk\t3\n\r\n");
    ASSERT_EQ(sounds->GetLenghtRecord(), 2);
    // The empty name sorts before Honk, which puts the record from the last line at index 0.
    EXPECT_EQ(sounds->GetAllRecord()[0].name, "");
    EXPECT_EQ(sounds->GetAllRecord()[0].plays, -1);

    // For a number first field it is an error on that line.
    auto colors = Enabled<ConfigColor>();
    try {
        colors->ImportData("id\tcolor\n1\t[0,0,0,1]\n\r\n");
        FAIL() << "the carriage-return line was accepted";
    } catch (const TableImportError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.column(), 1);
        EXPECT_NE(std::string(e.what()).find("(id)"), std::string::npos) << e.what();
    }
}

TEST(ConfigTableImport, RecordsAreInAscendingKeyOrderAfterImport) {
    auto table = Enabled<ConfigColor>();
    table->ImportData("id\tcolor\n5\t[0,0,0,1]\n-2\t[0,0,0,1]\n9\t[0,0,0,1]\n0\t[0,0,0,1]\n3\t[0,0,0,1]\n");
    EXPECT_EQ(Ids(*table), (std::vector<int>{-2, 0, 3, 5, 9}));

    auto sounds = Enabled<SoundTable>();
    // Capitals have lower byte values than small letters: A is 0x41, B 0x42, b 0x62 and h 0x68, so
    // Beep comes before beep.
    sounds->ImportData("name\nhonk\nBeep\nbeep\nAwooga\n");
    EXPECT_EQ(Names(*sounds), (std::vector<std::string>{"Awooga", "Beep", "beep", "honk"})) << "byte order";
}

TEST(ConfigTableImport, FewerCellsThanFieldsLeaveTheRestAtTheirInitialValues) {
    auto table = Enabled<SoundTable>();
    // The row ends after two of four cells. A missing cell keeps the field's initial value,
    // whereas a number cell that is present but empty refuses the import.
    table->ImportData("name\tplays\tloud\tcolor\nHonk\t3\n");
    ASSERT_EQ(table->GetLenghtRecord(), 1);
    const SoundRow& row = table->GetAllRecord()[0];
    EXPECT_EQ(row.plays, 3);
    EXPECT_FALSE(row.loud);
    EXPECT_EQ(row.tint, engine::Color::White());
}

TEST(ConfigTableImport, StringCellsArriveExactlyAsWritten) {
    // None of these holds a tab or a line feed, since those separate cells and lines and cannot be
    // part of a cell.
    const std::vector<std::string> cells = {
        "say \"hi\"",                                                           // quotes
        "C:\\sounds\\",                                                         // backslashes, one at the end
        "na\xC3\xAFve \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xBA",  // unicode, no tab
        "\\u0041\\n",                    // escape sequences stay literal text
        "{\"plays\": 99}",               // JSON inside a string is only text
        "bell\x01\x1F",                  // control characters
        "\", \"plays\": 99, \"x\": \"",  // an attempt to add a member
    };
    for (const std::string& cell : cells) {
        auto table = Enabled<SoundTable>();
        // The number after the cell shows where the string ended: plays must be 3 even though two
        // of the cells contain text that sets it to 99.
        table->ImportData("name\tplays\n" + cell + "\t3\n");
        ASSERT_EQ(table->GetLenghtRecord(), 1) << cell;
        EXPECT_EQ(table->GetAllRecord()[0].name, cell);
        EXPECT_EQ(table->GetAllRecord()[0].plays, 3) << cell;
    }
}

// Every refused import keeps the records the table had and names the line and column.
struct Refusal {
    const char* what;
    std::string text;
    // Counted over the whole text, including the header and skipped empty lines.
    int line;
    // The number of the cell in its line, not a character offset.
    int column;
    // A fragment that must occur somewhere in the error message.
    const char* mentions;
};

TEST(ConfigTableImport, ARefusedImportKeepsThePreviousRecordsAndNamesLineAndColumn) {
    const std::string header = "name\tplays\tloud\tcolor\n";
    // Placed before the bad row in most cases, so the failure comes after a valid record was read
    // and a half-finished import would show.
    const std::string good = "Honk\t3\ttrue\t[1,0,0,1]\n";
    const std::vector<Refusal> refusals = {
        {"more cells than fields", header + good + "Beep\t1\tfalse\t[0,0,0,1]\textra\n", 3, 5, "4 fields"},
        {"text in a number cell", header + good + "Beep\tmany\n", 3, 2, "(plays)"},
        {"an empty number cell", header + good + "Beep\t\ttrue\n", 3, 2, "empty"},
        {"a string for a number", header + good + "Beep\t\"3\"\n", 3, 2, "expected an integer"},
        {"a number out of range", header + good + "Beep\t4294967296\n", 3, 2, "32-bit"},
        {"a member smuggled into a number cell", header + good + "Beep\t1, \"name\": \"x\"\n", 3, 2,
         "(plays)"},
        {"a bad colour", header + good + "Beep\t1\ttrue\t\"red\"\n", 3, 4, "(tint)"},
        {"a colour channel beyond float range", header + good + "Beep\t1\ttrue\t[1e39,0,0,1]\n", 3, 4,
         "out of range"},
        {"a boolean in capitals", header + good + "Beep\t1\tTRUE\n", 3, 3, "(loud)"},
        {"text that is not UTF-8",
         header + good +
             "Be\xFF"
             "ep\t1\n",
         3, 1, "UTF-8"},
        {"a failure after skipped empty lines", header + "\n\n" + good + "\nBeep\tx\n", 6, 2, "(plays)"},
        {"a failure on the first data row", header + "Beep\t1.5\n" + good, 2, 2, "(plays)"},
    };
    for (const Refusal& r : refusals) {
        auto table = Enabled<SoundTable>();
        table->ImportData("name\nkept\n");
        try {
            table->ImportData(r.text);
            // ADD_FAILURE does not return, so the remaining cases still run.
            ADD_FAILURE() << r.what << ": accepted";
        } catch (const TableImportError& e) {
            EXPECT_EQ(e.line(), r.line) << r.what << ": " << e.what();
            EXPECT_EQ(e.column(), r.column) << r.what << ": " << e.what();
            const std::string message = e.what();
            // With a start position of 0, rfind can match only at the very beginning, so this
            // requires the message to open with the line and column.
            EXPECT_EQ(
                message.rfind("line " + std::to_string(r.line) + ", column " + std::to_string(r.column), 0),
                0u)
                << message;
            EXPECT_NE(message.find(r.mentions), std::string::npos) << r.what << ": " << message;
        }
        // One exact list checks both halves: the old record is still there and the good row was
        // not added.
        EXPECT_EQ(Names(*table), std::vector<std::string>{"kept"}) << r.what;
    }
}

TEST(ConfigTableImport, ImportBeforeTheTableIsEnabledIsAnError) {
    ConfigColor table;
    EXPECT_THROW(table.ImportData(kPalette), TableError);
    EXPECT_EQ(table.GetLenghtRecord(), 0);
}

TEST(ConfigTableImport, TheBaseTableImportsNothing) {
    // The base table is not enabled either, yet it accepts the text and ignores it, where
    // ConfigColor throws.
    ZedDataTableCreate base;
    EXPECT_NO_THROW(base.ImportData(kPalette));
}

// References and diagnostics need a runtime (resources, log).
class ConfigTableImportWithAssets : public test_support::RuntimeTest {
  protected:
    ConfigTableImportWithAssets() {
        RegisterConfigTypes();
        // Only Info messages are kept, in the order logged, so other levels cannot disturb the
        // cell count check.
        runtime().log().AddListener([this](engine::LogLevel level, const std::string& message) {
            if (level == engine::LogLevel::Info) infos_.push_back(message);
        });
    }
    std::vector<std::string> infos_;
};

TEST_F(ConfigTableImportWithAssets, ReferenceColumnsTakeResourcePathsAsPlainText) {
    WriteAsset("Topics/Cats.json", R"({"type": "TopicData", "nameTocpic": "Cats", "_topics": []})");
    auto table = Enabled<ConfigMiniGame>();
    // The path is relative to the assets folder and has no .json ending. The two tabs in a row
    // after false leave the image cell empty.
    table->ImportData("id\ttitle\tisLockWithReward\timage\t_topic\n1\tCats\tfalse\t\tTopics/Cats\n");
    ASSERT_EQ(table->GetLenghtRecord(), 1);
    const ConfigMiniGameRecord& cats = table->GetAllRecord()[0];
    EXPECT_EQ(cats.Image(), nullptr) << "an empty reference cell is no reference";
    ASSERT_NE(cats.Topic(), nullptr);
    EXPECT_EQ(cats.Topic()->nameTocpic, "Cats");
    EXPECT_EQ(cats.Topic()->resourcePath(), "Topics/Cats");
}

TEST_F(ConfigTableImportWithAssets, ABadReferenceRefusesTheImportAtItsColumn) {
    WriteAsset("Topics/Cats.json", R"({"type": "TopicData", "nameTocpic": "Cats", "_topics": []})");
    const std::string header = "id\ttitle\tisLockWithReward\timage\t_topic\n";
    const std::vector<Refusal> refusals = {
        {"a missing topic", header + "1\tCats\tfalse\t\tTopics/Dogs\n", 2, 5, "Topics/Dogs"},
        {"an absolute path", header + "1\tCats\tfalse\t\t/Topics/Cats\n", 2, 5, "absolute"},
        {"a path out of the assets", header + "1\tCats\tfalse\t\t../Topics/Cats\n", 2, 5, ".."},
        {"a missing image", header + "1\tCats\tfalse\tSprites/cat\tTopics/Cats\n", 2, 4, "Sprites/cat"},
        {"a topic where the image should be", header + "1\tCats\tfalse\tTopics/Cats\tTopics/Cats\n", 2, 4,
         "another type"},
        {"a control character in a path", header + "1\tCats\tfalse\t\tTopics/Cats\x01\n", 2, 5, "control"},
    };
    for (const Refusal& r : refusals) {
        auto table = Enabled<ConfigMiniGame>();
        try {
            table->ImportData(r.text);
            ADD_FAILURE() << r.what << ": accepted";
        } catch (const TableImportError& e) {
            EXPECT_EQ(e.line(), r.line) << r.what;
            EXPECT_EQ(e.column(), r.column) << r.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(r.mentions), std::string::npos) << e.what();
        }
        // The table started empty, so 0 shows that the refused row left no record behind.
        EXPECT_EQ(table->GetLenghtRecord(), 0) << r.what;
    }
}

TEST_F(ConfigTableImportWithAssets, CellCountsAreLoggedOnlyWhenAsked) {
    auto table = Enabled<ConfigColor>();
    table->ImportData(kPalette);
    EXPECT_TRUE(infos_.empty());
    table->logCellCounts = true;
    // The header counts too, with 2 cells; the next row has 2, the empty line logs nothing and the
    // last row has 1.
    table->ImportData("id\tcolor\n1\t[0,0,0,1]\n\n2\n");
    EXPECT_EQ(infos_, (std::vector<std::string>{"2", "2", "1"}));
}

}  // namespace
