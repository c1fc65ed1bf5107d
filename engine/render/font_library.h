#pragma once

#include <cstddef>
#include <map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontFace { Regular, Bold, Emoji };

// The fonts text is drawn with: DejaVu Sans (regular and bold) for text and Noto Color Emoji
// for emoji. Noto Color Emoji holds only bitmaps at one strike size, so it is always opened at
// that size and its glyphs are scaled afterwards.
//
// Every open font holds its own copy of the face's tables and glyph cache (about 140 KiB), and
// best-fit text probes many sizes, so only a few sizes of each face stay open: asking for
// another size resizes the one used least recently. A font from Get() is therefore only good
// until the next Get() of the same face at another size; use it at once.
class FontLibrary {
  public:
    static constexpr int kEmojiStrikeSize = 109;
    // Sizes of one face open at the same time.
    static constexpr std::size_t kOpenSizesPerFace = 4;

    static FontLibrary& Instance();

    // The font at a pixel size (Emoji ignores the size). Null, after one warning, when the
    // font file is missing.
    TTF_Font* Get(FontFace face, int pixelSize);
    // Whether the emoji font has a glyph for the code point.
    bool HasEmoji(char32_t codepoint);
    // Whether the text font (regular) has a glyph for the code point.
    bool HasTextGlyph(char32_t codepoint);
    // How many fonts are open now, over every face (for tests).
    std::size_t openFonts() const;

  private:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    struct OpenFont {
        TTF_Font* font = nullptr;
        int size = 0;
        unsigned long long lastUsed = 0;
    };

    bool ready_ = false;
    unsigned long long uses_ = 0;
    std::map<FontFace, std::vector<OpenFont>> open_;
    std::map<FontFace, bool> missing_;  // the file could not be opened (warned once)
};

}  // namespace engine
