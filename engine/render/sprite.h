#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/asset.h"

struct SDL_Surface;

namespace engine {

class Resources;

// Border of a nine-slice sprite in sprite pixels (left, bottom, right, top as authored).
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// An image loaded from a PNG (or made from pixels): its pixels stay in memory so any
// renderer can make a texture of it. One sprite pixel is one canvas unit at native size.
// A "NAME.png.meta" file beside the PNG may give {"border": [left, bottom, right, top]}.
// Loading reads the PNG's header (its size) only; the pixels are decoded when first asked
// for, so a catalogue of images costs little until its images are shown.
class Sprite : public Asset {
  public:
    // Throws AssetError naming the file when it is not an image (a file whose PNG header
    // cannot be read is decoded at once, so its error is the decoder's).
    static std::shared_ptr<Sprite> Load(const std::filesystem::path& file);
    // The same, told whether the border file is there, by one who knows.
    static std::shared_ptr<Sprite> Load(const std::filesystem::path& file, bool hasBorderFile);
    // The border file beside a picture: `file` + ".meta".
    static std::filesystem::path BorderFileOf(const std::filesystem::path& file);
    // RGBA bytes, row by row, 4 bytes a pixel.
    static std::shared_ptr<Sprite> FromRgba(int width, int height, const std::uint8_t* rgba,
                                            std::string name);
    ~Sprite() override;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const SpriteBorder& border() const { return border_; }
    void SetBorder(SpriteBorder border) { border_ = border; }
    // Pixels in ARGB8888 (owned by the sprite), decoded on the first call. Null, after one
    // warning naming the file, when the file no longer decodes to an image of the header's size.
    SDL_Surface* surface() const;
    bool decoded() const { return surface_ != nullptr; }
    // The PNG the pixels are decoded from; empty for a sprite made from pixels.
    const std::filesystem::path& file() const { return file_; }
    // Frees the decoded pixels of a sprite loaded from a file once a renderer holds a
    // texture of it; they are decoded again if asked for later (a screenshot, a texture
    // made anew). A sprite made from pixels has nothing to decode them from and keeps them.
    void ReleasePixels() const;
    // Unique for the life of the process, so caches never confuse a new sprite with a dead one.
    std::uint64_t id() const { return id_; }

  private:
    explicit Sprite(SDL_Surface* surface);
    Sprite(int width, int height, std::filesystem::path file);
    mutable SDL_Surface* surface_;
    std::filesystem::path file_;  // where the pixels are decoded from, until they are
    mutable bool decodeFailed_ = false;
    int width_;
    int height_;
    SpriteBorder border_;
    std::uint64_t id_;
};

// Lets Resources load "*.png" files as sprites.
void RegisterSpriteLoader(Resources& resources);

}  // namespace engine
