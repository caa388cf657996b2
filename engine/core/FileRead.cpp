/*
 * Reads a regular file into a string or a byte vector. Both public overloads forward to one
 * template, which opens the path, checks through the open descriptor what it got, sizes the buffer
 * and fills it. Failures return false, with a reason in `why` if the caller passed one.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sh {

namespace {

template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& out, std::string* why, size_t maxBytes) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    out.clear();
    // Non-blocking, so a pipe in the file's place cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    // Closes the descriptor on every return below, early failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asking the descriptor rather than the path describes the very file that was opened, even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a directory");
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
    if (static_cast<uint64_t>(st.st_size) > maxBytes)
        return fail("it is larger than " + std::to_string(maxBytes) + " bytes");
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // A read may deliver fewer bytes than asked, so the loop continues from `done`; a signal
    // interruption just retries.
    while (done < out.size()) {
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;  // shrank while being read: keep what was there
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    return true;
}

}  // namespace

bool ReadRegularFile(const std::string& path, std::string& out, std::string* why, size_t maxBytes) {
    return ReadInto(path, out, why, maxBytes);
}

bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, std::string* why, size_t maxBytes) {
    return ReadInto(path, out, why, maxBytes);
}

}  // namespace sh
