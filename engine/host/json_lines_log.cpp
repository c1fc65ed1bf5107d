#include "engine/host/json_lines_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/host/atomic_file.h"

namespace engine {

namespace {

std::string Failure(const std::string& what, const std::filesystem::path& file, int error) {
    return what + " " + file.string() + ": " + std::strerror(error);
}

// Closes the descriptor on every path out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The length of the file up to and including its last newline (0 when it has none).
off_t WholeLinesLength(int fd, off_t size) {
    char buffer[4096];
    for (off_t end = size; end > 0;) {
        const off_t start =
            end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
        const ssize_t got = ::pread(fd, buffer, static_cast<std::size_t>(end - start), start);
        if (got <= 0) return size;  // cannot tell: leave it as it is
        for (ssize_t i = got; i > 0; --i) {
            if (buffer[i - 1] == '\n') return start + i;
        }
        end = start;
    }
    return 0;
}

}  // namespace

JsonLinesLog::JsonLinesLog(std::filesystem::path file, std::uint64_t rotateAtBytes)
    : file_(std::move(file)), rotateAtBytes_(rotateAtBytes) {}

std::filesystem::path JsonLinesLog::previousFile() const {
    auto previous = file_;
    previous += ".1";
    return previous;
}

std::string JsonLinesLog::Append(std::string_view line) {
    std::lock_guard lock(mutex_);
    std::filesystem::path target;
    try {
        target = WriteTarget(file_);
    } catch (const IoError& error) {
        return error.what();
    }
    std::string record(line);
    record += '\n';

    for (int attempt = 0;; ++attempt) {
        // Read and write: a torn tail is found by reading. O_NONBLOCK: a FIFO in the file's place
        // must not stall the app waiting for a reader or writer.
        Descriptor out{::open(target.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644)};
        if (out.fd < 0) return Failure("cannot open", file_, errno);
        struct stat info {};
        if (::fstat(out.fd, &info) != 0) return Failure("cannot append to", file_, errno);
        if (!S_ISREG(info.st_mode))
            return "cannot append to " + file_.string() + ": it is not a regular file";
        off_t size = info.st_size;

        if (size > 0) {
            const off_t whole = WholeLinesLength(out.fd, size);
            if (whole < size) {
                if (::ftruncate(out.fd, whole) != 0)
                    return Failure("cannot cut a torn line off", file_, errno);
                size = whole;
            }
        }
        if (attempt == 0 && size > 0 && static_cast<std::uint64_t>(size) + record.size() > rotateAtBytes_) {
            // Replacing the previous file also frees its space on a full disk.
            auto previous = target;
            previous += ".1";
            if (::rename(target.c_str(), previous.c_str()) != 0)
                return Failure("cannot rotate", file_, errno);
            continue;  // opens a new file
        }

        // One write for the whole record; only a short one (a disk filling up) is followed by
        // another, which then tells why.
        std::size_t done = 0;
        int error = 0;
        while (done < record.size()) {
            const ssize_t written = ::write(out.fd, record.data() + done, record.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                error = written < 0 ? errno : ENOSPC;
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        if (done == record.size()) return {};
        // Part of the line may be there: cut the file back to where it began.
        if (::ftruncate(out.fd, size) != 0)
            return Failure("cannot append to", file_, error) + " (and cannot cut back the partial line)";
        return Failure("cannot append to", file_, error);
    }
}

std::vector<std::string> ReadWholeLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    const auto text = ReadFile(file, std::size_t{1} << 30);
    if (!text) return lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text->substr(start, end - start));
    return lines;
}

}  // namespace engine
