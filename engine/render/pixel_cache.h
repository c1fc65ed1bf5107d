#pragma once

#include <filesystem>

struct SDL_Surface;

namespace engine {

// Pictures kept between runs as the pixels they were drawn with, so the next start draws
// them without decoding or scaling. One file a picture and size in `folder`, holding the
// source file's size, times and inode, SDL's version (whose scaling made the pixels) and a
// checksum of the pixels: a copy whose source changed, or that is cut short, damaged or
// unreadable, is not used, and the caller decodes as it would without a cache. Nothing here
// throws.
class PixelCache {
  public:
    explicit PixelCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The ARGB8888 pixels stored for `source` at width x height (the caller frees them), or
    // null when there is no good copy.
    SDL_Surface* Load(const std::filesystem::path& source, int width, int height) const;
    // Keeps a copy of `pixels` (ARGB8888) for `source` at their size. A copy that cannot be
    // written is skipped: it only costs a decode next time.
    void Store(const std::filesystem::path& source, const SDL_Surface& pixels) const;

    // The file holding `source` at width x height.
    std::filesystem::path FileFor(const std::filesystem::path& source, int width, int height) const;
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    // Whether this run has removed what a killed writer left in the folder (done before the
    // first copy it writes, so a start that writes nothing pays nothing).
    mutable bool swept_ = false;
};

}  // namespace engine
