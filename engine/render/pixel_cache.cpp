#include "engine/render/pixel_cache.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "engine/assets/decode_limits.h"
#include "engine/host/atomic_file.h"

namespace engine {

namespace {
// Bumped whenever the layout or the way the pixels are made changes, so old copies are
// never taken for new ones.
constexpr std::array<char, 8> kMagic = {'H', 'K', 'P', 'I', 'X', '1', '\n', '\0'};

// What a copy was made from; the file's first bytes, followed by the source's path and the
// pixels, row by row without padding.
struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint64_t sourceBytes = 0;
    std::int64_t sourceModifiedNs = 0;
    std::int64_t sourceChangedNs = 0;
    std::uint64_t sourceInode = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t pathBytes = 0;
    std::uint32_t sdlVersion = 0;  // the scaling is SDL's, so another SDL may scale otherwise
    std::uint64_t checksum = 0;
};
static_assert(sizeof(Header) == 64);

// What tells one version of a source from another: a file replaced by another is another
// inode, one rewritten in place has new times.
struct SourceStamp {
    std::uint64_t bytes;
    std::int64_t modifiedNs;
    std::int64_t changedNs;
    std::uint64_t inode;
};

std::optional<SourceStamp> StampOf(const std::filesystem::path& source) {
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const auto ns = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return SourceStamp{static_cast<std::uint64_t>(info.st_size), ns(info.st_mtim), ns(info.st_ctim),
                       static_cast<std::uint64_t>(info.st_ino)};
}

// A hash of the pixels, 8 bytes at a time: any damaged copy is caught, at a fraction of the
// cost of decoding.
std::uint64_t Checksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        hash = (hash ^ word) * 0x100000001b3ull;
    }
    for (; at < size; ++at) hash = (hash ^ bytes[at]) * 0x100000001b3ull;
    return hash ^ size;
}

std::uint32_t SdlVersion() {
    SDL_version version;
    SDL_GetVersion(&version);
    return version.major * 10000u + version.minor * 100u + version.patch;
}

std::string SourceKey(const std::filesystem::path& source) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(source, ec);
    return (ec ? source : absolute).lexically_normal().string();
}

bool ReadAll(int fd, void* into, std::size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(std::FILE* out, const void* bytes, std::size_t size) {
    return std::fwrite(bytes, 1, size, out) == size;
}

// Pixels, in the file's layout, of a surface whose rows may be padded.
std::string TightPixels(const SDL_Surface& pixels) {
    const std::size_t row = static_cast<std::size_t>(pixels.w) * 4;
    std::string bytes(row * static_cast<std::size_t>(pixels.h), '\0');
    for (int y = 0; y < pixels.h; ++y)
        std::memcpy(
            bytes.data() + row * static_cast<std::size_t>(y),
            static_cast<const std::uint8_t*>(pixels.pixels) + static_cast<std::size_t>(y) * pixels.pitch,
            row);
    return bytes;
}
}  // namespace

std::filesystem::path PixelCache::FileFor(const std::filesystem::path& source, int width, int height) const {
    const std::string key = SourceKey(source);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.argb", static_cast<unsigned long long>(hash), width,
                  height);
    return folder_ / name;
}

SDL_Surface* PixelCache::Load(const std::filesystem::path& source, int width, int height) const {
    if (width <= 0 || height <= 0 || PictureBeyondLimits(width, height)) return nullptr;
    const auto stamp = StampOf(source);
    if (!stamp) return nullptr;
    const std::string key = SourceKey(source);
    const int fd = ::open(FileFor(source, width, height).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    Header header;
    std::string path(key.size(), '\0');
    struct stat info {};
    bool good = ::fstat(fd, &info) == 0 &&
                static_cast<std::uint64_t>(info.st_size) == sizeof(Header) + key.size() + pixelBytes &&
                ReadAll(fd, &header, sizeof header) && header.magic == kMagic &&
                header.sourceBytes == stamp->bytes && header.sourceModifiedNs == stamp->modifiedNs &&
                header.sourceChangedNs == stamp->changedNs && header.sourceInode == stamp->inode &&
                header.width == static_cast<std::uint32_t>(width) &&
                header.height == static_cast<std::uint32_t>(height) && header.pathBytes == key.size() &&
                header.sdlVersion == SdlVersion() && ReadAll(fd, path.data(), path.size()) && path == key;
    SDL_Surface* surface = nullptr;
    if (good) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        good = surface && surface->pitch == width * 4 && ReadAll(fd, surface->pixels, pixelBytes) &&
               Checksum(static_cast<const std::uint8_t*>(surface->pixels), pixelBytes) == header.checksum;
    }
    ::close(fd);
    if (!good && surface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}

void PixelCache::Store(const std::filesystem::path& source, const SDL_Surface& pixels) const {
    if (pixels.format->format != SDL_PIXELFORMAT_ARGB8888 || pixels.w <= 0 || pixels.h <= 0) return;
    const auto stamp = StampOf(source);
    if (!stamp) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return;
    const std::string key = SourceKey(source);
    const std::string bytes = TightPixels(pixels);
    Header header;
    header.sourceBytes = stamp->bytes;
    header.sourceModifiedNs = stamp->modifiedNs;
    header.sourceChangedNs = stamp->changedNs;
    header.sourceInode = stamp->inode;
    header.width = static_cast<std::uint32_t>(pixels.w);
    header.height = static_cast<std::uint32_t>(pixels.h);
    header.pathBytes = static_cast<std::uint32_t>(key.size());
    header.sdlVersion = SdlVersion();
    header.checksum = Checksum(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!swept_) {
        swept_ = true;
        RemoveDeadWritersTemporaries(folder_);
    }
    // Written beside the copy and renamed over it, so a reader never sees half a file. The
    // temporary is named as the atomic writer names its own, so the same sweep knows it.
    const std::filesystem::path file = FileFor(source, pixels.w, pixels.h);
    const std::filesystem::path temporary =
        folder_ / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-0");
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return;
    const bool written = WriteAll(out, &header, sizeof header) && WriteAll(out, key.data(), key.size()) &&
                         WriteAll(out, bytes.data(), bytes.size());
    if (std::fclose(out) != 0 || !written) {
        std::filesystem::remove(temporary, ec);
        return;
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace engine
