/*
 * Covers ToKey, which puts "K_" before a value's text, and FromKey, which splits a key at
 * underscores and reads the second piece as a 32-bit integer. Parameterised cases hold keys that
 * parse and keys that fail, where the kind of exception tells a missing piece or too large a
 * number from text that is not an integer.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/method_expension.h"

namespace {

TEST(MethodExpensionTest, ToKeyWritesKUnderscoreAndTheTextForm) {
    EXPECT_EQ(MethodExpension::ToKey(7), "K_7");
    EXPECT_EQ(MethodExpension::ToKey(-12), "K_-12");
    EXPECT_EQ(MethodExpension::ToKey(1.5), "K_1.5");
    // The float is written in its own shortest form; widened to double first, it would read
    // 0.10000000149011612.
    EXPECT_EQ(MethodExpension::ToKey(0.1f), "K_0.1");
    EXPECT_EQ(MethodExpension::ToKey(true), "K_True");
    EXPECT_EQ(MethodExpension::ToKey(std::string("horn")), "K_horn");
    EXPECT_EQ(MethodExpension::ToKey("horn"), "K_horn");
}

struct KeyCase {
    const char* key;
    int value;
};

class FromKeyTest : public ::testing::TestWithParam<KeyCase> {};

// "K_12_3" splits into K, 12 and 3 and gives 12; "_9" has an empty first piece and still gives 9.
TEST_P(FromKeyTest, ReadsTheSecondPiece) {
    EXPECT_EQ(MethodExpension::FromKey(GetParam().key), GetParam().value);
}

// The lowest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
INSTANTIATE_TEST_SUITE_P(Keys, FromKeyTest,
                         ::testing::Values(KeyCase{"K_7", 7}, KeyCase{"K_12_3", 12}, KeyCase{"K_-5", -5},
                                           KeyCase{"K_+5", 5}, KeyCase{"_9", 9},
                                           KeyCase{"K_2147483647", 2147483647},
                                           KeyCase{"K_-2147483648", -2147483647 - 1}));

TEST(MethodExpensionTest, RoundTripsEveryIntKindOfValue) {
    for (int value : {0, 1, -1, 7, 123456, -98765})
        EXPECT_EQ(MethodExpension::FromKey(MethodExpension::ToKey(value)), value);
}

struct BadKeyCase {
    const char* key;
    bool outOfRange;  // no second piece, or a number past 32 bits; else a parse error
};

class BadKeyTest : public ::testing::TestWithParam<BadKeyCase> {};

// The two exception types are siblings under std::logic_error, so the order of the handlers is
// free; another type escapes and fails the test.
TEST_P(BadKeyTest, FailsWithTheRightKindOfError) {
    const BadKeyCase& c = GetParam();
    try {
        MethodExpension::FromKey(c.key);
        FAIL() << "no error for " << c.key;
    } catch (const std::out_of_range& e) {
        EXPECT_TRUE(c.outOfRange) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
    } catch (const std::invalid_argument& e) {
        EXPECT_FALSE(c.outOfRange) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
    }
}

// "K7" has no underscore and so no second piece, whereas "K_" has an empty one, which is a parse
// error.
INSTANTIATE_TEST_SUITE_P(Keys, BadKeyTest,
                         ::testing::Values(BadKeyCase{"K7", true}, BadKeyCase{"", true},
                                           BadKeyCase{"K_", false}, BadKeyCase{"K_abc", false},
                                           BadKeyCase{"K_1.5", false}, BadKeyCase{"K_ 7", false},
                                           BadKeyCase{"K_--7", false}, BadKeyCase{"K_2147483648", true},
                                           BadKeyCase{"K_99999999999999999999", true}));

}  // namespace
