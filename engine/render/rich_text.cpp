/*
 * Parses simple markup into styled spans in one pass from left to right. Plain characters gather
 * in a buffer, and a recognised tag first flushes that buffer under the style in force, then
 * changes the style stack. Closing a tag out of order removes only its own effect. Colour values
 * are parsed by ParseColorName, which also works alone.
 */
#include "engine/render/rich_text.h"

#include <array>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The complete style in force at one nesting depth, not just what its tag changed, so the top of
// the stack is all that flush needs.
struct Style {
    bool bold;
    bool italic;
    std::optional<Color> color;
};
}  // namespace

std::optional<Color> ParseColorName(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
        if (text.size() != 6 && text.size() != 8) return std::nullopt;
        // Alpha starts at 1, so six digits give an opaque colour. "#FF8000" becomes 1, about
        // 0.502, 0 and 1.
        std::array<float, 4> channels = {1, 1, 1, 1};
        for (std::size_t i = 0; i < text.size() / 2; ++i) {
            const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    // The match is exact and case-sensitive: "Red" finds nothing.
    for (const Named& n : kNames) {
        if (n.name == text) return n.color;
    }
    return std::nullopt;
}

std::vector<TextSpan> ParseRichText(std::string_view text, bool bold, bool italic) {
    std::vector<TextSpan> spans;
    // Holds one entry more than open: stack[i + 1] is the style that open[i] produced, and
    // stack[0] is the base, which no closing tag removes.
    std::vector<Style> stack{{bold, italic, std::nullopt}};
    // Open tags, so a closing tag pops only what its own kind pushed.
    std::vector<char> open;
    std::string current;
    // Must run before the stack changes, because it reads the style from the top. Text in the same
    // style as the last span is joined to it, so "a<b></b>b" gives one span.
    auto flush = [&] {
        if (current.empty()) return;
        const Style& s = stack.back();
        if (!spans.empty() && spans.back().bold == s.bold && spans.back().italic == s.italic &&
            spans.back().color == s.color) {
            spans.back().text += current;
        } else {
            spans.push_back({current, s.bold, s.italic, s.color});
        }
        current.clear();
    };
    auto closeTag = [&](char kind) {
        // Searches from the innermost tag outwards. When none of this kind is open, nothing
        // happens and the stray closing tag vanishes from the text.
        for (std::size_t i = open.size(); i-- > 0;) {
            if (open[i] != kind) continue;
            flush();
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            // Styles above the removed one were built on top of it; rebuild them from the base.
            for (std::size_t j = i + 1; j < stack.size(); ++j) {
                // After "<b><i>x</b>" the italic entry is still bold. Rebuilding it on the base
                // leaves only italic for what follows. A colour is taken from the old entry, since
                // open records only the kind of tag.
                Style rebuilt = stack[j - 1];
                if (open[j - 1] == 'b') rebuilt.bold = true;
                if (open[j - 1] == 'i') rebuilt.italic = true;
                if (open[j - 1] == 'c') rebuilt.color = stack[j].color;
                stack[j] = rebuilt;
            }
            return;
        }
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            current += text[i++];
            continue;
        }
        const std::size_t close = text.find('>', i);
        if (close == std::string_view::npos) {
            current += text.substr(i);
            break;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        Style next = stack.back();
        char kind = 0;
        if (tag == "b") {
            next.bold = true;
            kind = 'b';
        } else if (tag == "i") {
            next.italic = true;
            kind = 'i';
        } else if (tag.starts_with("color=")) {
            std::string_view value = tag.substr(6);
            // Strips one matching pair of quotes. The size test keeps a lone quote from counting
            // as both ends.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            // An unreadable colour leaves kind at 0, so the tag is kept as text below.
            if (auto color = ParseColorName(value)) {
                next.color = color;
                kind = 'c';
            }
        } else if (tag == "/b" || tag == "/i" || tag == "/color") {
            closeTag(tag == "/b" ? 'b' : tag == "/i" ? 'i' : 'c');
            i = close + 1;
            continue;
        }
        if (kind == 0) {  // not a tag we know: keep it as text
            // Takes only the bracket, not the whole tag, so a real tag further in is still found:
            // in "<x<b>y" the "<x" is text and y is bold.
            current += '<';
            ++i;
            continue;
        }
        flush();
        stack.push_back(next);
        open.push_back(kind);
        i = close + 1;
    }
    flush();
    return spans;
}

}  // namespace engine
