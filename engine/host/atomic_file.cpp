#include "engine/host/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

std::filesystem::path WriteTarget(const std::filesystem::path& file) {
    std::filesystem::path target = file;
    // The kernel's own limit on links followed in one lookup.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error)) || error)
            return target;
        const auto next = std::filesystem::read_symlink(target, error);
        if (error) ThrowIo("cannot follow the link", target, error.value());
        target = next.is_absolute() ? next : FolderOf(target) / next;
    }
    ThrowIo("cannot follow the link", file, ELOOP);
}

void WriteFileAtomically(const std::filesystem::path& linkOrFile, std::string_view bytes) {
    const std::filesystem::path file = WriteTarget(linkOrFile);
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

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        ThrowIo("cannot open", file, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) ThrowIo("cannot read", file, errno);
    if (!S_ISREG(info.st_mode)) {
        const char* kind = S_ISDIR(info.st_mode)    ? "a folder"
                           : S_ISFIFO(info.st_mode) ? "a FIFO"
                           : S_ISCHR(info.st_mode)  ? "a character device"
                           : S_ISBLK(info.st_mode)  ? "a block device"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                                                    : "not a regular file";
        throw IoError("cannot read " + file.string() + ": it is " + kind + ", not a regular file");
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        throw IoError("cannot read " + file.string() + ": it is " + std::to_string(info.st_size) +
                      " bytes, more than the " + std::to_string(maxBytes) + " this file may hold");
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
        // A file that grows while it is read (procfs, a writer appending) stops at the cap too.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
            throw IoError("cannot read " + file.string() + ": it holds more than the " +
                          std::to_string(maxBytes) + " bytes this file may hold");
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

std::vector<std::filesystem::path> RemoveDeadWritersTemporaries(const std::filesystem::path& folder,
                                                                std::string_view forName) {
    std::vector<std::filesystem::path> removed;
    // Read with readdir rather than a directory_iterator: a folder of ten thousand sounds is
    // swept at every start, and the names that are not ours (no leading dot) are passed over
    // without building a path for each.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return removed;
    const auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        // `.<name>.tmp-<pid>-<n>`: a dot, a name, ".tmp-", digits, "-", digits, nothing else.
        if (name.size() < 2 || name[0] != '.') continue;
        const auto tmp = name.rfind(".tmp-");
        if (tmp == std::string_view::npos || tmp < 2) continue;
        if (!forName.empty() && name.substr(1, tmp - 1) != forName) continue;
        const std::string_view tail = name.substr(tmp + 5);
        const auto dash = tail.find('-');
        if (dash == std::string_view::npos) continue;
        const std::string_view pidText = tail.substr(0, dash);
        if (!digits(pidText) || !digits(tail.substr(dash + 1)) || pidText.size() > 9) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(pidText)));
        // Alive (or ours, or someone else's we may not signal): it may still be writing.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        const std::filesystem::path path = folder / name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) removed.push_back(path);
    }
    ::closedir(dir);
    return removed;
}

std::vector<std::filesystem::path> RemoveDeadWritersTemporariesUnder(const std::filesystem::path& folder) {
    auto removed = RemoveDeadWritersTemporaries(folder);
    const auto add = [&removed](std::vector<std::filesystem::path> more) {
        removed.insert(removed.end(), more.begin(), more.end());
    };
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code kindError;
        if (it->is_symlink(kindError)) {
            try {
                const auto target = WriteTarget(it->path());
                add(RemoveDeadWritersTemporaries(FolderOf(target), target.filename().string()));
            } catch (const IoError&) {
                // A loop of links: nothing was ever written through it.
            }
        } else if (it->is_directory(kindError)) {
            add(RemoveDeadWritersTemporaries(it->path()));
        }
    }
    return removed;
}

std::filesystem::path KeepAside(const std::filesystem::path& linkOrFile, std::string_view reason,
                                std::time_t now) {
    // A link to a regular file keeps the link: the file it leads to is set aside in its own
    // folder, so the next write goes through the link again. A link to anything else (a device,
    // a FIFO, nothing) is itself set aside: the app never writes there.
    std::filesystem::path file = linkOrFile;
    if (std::error_code error;
        std::filesystem::is_symlink(std::filesystem::symlink_status(linkOrFile, error))) {
        const auto target = WriteTarget(linkOrFile);
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(target, error))) file = target;
    }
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
