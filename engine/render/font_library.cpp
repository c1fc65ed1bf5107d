/*
 * Opens fonts through SDL_ttf on demand and caches them by face and size, so repeated requests
 * return the same handle. The cache owns the handles, and callers must not close them. When
 * SDL_ttf fails to start, every lookup yields null and both glyph queries answer false.
 */
#include "engine/render/font_library.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {
const char* FontFile(FontFace face) {
    switch (face) {
        case FontFace::Regular:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        case FontFace::Bold:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        case FontFace::Emoji:
            return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    }
    return "";
}
}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        LogWarning(std::string("text cannot be drawn: SDL_ttf failed to start (") + TTF_GetError() + ")");
        return;
    }
    ready_ = true;
}

FontLibrary::~FontLibrary() {
    // At process exit; SDL_ttf has no exit-time teardown of its own, so this runs first.
    for (auto& [key, font] : fonts_) {
        // Failed opens are stored as null entries. Fonts have to be closed before TTF_Quit shuts
        // the library down.
        if (font) TTF_CloseFont(font);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize) {
    if (!ready_) return nullptr;
    // The size is settled before the key is built, so 0 and 1 share one entry, and so do 2048 and
    // 5000.
    const int size = face == FontFace::Emoji ? kEmojiStrikeSize : std::clamp(pixelSize, 1, 2048);
    auto key = std::make_pair(face, size);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(FontFile(face), size);
    if (!font) {
        // Tracked per face, not per size, so a missing file requested at ten sizes logs once.
        if (!warned_[face]) {
            warned_[face] = true;
            LogWarning(std::string("cannot open the font ") + FontFile(face) + " (" + TTF_GetError() +
                       "); its text is not drawn");
        }
    } else if (face != FontFace::Emoji) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A null is cached too, so a failed open is not retried for that face and size.
    fonts_[key] = font;
    return font;
}

bool FontLibrary::HasEmoji(char32_t codepoint) {
    TTF_Font* font = Get(FontFace::Emoji, kEmojiStrikeSize);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codepoint)) != 0;
}

bool FontLibrary::HasTextGlyph(char32_t codepoint) {
    // Glyph coverage does not depend on size; 16 merely selects a cache entry.
    TTF_Font* font = Get(FontFace::Regular, 16);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codepoint)) != 0;
}

}  // namespace engine
