#include "engine/render/png_decode.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/decode_limits.h"

namespace engine {

namespace {
// Errors return to the setjmp in DecodeRows without printing: SDL_image reports them on the
// second try. Warnings keep libpng's default handler, as under SDL_image.
void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Everything between setjmp and a longjmp here is plain C data, so nothing is left undestroyed.
SDL_Surface* DecodeRows(std::FILE* file) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    SDL_Surface* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (surface) SDL_FreeSurface(surface);
        std::free(rows);
        return nullptr;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    const bool simple =
        depth == 8 && interlace == PNG_INTERLACE_NONE &&
        (colour == PNG_COLOR_TYPE_RGBA || colour == PNG_COLOR_TYPE_RGB) &&
        !png_get_valid(png, info, PNG_INFO_tRNS) &&
        !PictureBeyondLimits(static_cast<std::int64_t>(width), static_cast<std::int64_t>(height));
    if (!simple) png_longjmp(png, 1);
    // ARGB8888 is B, G, R, A in memory on a little-endian machine.
    png_set_bgr(png);
    if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!surface || !rows) png_longjmp(png, 1);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = static_cast<png_bytep>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    return surface;
}
}  // namespace

SDL_Surface* DecodePngArgb(const std::filesystem::path& file) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return nullptr;
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return nullptr;
    SDL_Surface* surface = DecodeRows(in);
    std::fclose(in);
    return surface;
}

}  // namespace engine
