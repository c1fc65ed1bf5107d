/*
 * Draws emoji text with SDL_ttf and returns it as a premultiplied float Image. Open starts the
 * library when needed and hands the caller sole ownership of a font handle, which the destructor
 * closes. Render takes UTF-32 text through ToUtf8 to an SDL surface, converts that to a fixed byte
 * order and passes tightly packed rows to FromStraightRgba8. An EmojiFont must be destroyed before
 * TTF_Quit, because its destructor still calls SDL_ttf.
 */
#include "emoji_font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace icons {

std::string ToUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Four-byte form: U+1F600 becomes F0 9F 98 80. Values are not range-checked here, so
            // callers pass valid scalar values.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::unique_ptr<EmojiFont> EmojiFont::Open(const std::string& path, std::string* error) {
    // TTF_Init counts its calls, so skipping it when already started lets a single TTF_Quit
    // balance any number of Open calls.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        *error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), kNotoStrikeSize);
    if (font == nullptr) {
        *error = "cannot open font " + path + ": " + TTF_GetError();
        return nullptr;
    }
    return std::unique_ptr<EmojiFont>(new EmojiFont(font));
}

EmojiFont::~EmojiFont() {
    TTF_CloseFont(font_);
}

bool EmojiFont::Provides(char32_t code_point) const {
    return TTF_GlyphIsProvided32(font_, code_point) != 0;
}

Image EmojiFont::Render(const std::u32string& text, std::string* error) const {
    const SDL_Color white{255, 255, 255, 255};  // colour glyphs keep their own colours
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, ToUtf8(text).c_str(), white);
    if (rendered == nullptr) {
        *error = std::string("cannot render: ") + TTF_GetError();
        return {};
    }
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness, which is the layout
    // FromStraightRgba8 reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        *error = std::string("cannot convert glyph pixels: ") + SDL_GetError();
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may exceed w * 4 because of padding; the destination
        // has no padding.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy_n(row, static_cast<size_t>(rgba->w) * 4,
                    bytes.data() + static_cast<size_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    Image image = FromStraightRgba8(rgba->w, rgba->h, bytes);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace icons
