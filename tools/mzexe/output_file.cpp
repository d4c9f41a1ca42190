/*
 * Writes the bytes under a temporary name, then gives them the final one: by rename when
 * replacing, by hard link when not. Errors go through one lambda that removes the temporary and
 * throws.
 */
#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace cellview::mzexe {

void write_whole_file(const std::string& path, const std::vector<uint8_t>& bytes, bool replace)
{
    const std::string temporary = path + ".part";
    const auto fail = [&path, &temporary](const std::string& why) {
        std::remove(temporary.c_str());
        throw std::runtime_error(path + ": " + why);
    };
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // The message is built before fail runs, so its std::remove cannot change errno first.
        if (!out) fail(std::string("cannot be written: ") + std::strerror(errno));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late write error shows in the check that follows.
        out.close();
        if (!out) fail("cannot be written");
    }
    if (replace) {
        if (std::rename(temporary.c_str(), path.c_str()) != 0)
            fail(std::string("cannot be written: ") + std::strerror(errno));
        return;
    }
    // A hard link takes the name only if nothing has it, in one step.
    if (link(temporary.c_str(), path.c_str()) != 0) {
        fail(errno == EEXIST ? "already exists (--force replaces it)"
                             : std::string("cannot be written: ") + std::strerror(errno));
    }
    // Both names now lead to the same file; this drops only the temporary one.
    std::remove(temporary.c_str());
}

} // namespace cellview::mzexe
