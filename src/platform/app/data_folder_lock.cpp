/*
 * Holds an exclusive flock on a file inside the data folder for as long as the lock object lives,
 * which is how a second copy of the game finds the folder taken.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/app/application.h"

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string& error) {
    std::string path = (std::filesystem::path(folder) / kFileName).string();
    // Close-on-exec, so a browser started from the game does not keep the folder locked after it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        error = "another copy of the game is using " + folder + "; close it first";
        return nullptr;
    }
    // Any other failure still yields an object, holding -1 and no lock; null is returned only for
    // a folder in use.
    if (rc != 0) {
        ::close(fd);
        fd = -1;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
