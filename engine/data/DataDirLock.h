#pragma once
// One running copy of the game per data directory: an exclusive advisory lock on the
// directory itself (no lock file to leave behind), released when the holder is destroyed or
// the process ends, however it ends.

#include <memory>
#include <string>

namespace sh {

class DataDirLock {
public:
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // The lock, or null with the reason in `error` ("... is in use by another copy of the game"
    // when another process holds it).
    static std::unique_ptr<DataDirLock> Acquire(const std::string& dir, std::string& error);
    // True when `error` from Acquire means another process holds the directory.
    static bool HeldElsewhere(const std::string& error);

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace sh
