#include "engine/platform/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Closes on every path out, so no early return leaks a descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Returns false when close itself reports an error (deferred write errors surface here).
    bool Close() {
        if (m_fd < 0) return true;
        int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0;
    }

private:
    int m_fd;
};

bool WriteFully(int fd, std::string_view content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

std::string ErrnoText() { return std::strerror(errno); }

} // namespace

namespace {
// A regular file opened for reading, or -1. O_NONBLOCK: opening a FIFO for reading
// would otherwise wait for a writer for ever. The type is checked on the open
// descriptor, so nothing can swap the file between the check and the read.
int OpenRegularFile(const std::filesystem::path& path, struct stat& info) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) return -1;
    if (::fstat(fd.Get(), &info) != 0) return -1;
    if (!S_ISREG(info.st_mode)) {
        Log::Error("Files: ", path.string(), " is not a regular file; it is left as it is and not read");
        errno = EINVAL;
        return -1;
    }
    // Reads of a regular file never wait anyway; clear the flag so none can return EAGAIN.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd.Release();
}
} // namespace

std::optional<std::string> Files::ReadAll(const std::filesystem::path& path) {
    struct stat info {};
    Descriptor fd(OpenRegularFile(path, info));
    if (!fd.Valid()) return std::nullopt;
    std::string content;
    content.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
    }
    return content;
}

std::optional<size_t> Files::ReadAllInto(const std::filesystem::path& path, const std::function<char*(size_t)>& storage) {
    struct stat info {};
    Descriptor fd(OpenRegularFile(path, info));
    if (!fd.Valid()) return std::nullopt;
    const auto size = static_cast<size_t>(info.st_size);
    char* out = storage(size);
    if (!out && size > 0) return std::nullopt;
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd.Get(), out + done, size - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break; // shrank since fstat
        done += static_cast<size_t>(got);
    }
    return done;
}

bool Files::WriteAtomic(const std::filesystem::path& path, std::string_view content, unsigned mode) {
    return WriteAtomic(path, {content}, mode);
}

bool Files::WriteAtomic(const std::filesystem::path& path, std::initializer_list<std::string_view> parts, unsigned mode) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";

    // The temporary file must sit in the target's folder: rename is only atomic within one file system.
    std::string tempLeaf = ".";
    tempLeaf += path.filename().string();
    tempLeaf += ".XXXXXX";
    std::string tempName = (folder / tempLeaf).string();
    Descriptor fd(::mkstemp(tempName.data()));
    if (!fd.Valid()) {
        Log::Error("Files: cannot create a temporary file for ", path.string(), ": ", ErrnoText());
        return false;
    }

    auto fail = [&](const char* step) {
        std::string reason = ErrnoText();
        fd.Close();
        ::unlink(tempName.c_str());
        Log::Error("Files: ", step, " failed for ", path.string(), ": ", reason);
        return false;
    };

    // mkstemp makes the file private; saved data reads like any file the game writes unless asked otherwise.
    if (::fchmod(fd.Get(), static_cast<mode_t>(mode & 07777)) != 0) return fail("chmod");
    for (std::string_view part : parts)
        if (!WriteFully(fd.Get(), part)) return fail("write");
    if (::fsync(fd.Get()) != 0) return fail("fsync");
    if (!fd.Close()) return fail("close");
    if (::rename(tempName.c_str(), path.c_str()) != 0) return fail("rename");

    // The rename is only durable once the folder entry itself reaches the disk.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid() || ::fsync(dir.Get()) != 0)
        Log::Warning("Files: could not sync the folder of ", path.string(), ": ", ErrnoText());
    return true;
}

} // namespace engine
