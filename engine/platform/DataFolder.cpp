/*
 * Keeps two instances out of one data folder with a file lock, and deletes what interrupted atomic
 * writes left there. Take opens the lock file, checks what it opened, locks it without waiting and
 * hands the descriptor to a DataFolderLock, whose lifetime is then the lock's. The sweep
 * recognises leftovers by name, type and owner, not by age, so it must run while the lock is held
 * or it could delete a file still being written.
 */
#include "engine/platform/DataFolder.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Sub-folders deeper than this are not ours to sweep (the cache is two down).
constexpr int kSweepDepth = 4;
constexpr size_t kTemporarySuffix = 6; // mkstemp's XXXXXX

std::string FolderErrno() { return std::strerror(errno); }

// Depth starts at 0 and recursion stops at kSweepDepth, so files four folders down are still
// examined and those five down are not. A folder that cannot be read ends its own loop without
// failing the sweep.
size_t SweepFolder(const std::filesystem::path& folder, int depth) {
    size_t removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::filesystem::path path = it->path();
        const std::string name = path.filename().string();
        struct stat info {};
        // lstat describes a link itself, so a symbolic link is neither folder nor regular file
        // below and is passed over.
        if (::lstat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            if (depth < kSweepDepth && !name.empty() && name[0] != '.') removed += SweepFolder(path, depth + 1);
            continue;
        }
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || !IsAtomicWriteTemporary(name)) continue;
        if (::unlink(path.c_str()) == 0) {
            Log::Info("DataFolder: removed ", path.string(), ", left by a write that never finished (",
                      static_cast<long long>(info.st_size), " bytes)");
            ++removed;
        } else {
            Log::Warning("DataFolder: cannot remove the stale temporary ", path.string(), ": ", FolderErrno());
        }
    }
    return removed;
}

} // namespace

DataFolderLock::Outcome DataFolderLock::Take(const std::filesystem::path& folder, std::unique_ptr<DataFolderLock>& lock,
                                             std::string& why) {
    // Any lock the caller still holds goes first: flock conflicts between two descriptors opened
    // separately, even within one process.
    lock.reset();
    const std::filesystem::path file = folder / FileName;
    // There is no O_TRUNC, since that would wipe the holder's pid before we know whether the lock
    // is free. O_CLOEXEC keeps programs we start from inheriting the descriptor and holding the
    // lock after we exit.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        why = "cannot open " + file.string() + ": " + FolderErrno();
        return Outcome::Unavailable;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = file.string() + " is not a regular file";
        return Outcome::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because close may overwrite errno.
        const int reason = errno;
        if (reason == EWOULDBLOCK) {
            char text[32] = {};
            const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
            std::string pid = got > 0 ? std::string(text, static_cast<size_t>(got)) : std::string();
            while (!pid.empty() && !std::isdigit(static_cast<unsigned char>(pid.back()))) pid.pop_back();
            // "4127\n" has been cut to "4127" and gives "process 4127"; an empty file or one with
            // other text gives "another process".
            why = pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos
                      ? "another process"
                      : "process " + pid;
            ::close(fd);
            return Outcome::HeldElsewhere;
        }
        ::close(fd);
        why = "cannot lock " + file.string() + ": " + std::strerror(reason);
        return Outcome::Unavailable;
    }
    // Who holds it, for the message a second instance gives.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncating comes first: "812\n" written over "40213\n" would otherwise leave "812\n3\n". A
    // failure here costs only the pid in the message, as the lock is already held.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        Log::Warning("DataFolder: cannot note our process id in ", file.string(), ": ", FolderErrno());
    lock.reset(new DataFolderLock(fd));
    return Outcome::Taken;
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor releases the lock; the file stays for the next run.
    ::close(m_fd);
}

bool IsAtomicWriteTemporary(const std::string& name) {
    // ".x.XXXXXX" is the shortest: a one-letter target.
    if (name.size() < 3 + kTemporarySuffix || name[0] != '.') return false;
    // For ".save.json.a1B2c3", 17 characters long, dot is 10 and the target is the 9 characters
    // "save.json".
    const size_t dot = name.size() - kTemporarySuffix - 1;
    if (name[dot] != '.') return false;
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    const std::string_view target(name.data() + 1, dot - 1);
    return !target.empty() && target != "." && target.find('/') == std::string_view::npos;
}

size_t RemoveStaleTemporaries(const std::filesystem::path& folder) { return SweepFolder(folder, 0); }

} // namespace engine
