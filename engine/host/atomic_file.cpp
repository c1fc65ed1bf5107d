#include "engine/host/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

[[noreturn]] void ThrowIo(const std::string& what, const std::filesystem::path& path, int error) {
    throw IoError(what + " " + path.string() + ": " + std::strerror(error), error);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now so the caller sees close's error (some file systems report write errors there).
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// Opens a new file beside `file` with a name no one else is using: `.<name>.tmp-<pid>-<n>`.
// O_EXCL makes the name ours even with other writers in this or another process.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& tempPath) {
    const std::string prefix = "." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int n = 0;; ++n) {
        tempPath = FolderOf(file) / (prefix + std::to_string(n));
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& file) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowIo("cannot write", file, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) ThrowIo("cannot open folder", folder, errno);
    // Some file systems cannot sync a folder at all; the rename is then as durable as they allow.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        ThrowIo("cannot sync folder", folder, errno);
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path tempPath;
    FileDescriptor fd(CreateTemporary(file, tempPath));
    if (fd.get() < 0) ThrowIo("cannot create a temporary file to write", file, errno);
    try {
        WriteAll(fd.get(), bytes, file);
        if (::fsync(fd.get()) != 0) ThrowIo("cannot sync", file, errno);
        if (fd.Close() != 0) ThrowIo("cannot write", file, errno);
        if (::rename(tempPath.c_str(), file.c_str()) != 0) ThrowIo("cannot replace", file, errno);
    } catch (...) {
        ::unlink(tempPath.c_str());
        throw;
    }
    SyncFolder(FolderOf(file));
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        ThrowIo("cannot open", file, errno);
    }
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowIo("cannot read", file, errno);
        }
        if (got == 0) return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

std::filesystem::path KeepAside(const std::filesystem::path& file, std::string_view reason, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.filename().string() + "." + std::string(reason) + "-" + stamp;

    for (int n = 1;; ++n) {
        const auto aside = FolderOf(file) / (n == 1 ? base : base + "-" + std::to_string(n));
        // RENAME_NOREPLACE refuses to clobber a file kept aside earlier, even one that appears
        // between our check and the move.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) ThrowIo("cannot keep aside", file, errno);
        // The file system has no no-replace rename: check, then move.
        std::error_code ignored;
        if (std::filesystem::exists(aside, ignored)) continue;
        if (::rename(file.c_str(), aside.c_str()) == 0) return aside;
        ThrowIo("cannot keep aside", file, errno);
    }
}

std::filesystem::path KeepAside(const std::filesystem::path& file, std::string_view reason) {
    return KeepAside(file, reason, std::time(nullptr));
}

}  // namespace engine
