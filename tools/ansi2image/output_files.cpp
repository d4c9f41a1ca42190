#include "output_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace cellview::ansi2image {
namespace {

std::string temporary_path(const std::string& path)
{
    return path + ".partial";
}

bool write_whole_file(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.close();
    return static_cast<bool>(out);
}

} // namespace

bool write_outputs(const std::vector<OutputFile>& files, std::string& error)
{
    std::vector<std::string> written;
    bool ok = true;
    for (const OutputFile& file : files) {
        const std::string temporary = temporary_path(file.path);
        written.push_back(temporary);
        if (!write_whole_file(temporary, file.contents)) {
            error = file.path + ": cannot be written: " + std::strerror(errno);
            ok = false;
            break;
        }
    }
    for (size_t i = 0; ok && i < written.size(); ++i) {
        if (std::rename(written[i].c_str(), files[i].path.c_str()) != 0) {
            error = files[i].path + ": cannot be written: " + std::strerror(errno);
            ok = false;
        }
    }
    if (!ok) {
        remove_outputs(written);
        std::vector<std::string> targets;
        for (const OutputFile& file : files)
            targets.push_back(file.path);
        remove_outputs(targets);
    }
    return ok;
}

void remove_outputs(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        std::remove(path.c_str());
}

} // namespace cellview::ansi2image
