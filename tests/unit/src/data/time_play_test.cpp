/*
 * Tests the text form of a map from hour to launch count, written as "hour:count" entries joined
 * by "|". Parsing drops malformed entries one by one and keeps the rest, and formatting writes the
 * surviving entries in first-insertion order. Counting a launch then changes such a parsed map in
 * place.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "data/time_play.h"

namespace {

using Entries = std::vector<std::pair<int, int>>;

// Copies in iteration order, so the comparisons check order as well as content.
Entries EntriesOf(const TimePlayMap& map) {
    return Entries(map.begin(), map.end());
}

struct ParseCase {
    std::string text;
    Entries entries;
    std::string formatted;
};

TEST(DataTimePlayTest, ReadsTolerantlyAndWritesWithoutATrailingSeparator) {
    // An entry survives only if its first two parts are whole 32-bit integers: 2147483647 is kept,
    // while 2147483648 and -2147483649, each one past the range, lose their entries.
    const std::vector<ParseCase> cases = {
        {"9:2|21:5", {{9, 2}, {21, 5}}, "9:2|21:5"},
        {"9:2|21:5|", {{9, 2}, {21, 5}}, "9:2|21:5"},
        {"21:5|9:2", {{21, 5}, {9, 2}}, "21:5|9:2"},  // first-insertion order, not sorted
        {"", {}, ""},
        {"   ", {}, ""},
        {"|||", {}, ""},
        {"7", {}, ""},
        {"7|9:2", {{9, 2}}, "9:2"},
        {"x:3|9:2", {{9, 2}}, "9:2"},
        {"9:x|9:", {}, ""},
        {":4", {}, ""},
        {"9:2:7|3:1:x", {{9, 2}, {3, 1}}, "9:2|3:1"},  // parts after the second ":" are ignored
        {" 9 : 2 |+4:+1", {{9, 2}, {4, 1}}, "9:2|4:1"},
        {"-1:3", {{-1, 3}}, "-1:3"},
        {"9.5:2|9:2.5|0x9:2|9e1:2", {}, ""},
        {"+-9:2|--9:2|9 9:2", {}, ""},
        {"2147483647:2147483647|2147483648:1|1:-2147483649", {{INT_MAX, INT_MAX}}, "2147483647:2147483647"},
        {"9:2|21:5|9:4", {{9, 4}, {21, 5}}, "9:4|21:5"},  // a repeated hour keeps its place
        {"9:2\n|\t21:5", {{9, 2}, {21, 5}}, "9:2|21:5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TimePlayMap map = ParseTimePlay(c.text);
        EXPECT_EQ(EntriesOf(map), c.entries);
        EXPECT_EQ(FormatTimePlay(map), c.formatted);
    }
}

TEST(DataTimePlayTest, CountingALaunchAddsNewHoursLastAndNeverOverflows) {
    // Hour 21 starts at the largest int, so one more launch must leave it there; 9 goes from 2 to
    // 3, and 14 is added last with 1.
    TimePlayMap map = ParseTimePlay("9:2|21:2147483647");
    map.CountLaunch(9);
    map.CountLaunch(14);
    map.CountLaunch(21);
    EXPECT_EQ(EntriesOf(map), (Entries{{9, 3}, {21, INT_MAX}, {14, 1}}));
    EXPECT_TRUE(map.ContainsKey(14));
    EXPECT_FALSE(map.ContainsKey(15));
    EXPECT_EQ(map.Get(15), 0);
    EXPECT_FALSE(map.ContainsKey(15)) << "Get does not add";
}

}  // namespace
