#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontFace { Regular, Bold, Emoji };

// The fonts text is drawn with: DejaVu Sans (regular and bold) for text and Noto Color Emoji
// for emoji. Noto Color Emoji holds only bitmaps at one strike size, so it is always opened at
// that size and its glyphs are scaled afterwards. Fonts are opened on first use and kept for
// the life of the process (they are read-only and shared by every renderer).
class FontLibrary {
  public:
    static constexpr int kEmojiStrikeSize = 109;

    static FontLibrary& Instance();

    // The font at a pixel size (Emoji ignores the size). Null, after one warning, when the
    // font file is missing.
    TTF_Font* Get(FontFace face, int pixelSize);
    // Whether the emoji font has a glyph for the code point.
    bool HasEmoji(char32_t codepoint);
    // Whether the text font (regular) has a glyph for the code point.
    bool HasTextGlyph(char32_t codepoint);

  private:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool ready_ = false;
    std::map<std::pair<FontFace, int>, TTF_Font*> fonts_;
    std::map<FontFace, bool> warned_;
};

}  // namespace engine
