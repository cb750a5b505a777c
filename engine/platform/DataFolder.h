// The data folder's housekeeping at launch: one process at a time (an exclusive
// lock on a file inside it), and the temporaries of writes a kill cut short
// cleared away once that lock is held.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* FileName = "motodrum.lock";

    enum class Outcome { Taken, HeldElsewhere, Unavailable };

    // Locks folder/motodrum.lock (made owner-only when missing) and writes our pid
    // into it. HeldElsewhere: another process has it (`holder` names it when the
    // file says). Unavailable: the file cannot be made or the file system cannot
    // lock (`why` says); the caller may run on without the guarantee.
    static Outcome Take(const std::filesystem::path& folder, std::unique_ptr<DataFolderLock>& lock, std::string& why);

    ~DataFolderLock(); // releases the lock
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : m_fd(fd) {}
    int m_fd;
};

// Whether `name` is a file name Files::WriteAtomic gives its temporaries:
// "." + the target's name + "." + six letters or digits.
bool IsAtomicWriteTemporary(const std::string& name);

// Removes the temporaries of cut-short atomic writes under `folder` (its
// sub-folders too, not hidden ones, never through a symbolic link): only regular
// files of that naming, owned by this user. Call it holding the DataFolderLock,
// so no other instance can be writing them. Returns how many went (logged).
size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

} // namespace engine
