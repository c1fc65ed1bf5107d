/*
 * Checks how markup is split into styled spans and how text is laid out into lines and pieces. The
 * markup cases compare whole span lists. The layout tests depend on real font metrics, so they
 * mostly compare one layout with another, or with a limit, instead of fixed pixel positions.
 */
#include <gtest/gtest.h>

#include "engine/render/rich_text.h"
#include "engine/render/text_layout.h"

using namespace engine;

namespace {

struct RichCase {
    const char* name;
    const char* markup;
    std::vector<TextSpan> expected;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SplitsIntoStyledSpans) {
    EXPECT_EQ(ParseRichText(GetParam().markup), GetParam().expected);
}

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

// A closing tag ends the latest open tag of its own kind: in the crossed case </b> ends bold while
// red goes on to "y", and in the nested case the inner </color> brings red back. A tag that is
// unknown or has a bad value stays in the text, but a close with nothing open vanishes. Spans left
// empty are not listed.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "just text", {{"just text", false, false, std::nullopt}}},
        RichCase{"Bold",
                 "a <b>bold</b> word",
                 {{"a ", false, false, std::nullopt},
                  {"bold", true, false, std::nullopt},
                  {" word", false, false, std::nullopt}}},
        RichCase{"Colour", "<color=#FF0000>red</color>", {{"red", false, false, kRed}}},
        RichCase{"NestedColours",
                 "<color=#FF0000>r<color=#00FF00>g</color>r</color>",
                 {{"r", false, false, kRed}, {"g", false, false, kGreen}, {"r", false, false, kRed}}},
        RichCase{"BoldInsideColour", "<color=red><b>x</b></color>", {{"x", true, false, kRed}}},
        RichCase{"CrossedTagsCloseTheirOwnKind",
                 "<b><color=red>x</b>y</color>",
                 {{"x", true, false, kRed}, {"y", false, false, kRed}}},
        RichCase{"UnknownTagStaysAsText", "<size=3>x", {{"<size=3>x", false, false, std::nullopt}}},
        RichCase{"BadColourStaysAsText", "<color=#12>x", {{"<color=#12>x", false, false, std::nullopt}}},
        RichCase{"LoneLessThan", "1 < 2", {{"1 < 2", false, false, std::nullopt}}},
        RichCase{"UnclosedBoldRunsToTheEnd", "<b>to the end", {{"to the end", true, false, std::nullopt}}},
        RichCase{"StrayCloseIsDropped", "a</b>b", {{"ab", false, false, std::nullopt}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A wrap of 0 means no wrapping, so the text breaks only at newlines. The box takes the same width
// unless a test sets it afterwards.
TextLayoutRequest Request(const std::string& text, float wrap = 0) {
    TextLayoutRequest r;
    r.text = text;
    r.pixelSize = 20;
    r.wrapWidth = wrap;
    r.boxWidth = wrap;
    return r;
}

TEST(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    // The unwrapped width is measured first and the limit derived from it, so the test holds for
    // any font size. Two lines of width / 2.5 hold at most 80% of the text, hence at least three
    // lines.
    const TextLayout one = LayoutText(Request("the quick brown fox jumps over the lazy dog"));
    ASSERT_EQ(one.lineCount(), 1);
    const TextLayout wrapped =
        LayoutText(Request("the quick brown fox jumps over the lazy dog", one.width / 2.5f));
    EXPECT_GE(wrapped.lineCount(), 3);
    for (float w : wrapped.lineWidths) EXPECT_LE(w, one.width / 2.5f + 0.5f);
    // Each further line adds exactly one lineHeight: three lines are two lineHeights taller than
    // one.
    EXPECT_FLOAT_EQ(wrapped.height - one.height,
                    static_cast<float>(wrapped.lineCount() - 1) * wrapped.lineHeight);
}

TEST(TextLayoutTest, NewlinesBreakLinesAndAWordTooWideBreaksBetweenLetters) {
    // The two newlines in a row enclose an empty line that counts too: a, b, empty, c.
    EXPECT_EQ(LayoutText(Request("a\nb\n\nc")).lineCount(), 4);
    // There is no space to break at, so only breaks between letters can keep the lines within 60.
    const TextLayout layout = LayoutText(Request("Supercalifragilistic", 60));
    EXPECT_GT(layout.lineCount(), 2);
    for (float w : layout.lineWidths) EXPECT_LE(w, 60.5f);
}

TEST(TextLayoutTest, EmojiGoToTheEmojiFontAndKeepTheirJoiners) {
    // "Hi 👍🏽 ok": the skin-tone modifier stays with the thumb.
    const TextLayout layout = LayoutText(Request("Hi \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ok"));
    ASSERT_EQ(layout.pieces.size(), 3u);
    EXPECT_EQ(layout.pieces[0].face, FontFace::Regular);
    EXPECT_EQ(layout.pieces[1].face, FontFace::Emoji);
    // Thumb and modifier are two code points of four bytes each. They must stay in one piece,
    // since drawn apart they could not join into one glyph.
    EXPECT_EQ(layout.pieces[1].text, "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    EXPECT_EQ(layout.pieces[2].face, FontFace::Regular);
    EXPECT_GT(layout.pieces[1].width, 10);
    EXPECT_GE(layout.pieces[1].x, layout.pieces[0].x + layout.pieces[0].width);
}

TEST(TextLayoutTest, AlignmentShiftsLinesWithinTheBox) {
    TextLayoutRequest left = Request("centre me");
    // Only the box is widened; wrapWidth stays 0, so the text remains one line and pieces[0]
    // starts it.
    left.boxWidth = 400;
    TextLayoutRequest centre = left;
    centre.align = HorizontalAlign::Center;
    TextLayoutRequest right = left;
    right.align = HorizontalAlign::Right;
    const float width = LayoutText(left).width;
    // The spare width is split in two for centre and put wholly on the left for right: a text 100
    // wide in the box of 400 would start at 150 and at 300.
    EXPECT_NEAR(LayoutText(centre).pieces[0].x, (400 - width) / 2, 0.5f);
    EXPECT_NEAR(LayoutText(right).pieces[0].x, 400 - width, 0.5f);
}

TEST(TextLayoutTest, RichColoursAndBoldMakeTheirOwnPieces) {
    TextLayoutRequest r = Request("plain <b>bold</b> <color=#00FF00>green</color>");
    r.rich = true;
    const TextLayout layout = LayoutText(r);
    // Only a minimum is asked, and the pieces are then found by their text, so the plain parts may
    // be split in any way.
    ASSERT_GE(layout.pieces.size(), 3u);
    bool sawBold = false, sawGreen = false;
    for (const TextPiece& p : layout.pieces) {
        sawBold = sawBold || (p.face == FontFace::Bold && p.text == "bold");
        sawGreen = sawGreen || (p.hasColor && p.color == kGreen && p.text == "green");
    }
    EXPECT_TRUE(sawBold);
    EXPECT_TRUE(sawGreen);
}

TEST(TextLayoutTest, EmptyTextHasOneEmptyLine) {
    const TextLayout layout = LayoutText(Request(""));
    // With no text there is no pieces[0], so code that reads the first piece must check for this
    // case.
    EXPECT_TRUE(layout.pieces.empty());
    EXPECT_EQ(layout.lineCount(), 1);
    EXPECT_FLOAT_EQ(layout.width, 0);
}

TEST(TextLayoutTest, MalformedUtf8DoesNotStopTheLayout) {
    // 0xC3 opens a two-byte sequence that the space breaks off, and 0xFF and 0xFE never occur in
    // UTF-8. The space before "end" also closes the hex escape, which would otherwise take in the
    // "e".
    const TextLayout layout = LayoutText(Request(std::string("ok \xC3 \xFF\xFE end")));
    EXPECT_EQ(layout.lineCount(), 1);
    EXPECT_GT(layout.width, 0);
}

}  // namespace
