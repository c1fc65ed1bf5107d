#pragma once

#include <memory>
#include <string>

#include "image.h"

typedef struct _TTF_Font TTF_Font;

namespace icons {

// Noto Color Emoji is a bitmap (CBDT) font with a single strike; SDL_ttf renders its
// glyphs in colour when opened at that strike's size.
inline constexpr int kNotoStrikeSize = 109;

class EmojiFont {
  public:
    // Opens the font, or returns null and sets *error.
    static std::unique_ptr<EmojiFont> Open(const std::string& path, std::string* error);
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    bool Provides(char32_t code_point) const;

    // Renders the code points as one run of text (so joined sequences can shape into one
    // glyph). Returns an empty image and sets *error on failure.
    Image Render(const std::u32string& text, std::string* error) const;

  private:
    explicit EmojiFont(TTF_Font* font) : font_(font) {}
    TTF_Font* font_;
};

std::string ToUtf8(const std::u32string& text);

}  // namespace icons
