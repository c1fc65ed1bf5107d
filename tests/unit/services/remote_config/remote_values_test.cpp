// Reading the remote values file and converting value text.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "services/remote_config/remote_values.h"

namespace {

using services::ParseRemoteValues;
using services::RemoteValuesError;

struct LongCase {
    const char* text;
    std::int64_t value;
};

TEST(RemoteValueToLongTest, ConvertsIntegersNumbersAndNothingElse) {
    // Whole numbers out of range clamp to the nearest limit, and so does 1e300. Fractions are cut
    // toward zero, so -12.9 gives -12 and not -13. Spaces around the number are ignored, but any
    // other leftover text, as in 12abc, makes the whole value 0 instead of 12.
    const LongCase cases[] = {
        {"40", 40},
        {"-7", -7},
        {" 15 ", 15},
        {"+3", 3},
        {"4294967311", 4294967311LL},  // 2^32 + 15, narrowed by its reader, not here
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775809", std::numeric_limits<std::int64_t>::min()},
        {"12.9", 12},
        {"-12.9", -12},
        {"1e3", 1000},
        {"1e300", std::numeric_limits<std::int64_t>::max()},
        {"", 0},
        {"abc", 0},
        {"12abc", 0},
        {"nan", 0},
        {"inf", 0},
        {"true", 0},
        {"-", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(services::RemoteValueToLong(c.text), c.value) << '"' << c.text << '"';
}

TEST(RemoteValueToDoubleTest, ConvertsFiniteNumbersOnly) {
    EXPECT_DOUBLE_EQ(services::RemoteValueToDouble("0.25"), 0.25);
    EXPECT_DOUBLE_EQ(services::RemoteValueToDouble("-3"), -3.0);
    EXPECT_DOUBLE_EQ(services::RemoteValueToDouble("2.5e2"), 250.0);
    // Too large for a double. The result is 0 and not infinity, nor is it clamped as the integer
    // conversion does with 1e300.
    EXPECT_EQ(services::RemoteValueToDouble("1e999"), 0.0);
    EXPECT_EQ(services::RemoteValueToDouble("0.5x"), 0.0);
    EXPECT_EQ(services::RemoteValueToDouble(""), 0.0);
}

TEST(RemoteValueToBoolTest, KnowsTheTruthyWordsInAnyCase) {
    for (const char* yes : {"1", "true", "TRUE", "t", "yes", "Y", "on", " true "}) {
        EXPECT_TRUE(services::RemoteValueToBool(yes)) << yes;
    }
    // The whole word has to match, so truthy fails despite its beginning, and 2 is false although
    // it is a non-zero number.
    for (const char* no : {"0", "false", "no", "off", "", "2", "truthy"}) {
        EXPECT_FALSE(services::RemoteValueToBool(no)) << no;
    }
}

// A string loses its quotes, while a list is written out again without spaces, so [1, 2] comes
// back as [1,2]. Numbers keep all their digits: big does not fit 32 bits and must not be narrowed.
TEST(ParseRemoteValuesTest, KeepsEveryValueAsText) {
    const auto values = ParseRemoteValues(
        R"({"config_ad_delay": 40, "name": "honk", "ratio": 0.5, "on": true, "list": [1, 2], "big": 4294967311})",
        "remote_config.json");
    EXPECT_EQ(values.at("config_ad_delay"), "40");
    EXPECT_EQ(values.at("name"), "honk");
    EXPECT_EQ(values.at("ratio"), "0.5");
    EXPECT_EQ(values.at("on"), "true");
    EXPECT_EQ(values.at("list"), "[1,2]");
    EXPECT_EQ(values.at("big"), "4294967311");
}

// Text to refuse, and a part of the message that must tell the reader what is wrong with it.
struct BadFile {
    const char* text;
    const char* mentions;
};

TEST(ParseRemoteValuesTest, RefusesWhatIsNotAnObjectOfValuesNamingTheProblem) {
    const BadFile cases[] = {
        {"[1, 2]", "expected a JSON object"},
        {"{\"a\": 1,\n \"b\": }", "remote_config.json:2:"},  // the line of the syntax error
        {R"({"a": null})", "a: a value cannot be null"},
        {R"({"": 1})", "a key is empty"},
        {"", "remote_config.json"},
    };
    for (const auto& c : cases) {
        try {
            ParseRemoteValues(c.text, "remote_config.json");
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RemoteValuesError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(ParseRemoteValuesTest, RefusesDeepNestingBeforeParsingIt) {
    // The brackets balance, so only the depth can be the reason for refusal. A parser that
    // recurses once per level could run out of stack on 100,000 of them, hence the check before
    // parsing.
    const std::string deep = R"({"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_THROW(ParseRemoteValues(deep, "remote_config.json"), RemoteValuesError);
    // Ten levels must still pass, so that the limit does not hit ordinary nested values.
    const std::string fine = R"({"a": )" + std::string(10, '[') + std::string(10, ']') + "}";
    EXPECT_EQ(ParseRemoteValues(fine, "remote_config.json").at("a"), "[[[[[[[[[[]]]]]]]]]]");
}

}  // namespace
