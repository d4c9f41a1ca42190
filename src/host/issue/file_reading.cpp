/*
 * Reads a regular file whole, up to a bound, and words the reasons for refusing one.
 * read_regular_file checks the path with stat before opening and the descriptor with fstat after,
 * as the file may be replaced in between; both checks use kind_of for the verdict. Errors come
 * back as text starting with the path, never as exceptions of its own.
 */
#include "host/issue/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace host::issue {
namespace {

// An empty result means a regular file; the callers test for that.
std::string kind_of(mode_t mode)
{
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return S_ISREG(mode) ? std::string() : "is not a regular file";
}

std::string cannot_be_read(const std::string& path, int error)
{
    return path +
           (error == ENOENT ? ": no such file" : std::string(": cannot be read: ") + std::strerror(error));
}

// Closes the descriptor however the read ends.
class OpenFile {
  public:
    // Takes over the descriptor, which may be -1 from a failed open; the destructor then closes
    // nothing.
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile()
    {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor twice.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

} // namespace

std::string why_not_a_regular_file(const std::string& path)
{
    struct stat status {};
    // stat follows links and does not open the file, so a FIFO cannot block here.
    if (stat(path.c_str(), &status) != 0) return cannot_be_read(path, errno);
    const std::string kind = kind_of(status.st_mode);
    return kind.empty() ? kind : path + ": " + kind;
}

std::string size_in_words(size_t bytes)
{
    constexpr size_t MIB = 1u << 20;
    constexpr size_t KIB = 1u << 10;
    // Only whole multiples are shortened, so no bound is rounded: 16777216 gives "16 MiB", but
    // 1536 stays "1536 bytes".
    if (bytes >= MIB && bytes % MIB == 0) return std::to_string(bytes / MIB) + " MiB";
    if (bytes >= KIB && bytes % KIB == 0) return std::to_string(bytes / KIB) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string file_too_large(const std::string& path, size_t most_bytes)
{
    return path + ": is larger than " + size_in_words(most_bytes) + ", the most such a file may hold";
}

FileBytes read_regular_file(const std::string& path, size_t most_bytes)
{
    const std::string why = why_not_a_regular_file(path);
    if (!why.empty()) return {std::nullopt, why};
    // Non-blocking, so that a FIFO put in the file's place since the check
    // cannot hold the open; what was opened is checked again.
    const OpenFile file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd() < 0) return {std::nullopt, cannot_be_read(path, errno)};
    struct stat status {};
    if (fstat(file.fd(), &status) != 0) return {std::nullopt, cannot_be_read(path, errno)};
    const std::string kind = kind_of(status.st_mode);
    if (!kind.empty()) return {std::nullopt, path + ": " + kind};
    if (static_cast<unsigned long long>(status.st_size) > most_bytes)
        return {std::nullopt, file_too_large(path, most_bytes)};

    // One byte more than the bound is asked for, so that a file that grew
    // since it was looked at is refused too.
    std::vector<uint8_t> bytes(static_cast<size_t>(status.st_size) + 1);
    size_t got = 0;
    for (;;) {
        // A file of 100 bytes gets a buffer of 101 and never fills it. A full buffer means more
        // came than fstat told, so it doubles, up to one byte past the bound; filling that proves
        // the file too large.
        if (got == bytes.size()) {
            if (bytes.size() > most_bytes) return {std::nullopt, file_too_large(path, most_bytes)};
            bytes.resize(std::min(most_bytes + 1, bytes.size() * 2));
        }
        const ssize_t count = read(file.fd(), bytes.data() + got, bytes.size() - got);
        // A signal interrupted the read before any byte came, so it is tried again.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return {std::nullopt, cannot_be_read(path, errno)};
        // Zero means the end of the file, because the step above leaves room in the buffer for
        // each read.
        if (count == 0) break;
        got += static_cast<size_t>(count);
    }
    if (got > most_bytes) return {std::nullopt, file_too_large(path, most_bytes)};
    // Cuts off the spare room, so the size is the count of bytes read.
    bytes.resize(got);
    return {std::move(bytes), {}};
}

} // namespace host::issue
