/*
 * Opens the data directory and takes a non-blocking flock on its descriptor, which the returned
 * object then owns until its destructor closes it.
 */
#include "engine/data/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sh {

namespace {
constexpr const char* kInUse = " is in use by another copy of the game";
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::string& dir, std::string& error) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the data directory " + dir + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "the data directory " + dir + kInUse
                                   : "cannot lock the data directory " + dir + ": " + std::strerror(why);
        return nullptr;
    }
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

// Tells the cases apart by the phrase Acquire puts in its message, so both must keep using kInUse.
bool DataDirLock::HeldElsewhere(const std::string& error) {
    return error.find(kInUse) != std::string::npos;
}

}  // namespace sh
