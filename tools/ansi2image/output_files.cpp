/*
 * Writes all files in two passes, so that an error in opening or filling one returns before any is
 * finished.
 */
#include "output_files.h"

#include "output_file/output_file.h"

#include <memory>

namespace cellview::ansi2image {

bool write_outputs(const std::vector<OutputFile>& files, std::string& error)
{
    // The qualified name is needed: in this namespace plain OutputFile is the pair of path and
    // contents.
    std::vector<std::unique_ptr<cellview::OutputFile>> written;
    for (const OutputFile& file : files) {
        written.push_back(std::make_unique<cellview::OutputFile>());
        if (!written.back()->open(file.path, error) || !written.back()->write(file.contents, error))
            return false;
    }
    for (const auto& file : written) {
        if (!file->finish(error)) return false;
    }
    return true;
}

void remove_outputs(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        remove_stale_output(path);
}

} // namespace cellview::ansi2image
