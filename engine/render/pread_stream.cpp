/*
 * Adapts a regular file to SDL's stream callbacks using positioned reads. OpenPreadStream checks
 * the file and hangs a heap-allocated state on the stream, which the callbacks fetch back through
 * FileOf. Seek only moves the logical offset. Read serves bytes at that offset from the read-ahead
 * piece, refilling it or bypassing it through ReadAt. Close ends the descriptor, the state and the
 * stream together.
 */
#include "engine/render/pread_stream.h"

#include <SDL2/SDL_rwops.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

struct PreadFile {
    int fd = -1;
    // Taken once at open, for Size and seeks from the end; Read goes by what pread returns
    // instead.
    Sint64 size = 0;
    Sint64 offset = 0;
    // The last piece read ahead: FreeType's small reads mostly fall close to each other.
    std::array<char, 8192> ahead{};
    Sint64 aheadStart = 0;
    size_t aheadLength = 0;
};

// Up to `wanted` bytes at `at`, into `out`; fewer only at the end of the file or on an error.
size_t ReadAt(int fd, char* out, size_t wanted, Sint64 at) {
    size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(fd, out + got, wanted - got, at + static_cast<Sint64>(got));
        // A signal before any byte arrived is no error, so the same piece is asked for again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

PreadFile& FileOf(SDL_RWops* stream) {
    return *static_cast<PreadFile*>(stream->hidden.unknown.data1);
}

Sint64 Size(SDL_RWops* stream) {
    return FileOf(stream).size;
}

Sint64 Seek(SDL_RWops* stream, Sint64 offset, int whence) {
    PreadFile& file = FileOf(stream);
    const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? file.offset : file.size;
    // Only negative positions are refused; past the end, the next Read finds nothing and returns
    // 0.
    if (from + offset < 0) return SDL_SetError("seek before the start of the file");
    file.offset = from + offset;
    return file.offset;
}

size_t Read(SDL_RWops* stream, void* buffer, size_t size, size_t count) {
    PreadFile& file = FileOf(stream);
    if (size == 0 || count == 0) return 0;
    const size_t wanted = size * count;
    char* out = static_cast<char*>(buffer);
    size_t got = 0;
    while (got < wanted) {
        const Sint64 at = file.offset + static_cast<Sint64>(got);
        const Sint64 into = at - file.aheadStart;
        // With bytes 0 to 8191 held, 500 wanted at 8000 take 192 here; the next pass misses at
        // 8192, refills there and copies the other 308.
        if (into >= 0 && into < static_cast<Sint64>(file.aheadLength)) {
            const size_t n = std::min(wanted - got, file.aheadLength - static_cast<size_t>(into));
            std::memcpy(out + got, file.ahead.data() + into, n);
            got += n;
            continue;
        }
        if (wanted - got >= file.ahead.size()) {
            // A large piece goes straight to the caller.
            got += ReadAt(file.fd, out + got, wanted - got, at);
            // ReadAt has already retried, so a short count means the end or an error; the held
            // piece stays valid.
            break;
        }
        file.aheadStart = at;
        file.aheadLength = ReadAt(file.fd, file.ahead.data(), file.ahead.size(), at);
        if (file.aheadLength == 0) break;
    }
    file.offset += static_cast<Sint64>(got);
    return got / size;
}

size_t Write(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("the stream is read-only");
    return 0;
}

int Close(SDL_RWops* stream) {
    if (!stream) return 0;
    PreadFile* file = &FileOf(stream);
    const int status = ::close(file->fd);
    delete file;
    SDL_FreeRW(stream);
    return status == 0 ? 0 : -1;
}

}  // namespace

SDL_RWops* OpenPreadStream(const std::filesystem::path& path, std::string& error) {
    // Non-blocking, so that a FIFO by that name cannot hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        error = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        error = "not a regular file";
    // `error` doubles as the failure flag, so it must be empty on entry or a good file is refused.
    if (!error.empty()) {
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        error = SDL_GetError();
        ::close(fd);
        return nullptr;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = Size;
    stream->seek = Seek;
    stream->read = Read;
    stream->write = Write;
    stream->close = Close;
    // `aheadLength` starts at 0, so the first read cannot match the empty buffer.
    stream->hidden.unknown.data1 = new PreadFile{fd, static_cast<Sint64>(info.st_size), 0};
    return stream;
}

}  // namespace engine
