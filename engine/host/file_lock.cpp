/*
 * Holds an exclusive flock on a file from construction to destruction, and resumes the wait when a
 * signal interrupts it.
 */
#include "engine/host/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/host/atomic_file.h"

namespace engine {

FileLock::FileLock(const std::filesystem::path& file)
    : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ < 0) throw IoError(file.string() + ": cannot open (" + std::strerror(errno) + ")", errno);
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        // Saved first because close may change errno; a throwing constructor runs no destructor,
        // so the descriptor is closed here.
        const int error = errno;
        ::close(fd_);
        throw IoError(file.string() + ": cannot lock (" + std::strerror(error) + ")", error);
    }
}

FileLock::~FileLock() {
    ::close(fd_);
}

}  // namespace engine
