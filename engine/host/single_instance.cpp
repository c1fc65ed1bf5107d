#include "engine/host/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/host/atomic_file.h"

namespace engine {

namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";

[[noreturn]] void ThrowIo(const std::string& what, const std::filesystem::path& path, int error) {
    throw IoError(what + " " + path.string() + ": " + std::strerror(error));
}

std::filesystem::path LockFile(const std::filesystem::path& folder, const std::string& app) {
    return folder / (app + ".lock");
}

std::filesystem::path SocketFile(const std::filesystem::path& folder, const std::string& app) {
    return folder / (app + ".socket");
}

// The socket's address. A path too long for sun_path goes through the folder's descriptor
// (/proc/self/fd/N/name), which the kernel resolves like the folder itself.
bool SocketAddress(const std::filesystem::path& folder, int folderFd, const std::string& app,
                   sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    std::string path = SocketFile(folder, app).string();
    if (path.size() >= sizeof address.sun_path) {
        if (folderFd < 0) return false;
        path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + app + ".socket";
        if (path.size() >= sizeof address.sun_path) return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

}  // namespace

InstanceLock::InstanceLock(std::filesystem::path folder, std::string app, int lockFd, int folderFd)
    : folder_(std::move(folder)), app_(std::move(app)), lockFd_(lockFd), folderFd_(folderFd) {}

InstanceLock::~InstanceLock() {
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        // Ours while we hold the lock: a second copy must not find a socket nobody answers.
        ::unlink(SocketFile(folder_, app_).c_str());
    }
    if (folderFd_ >= 0) ::close(folderFd_);
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

std::unique_ptr<InstanceLock> InstanceLock::TryTake(const std::filesystem::path& folder,
                                                    const std::string& app) {
    const auto file = LockFile(folder, app);
    // O_NOFOLLOW: a link planted in the folder must not make us create or truncate a file elsewhere.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) ThrowIo("cannot open the lock file", file, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return nullptr;
        ThrowIo("cannot lock", file, error);
    }
    // The holder's pid, for the message a second copy prints; only advice, so errors are ignored.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Without the pid a second copy's message just names no process.
    }
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return std::unique_ptr<InstanceLock>(new InstanceLock(folder, app, fd, folderFd));
}

std::unique_ptr<InstanceLock> InstanceLock::Unlocked(const std::filesystem::path& folder,
                                                     const std::string& app) {
    return std::unique_ptr<InstanceLock>(new InstanceLock(folder, app, -1, -1));
}

long InstanceLock::HolderPid(const std::filesystem::path& folder, const std::string& app) {
    try {
        const auto text = ReadFile(LockFile(folder, app), 64);
        return text ? std::strtol(text->c_str(), nullptr, 10) : 0;
    } catch (const IoError&) {
        return 0;
    }
}

void InstanceLock::Listen() {
    if (listenFd_ >= 0) return;
    const auto file = SocketFile(folder_, app_);
    sockaddr_un address;
    if (!SocketAddress(folder_, folderFd_, app_, address))
        throw IoError("cannot listen on " + file.string() + ": the path is too long for a socket");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) ThrowIo("cannot listen on", file, errno);
    // Holding the lock makes any socket there a dead holder's.
    ::unlink(file.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        const int error = errno;
        ::close(fd);
        ThrowIo("cannot listen on", file, error);
    }
    listenFd_ = fd;
}

bool InstanceLock::TakeRaiseRequests() {
    if (listenFd_ < 0) return false;
    bool raise = false;
    for (;;) {
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return raise;  // EAGAIN: no one else is waiting
        // The asking copy writes its request as soon as it connects; a copy that says nothing
        // within a moment is ignored rather than stalling the window.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        char request[16] = {};
        std::size_t got = 0;
        while (got < std::strlen(kRaise) && WaitFor(client, POLLIN, deadline)) {
            const ssize_t n = ::read(client, request + got, std::strlen(kRaise) - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == std::strlen(kRaise) && std::memcmp(request, kRaise, got) == 0) {
            raise = true;
            ::send(client, kRaised, std::strlen(kRaised), MSG_NOSIGNAL);
        }
        ::close(client);
    }
}

bool AskRunningCopyToRaise(const std::filesystem::path& folder, const std::string& app, int timeoutMs) {
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    sockaddr_un address;
    const bool addressed = SocketAddress(folder, folderFd, app, address);
    const int fd = addressed ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    bool answered = false;
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, kRaise, std::strlen(kRaise), MSG_NOSIGNAL) == static_cast<ssize_t>(std::strlen(kRaise))) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        char reply[16] = {};
        std::size_t got = 0;
        while (got < std::strlen(kRaised) && WaitFor(fd, POLLIN, deadline)) {
            const ssize_t n = ::read(fd, reply + got, std::strlen(kRaised) - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        answered = got == std::strlen(kRaised) && std::memcmp(reply, kRaised, got) == 0;
    }
    if (fd >= 0) ::close(fd);
    if (folderFd >= 0) ::close(folderFd);
    return answered;
}

}  // namespace engine
