/*
 * Streams bytes into a descriptor chosen by open(): a new temporary file for an absent or regular
 * target, the target itself for anything else. Calls run open(), write() as often as needed, then
 * finish(), which tells the two cases apart by whether temporary_ is empty. A failure in any of
 * them goes through fail(), which drops the descriptor and the temporary file, so a later write()
 * or finish() reports "not open".
 */
#include "output_file/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace cellview {

namespace {

constexpr mode_t NEW_FILE_MODE = 0666; // less the umask, as any new file

bool absent_or_regular(const std::string& path)
{
    // lstat() looks at a link itself, not at what it points to, so a link counts as neither absent
    // nor regular.
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return errno == ENOENT;
    return S_ISREG(status.st_mode);
}

// `.NAME.XXXXXX` in the target's folder, so that the rename stays on one
// file system.
std::string temporary_template(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
}

mode_t creation_mode()
{
    // umask() gives the old mask only by setting a new one, hence the second call to put it back.
    // A mask of 022 makes 0666 into 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return NEW_FILE_MODE & ~mask;
}

} // namespace

OutputFile::~OutputFile()
{
    abandon();
}

bool OutputFile::fail(std::string& error, const char* cause)
{
    // The text is copied before abandon(), whose system calls may change errno and the strerror()
    // buffer.
    error = path_ + ": cannot be written: " + cause;
    abandon();
    return false;
}

void OutputFile::abandon()
{
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

bool OutputFile::open(const std::string& path, std::string& error, bool replace)
{
    abandon();
    path_ = path;
    replace_ = replace;
    if (path.empty()) return fail(error, "no file name");
    struct stat status {};
    if (!replace && lstat(path.c_str(), &status) == 0) return fail(error, "it already exists");
    if (!absent_or_regular(path)) {
        descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, NEW_FILE_MODE);
        if (descriptor_ < 0) return fail(error, std::strerror(errno));
        return true;
    }
    std::string name = temporary_template(path);
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    descriptor_ = mkostemp(buffer.data(), O_CLOEXEC);
    if (descriptor_ < 0) return fail(error, std::strerror(errno));
    temporary_ = buffer.data();
    // mkostemp() creates the file with mode 0600, which the rename or link would carry over to the
    // target.
    if (fchmod(descriptor_, creation_mode()) != 0) return fail(error, std::strerror(errno));
    return true;
}

bool OutputFile::write(std::string_view bytes, std::string& error)
{
    if (descriptor_ < 0) return fail(error, "not open");
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return fail(error, std::strerror(errno));
        if (written == 0) return fail(error, "nothing more could be written");
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool OutputFile::finish(std::string& error)
{
    if (descriptor_ < 0) return fail(error, "not open");
    const int descriptor = descriptor_;
    // Cleared before close(), so that abandon() cannot close the same number again if close()
    // fails.
    descriptor_ = -1;
    if (close(descriptor) != 0) return fail(error, std::strerror(errno));
    if (temporary_.empty()) return true;
    if (!replace_) {
        // A hard link takes the name only while nothing has it, in one step.
        if (link(temporary_.c_str(), path_.c_str()) != 0)
            return fail(error, errno == EEXIST ? "it already exists" : std::strerror(errno));
        // Both names now lead to the same file; this removes only the temporary one.
        abandon();
        return true;
    }
    if (rename(temporary_.c_str(), path_.c_str()) != 0) return fail(error, std::strerror(errno));
    temporary_.clear();
    return true;
}

bool write_output_file(const std::string& path, std::string_view contents, std::string& error, bool replace)
{
    OutputFile file;
    return file.open(path, error, replace) && file.write(contents, error) && file.finish(error);
}

void remove_stale_output(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) unlink(path.c_str());
}

} // namespace cellview
