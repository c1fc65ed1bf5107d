#include "engine/render/text_layout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/rich_text.h"
#include "engine/render/utf8.h"

namespace engine {

namespace {

// Emoji are drawn a little taller than a capital letter, centred on the line.
constexpr float kEmojiHeightOfLine = 0.95f;

// Zero-width joiner, emoji variation selector, keycap mark, skin tones and tag characters: they
// modify a neighbouring emoji and are not drawn by themselves.
bool IsEmojiJoiner(char32_t cp) {
    return cp == 0x200D || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

// The no-break space is not listed, so it stays inside its word and gives no place to wrap.
bool IsSpace(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// One measured stretch of a line: same span, same font, no break inside.
struct Segment {
    std::string text;
    FontFace face;
    bool italic;
    // Compared by address when segments are built, and read again for the colour when pieces are
    // merged.
    const TextSpan* span;
    bool space;
    float width = 0;
};

enum class TokenKind { Word, Space, Newline };
// A word can hold several segments: "un<b>do</b>" is one Word in two fonts, so wrapping moves it
// as a whole.
struct Token {
    TokenKind kind;
    std::vector<Segment> segments;
    float width = 0;
};

class Measurer {
  public:
    explicit Measurer(int pixelSize) : pixelSize_(pixelSize) {
        FontLibrary& fonts = FontLibrary::Instance();
        if (TTF_Font* regular = fonts.Get(FontFace::Regular, pixelSize)) {
            fontHeight_ = static_cast<float>(TTF_FontHeight(regular));
            lineSkip_ = static_cast<float>(TTF_FontLineSkip(regular));
        }
    }

    float Width(const std::string& text, FontFace face, bool italic) const {
        if (text.empty()) return 0;
        TTF_Font* font = FontLibrary::Instance().Get(face, pixelSize_);
        if (!font) return 0;
        int w = 0, h = 0;
        if (face != FontFace::Emoji) TTF_SetFontStyle(font, italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        if (face != FontFace::Emoji) TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
        // The emoji font is opened only for text that has emoji: it is large.
        if (face == FontFace::Emoji) {
            const auto emojiHeight = static_cast<float>(TTF_FontHeight(font));
            return emojiHeight > 0 ? static_cast<float>(w) * EmojiHeight() / emojiHeight : 0;
        }
        return static_cast<float>(w);
    }

    float fontHeight() const { return fontHeight_; }
    float lineSkip() const { return lineSkip_; }
    // Whole pixels, so the cast to an integer pixel size in LayoutText loses nothing.
    float EmojiHeight() const { return std::round(fontHeight_ * kEmojiHeightOfLine); }

  private:
    int pixelSize_;
    float fontHeight_ = 0;
    float lineSkip_ = 0;
};

// Splits the spans into words, spaces and line breaks, each made of font-uniform segments.
std::vector<Token> Tokenize(const std::vector<TextSpan>& spans) {
    std::vector<Token> tokens;
    // Finds the segment to append to, starting a new token when the kind changes and a new segment
    // when the font or span does. Italic needs no test of its own, because it follows from those
    // two. The reference is good only until the next call, which may grow the vectors.
    auto segmentFor = [&](TokenKind kind, FontFace face, bool italic, const TextSpan* span) -> Segment& {
        if (tokens.empty() || tokens.back().kind != kind || kind == TokenKind::Newline)
            tokens.push_back({kind, {}});
        auto& segments = tokens.back().segments;
        if (segments.empty() || segments.back().face != face || segments.back().span != span) {
            segments.push_back({"", face, italic, span, kind == TokenKind::Space});
        }
        return segments.back();
    };
    for (const TextSpan& span : spans) {
        const FontFace textFace = span.bold ? FontFace::Bold : FontFace::Regular;
        std::size_t at = 0;
        // Starts afresh for each span, so a joiner that opens a span is dropped.
        bool inEmoji = false;
        while (at < span.text.size()) {
            const std::size_t start = at;
            // Moves at past the codepoint, which is what advances the loop; the bytes between
            // start and at are kept as written.
            const char32_t cp = DecodeUtf8(span.text, at);
            const std::string_view bytes(span.text.data() + start, at - start);
            // Dropped, so "\r\n" counts as one line break.
            if (cp == '\r') continue;
            if (cp == '\n') {
                tokens.push_back({TokenKind::Newline, {}});
                inEmoji = false;
                continue;
            }
            if (IsSpace(cp)) {
                // Tabs and the wide U+3000 space are also written as one ordinary space.
                segmentFor(TokenKind::Space, textFace, span.italic, &span).text += ' ';
                inEmoji = false;
                continue;
            }
            if (IsEmojiJoiner(cp)) {
                // Belongs to the emoji before it; on its own it has nothing to draw.
                if (inEmoji) segmentFor(TokenKind::Word, FontFace::Emoji, false, &span).text += bytes;
                continue;
            }
            bool emoji = IsEmojiCodepoint(cp);
            // Below U+2000 the emoji font is not asked, so digits and Latin letters stay in the
            // text font even when a selector follows.
            if (!emoji && cp >= 0x2000) {
                FontLibrary& fonts = FontLibrary::Instance();
                // Looks ahead on a copy of the position, so the selector is not consumed. The next
                // pass meets it as a joiner and appends it to this emoji.
                std::size_t peek = at;
                // A symbol asked for in emoji style by a following variation selector, or one
                // the text font lacks: the emoji font stands in when it has it.
                const bool asksForEmoji = at < span.text.size() && DecodeUtf8(span.text, peek) == 0xFE0F;
                emoji = (asksForEmoji || !fonts.HasTextGlyph(cp)) && fonts.HasEmoji(cp);
            }
            inEmoji = emoji;
            segmentFor(TokenKind::Word, emoji ? FontFace::Emoji : textFace, emoji ? false : span.italic,
                       &span)
                .text += bytes;
        }
    }
    return tokens;
}

// Every segment measured, and each token's width the sum of its segments'.
void MeasureTokens(std::vector<Token>& tokens, const Measurer& measure) {
    for (Token& token : tokens) {
        for (Segment& s : token.segments) {
            s.width = measure.Width(s.text, s.face, s.italic);
            token.width += s.width;
        }
    }
}

struct LineItem {
    Segment segment;
    float x;
};
using Line = std::vector<LineItem>;

// The lines being filled by the break phase, and the pen position on the last one.
struct LineBuilder {
    std::vector<Line> lines = std::vector<Line>(1);
    float x = 0;

    void NewLine() {
        lines.emplace_back();
        x = 0;
    }
    void Place(const Segment& s) {
        lines.back().push_back({s, x});
        x += s.width;
    }
    bool LineHasWord() const {
        return std::any_of(lines.back().begin(), lines.back().end(),
                           [](const LineItem& item) { return !item.segment.space; });
    }
};

// A word too wide for a line of its own: broken between letters, each piece as long as fits.
void BreakBetweenLetters(const Token& word, float wrapWidth, const Measurer& measure, LineBuilder& out) {
    for (const Segment& s : word.segments) {
        std::size_t at = 0;
        Segment piece{"", s.face, s.italic, s.span, false};
        while (at < s.text.size()) {
            const std::size_t start = at;
            DecodeUtf8(s.text, at);
            std::string candidate = piece.text + s.text.substr(start, at - start);
            const float w = measure.Width(candidate, s.face, s.italic);
            if (!piece.text.empty() && out.x + w > wrapWidth) {
                piece.width = measure.Width(piece.text, s.face, s.italic);
                out.Place(piece);
                out.NewLine();
                piece.text = s.text.substr(start, at - start);
            } else {
                piece.text = std::move(candidate);
            }
        }
        if (!piece.text.empty()) {
            piece.width = measure.Width(piece.text, s.face, s.italic);
            out.Place(piece);
        }
    }
}

// Break: the measured tokens placed on lines. "\n" starts a line; with a wrap width (more than
// 0) a word that does not fit after another one starts a line too.
std::vector<Line> BreakLines(const std::vector<Token>& tokens, float wrapWidth, const Measurer& measure) {
    const bool wrap = wrapWidth > 0;
    LineBuilder out;
    for (const Token& token : tokens) {
        if (token.kind == TokenKind::Newline) {
            out.NewLine();
            continue;
        }
        if (token.kind == TokenKind::Space) {
            for (const Segment& s : token.segments) out.Place(s);
            continue;
        }
        if (wrap && out.LineHasWord() && out.x + token.width > wrapWidth) out.NewLine();
        if (wrap && token.width > wrapWidth - out.x) {
            BreakBetweenLetters(token, wrapWidth, measure, out);
            continue;
        }
        for (const Segment& s : token.segments) out.Place(s);
    }
    return std::move(out.lines);
}

// Trim: spaces that end a line take no room; a line that starts with them after a wrap drops
// them too.
void TrimLines(std::vector<Line>& lines, bool wrapped) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& items = lines[i];
        while (!items.empty() && items.back().segment.space) items.pop_back();
        if (i > 0 && wrapped) {
            std::size_t lead = 0;
            while (lead < items.size() && items[lead].segment.space) ++lead;
            if (lead > 0 && lead < items.size()) {
                const float shift = items[lead].x;
                items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(lead));
                for (auto& item : items) item.x -= shift;
            }
        }
    }
}

// Merge: neighbours of the same font and style on a line become one piece (one texture).
std::vector<TextPiece> MergeLine(const Line& items, int lineIndex) {
    std::vector<TextPiece> merged;
    for (const LineItem& item : items) {
        const Segment& s = item.segment;
        const bool hasColor = s.span->color.has_value();
        const Color color = s.span->color.value_or(Color::White());
        if (!merged.empty() && merged.back().face == s.face && merged.back().italic == s.italic &&
            merged.back().hasColor == hasColor && merged.back().color == color) {
            merged.back().text += s.text;
            continue;
        }
        TextPiece piece;
        piece.text = s.text;
        piece.face = s.face;
        piece.italic = s.italic;
        piece.hasColor = hasColor;
        piece.color = color;
        piece.x = item.x;
        piece.line = lineIndex;
        merged.push_back(std::move(piece));
    }
    return merged;
}

// The merged pieces of a line measured afresh and sized for their font; returns the line's width.
float SizePieces(std::vector<TextPiece>& merged, int pixelSize, const Measurer& measure) {
    const float emojiHeight = measure.EmojiHeight();
    float lineWidth = 0;
    for (TextPiece& piece : merged) {
        piece.width = measure.Width(piece.text, piece.face, piece.italic);
        if (piece.face == FontFace::Emoji) {
            piece.pixelSize = static_cast<int>(emojiHeight);
            piece.height = emojiHeight;
        } else {
            piece.pixelSize = pixelSize;
            piece.height = measure.fontHeight();
        }
        lineWidth = std::max(lineWidth, piece.x + piece.width);
    }
    // Re-measuring merged pieces can shift them by kerning; keep pieces from overlapping.
    for (std::size_t p = 1; p < merged.size(); ++p) {
        merged[p].x = std::max(merged[p].x, merged[p - 1].x + merged[p - 1].width);
        lineWidth = std::max(lineWidth, merged[p].x + merged[p].width);
    }
    return lineWidth;
}

// Align: the pieces of one line moved within the box and down to the line's place, on whole
// pixels; emoji are centred on the text's height.
void AlignLine(std::vector<TextPiece>& pieces, float lineWidth, float top, const TextLayoutRequest& request,
               const Measurer& measure) {
    float offset = 0;
    if (request.align == HorizontalAlign::Center) offset = (request.boxWidth - lineWidth) / 2;
    if (request.align == HorizontalAlign::Right) offset = request.boxWidth - lineWidth;
    for (TextPiece& piece : pieces) {
        piece.x = std::round(piece.x + offset);
        piece.y = std::round(top + (measure.fontHeight() - piece.height) / 2);
    }
}

}  // namespace

bool IsEmojiCodepoint(char32_t cp) {
    // The skin tones inside this range are left out, since they modify an emoji rather than being
    // one.
    if (cp >= 0x1F000 && cp <= 0x1FAFF) return cp < 0x1F3FB || cp > 0x1F3FF;
    // Symbols and dingbats with emoji presentation by default.
    static constexpr char32_t kDefaultEmoji[] = {
        0x231A, 0x231B, 0x23E9, 0x23EA, 0x23EB, 0x23EC, 0x23F0, 0x23F3, 0x25FD, 0x25FE, 0x2614, 0x2615,
        0x2648, 0x2649, 0x264A, 0x264B, 0x264C, 0x264D, 0x264E, 0x264F, 0x2650, 0x2651, 0x2652, 0x2653,
        0x267F, 0x2693, 0x26A1, 0x26AA, 0x26AB, 0x26BD, 0x26BE, 0x26C4, 0x26C5, 0x26CE, 0x26D4, 0x26EA,
        0x26F2, 0x26F3, 0x26F5, 0x26FA, 0x26FD, 0x2705, 0x270A, 0x270B, 0x2728, 0x274C, 0x274E, 0x2753,
        0x2754, 0x2755, 0x2757, 0x2795, 0x2796, 0x2797, 0x27B0, 0x27BF, 0x2B1B, 0x2B1C, 0x2B50, 0x2B55};
    return std::find(std::begin(kDefaultEmoji), std::end(kDefaultEmoji), cp) != std::end(kDefaultEmoji);
}

TextLayout LayoutText(const TextLayoutRequest& request) {
    const Measurer measure(request.pixelSize);
    const std::vector<TextSpan> spans =
        request.rich ? ParseRichText(request.text, request.bold, request.italic)
                     : std::vector<TextSpan>{{request.text, request.bold, request.italic, std::nullopt}};
    std::vector<Token> tokens = Tokenize(spans);
    MeasureTokens(tokens, measure);

    std::vector<Line> lines = BreakLines(tokens, request.wrapWidth, measure);
    TrimLines(lines, request.wrapWidth > 0);

    TextLayout layout;
    layout.lineHeight = measure.lineSkip() * request.lineSpacing;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<TextPiece> pieces = MergeLine(lines[i], static_cast<int>(i));
        const float lineWidth = SizePieces(pieces, request.pixelSize, measure);
        AlignLine(pieces, lineWidth, static_cast<float>(i) * layout.lineHeight, request, measure);
        for (TextPiece& piece : pieces) layout.pieces.push_back(std::move(piece));
        layout.lineWidths.push_back(lineWidth);
        layout.width = std::max(layout.width, lineWidth);
    }
    layout.height =
        lines.empty() ? 0 : static_cast<float>(lines.size() - 1) * layout.lineHeight + measure.fontHeight();
    return layout;
}

}  // namespace engine
