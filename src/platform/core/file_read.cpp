#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

namespace {
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

std::string DescribeSize(size_t bytes) {
    if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (f.fd < 0) {
        int e = errno;
        error = e == ENOENT ? "no such file" : std::strerror(e);
        return false;
    }
    // Checked on what was opened, not on the name, so a swapped link cannot slip past.
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::string(KindOf(st.st_mode)) + ", not a regular file";
        return false;
    }
    const std::string tooLarge = "larger than the " + DescribeSize(maxBytes) + " allowed";
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = tooLarge + " (" + std::to_string(static_cast<long long>(st.st_size)) + " bytes)";
        return false;
    }
    // A regular file never blocks; reading stops one byte past the cap in case it grows meanwhile.
    std::string data;
    data.resize(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    for (;;) {
        if (used == data.size()) {
            if (data.size() > maxBytes) {
                error = tooLarge;
                return false;
            }
            data.resize(std::min(maxBytes + 1, std::max<size_t>(data.size() * 2, 4096)));
        }
        ssize_t got = ::read(f.fd, data.data() + used, data.size() - used);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        used += static_cast<size_t>(got);
    }
    if (used > maxBytes) {
        error = tooLarge;
        return false;
    }
    data.resize(used);
    out = std::move(data);
    return true;
}

}  // namespace engine
