#include "engine/render/font_library.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/pread_stream.h"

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
    for (auto& [face, fonts] : open_) {
        for (OpenFont& open : fonts) TTF_CloseFont(open.font);
    }
    if (ready_) TTF_Quit();
}

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize) {
    if (!ready_ || missing_[face]) return nullptr;
    const int size = face == FontFace::Emoji ? kEmojiStrikeSize : std::clamp(pixelSize, 1, 2048);
    std::vector<OpenFont>& fonts = open_[face];
    ++uses_;
    for (OpenFont& open : fonts) {
        if (open.size == size) {
            open.lastUsed = uses_;
            return open.font;
        }
    }
    if (fonts.size() >= kOpenSizesPerFace) {
        // Resizing keeps the face's tables; only the glyph cache starts again.
        auto least = std::min_element(fonts.begin(), fonts.end(), [](const OpenFont& a, const OpenFont& b) {
            return a.lastUsed < b.lastUsed;
        });
        if (TTF_SetFontSize(least->font, size) == 0) {
            least->size = size;
            least->lastUsed = uses_;
            return least->font;
        }
        TTF_CloseFont(least->font);
        fonts.erase(least);
    }
    // FreeType seeks before each of its many small reads; SDL's file stream makes that two
    // system calls a read, this one one (a few thousand fewer before the first frame).
    std::string why;
    SDL_RWops* stream = OpenPreadStream(FontFile(face), why);
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, size) : nullptr;
    if (!font) {
        missing_[face] = true;
        if (stream) why = TTF_GetError();
        LogWarning(std::string("cannot open the font ") + FontFile(face) + " (" + why +
                   "); its text is not drawn");
        return nullptr;
    }
    if (face != FontFace::Emoji) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts.push_back({font, size, uses_});
    return font;
}

bool FontLibrary::HasEmoji(char32_t codepoint) {
    TTF_Font* font = Get(FontFace::Emoji, kEmojiStrikeSize);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codepoint)) != 0;
}

bool FontLibrary::HasTextGlyph(char32_t codepoint) {
    // Which glyphs a face has does not depend on the size: any open size answers.
    const auto& fonts = open_[FontFace::Regular];
    TTF_Font* font = fonts.empty() ? Get(FontFace::Regular, 16) : fonts.front().font;
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codepoint)) != 0;
}

std::size_t FontLibrary::openFonts() const {
    std::size_t count = 0;
    for (const auto& [face, fonts] : open_) count += fonts.size();
    return count;
}

}  // namespace engine
