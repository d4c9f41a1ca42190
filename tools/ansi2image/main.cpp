// ansi2image: checks .ans art against the rules of the program's images and
// converts it into cells, either one image or the whole content image.
#include "art/ansi_image.h"
#include "command_line.h"
#include "content_layout.h"
#include "content_source.h"
#include "host/issue/issue_folder.h"
#include "output_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

using namespace cellview;

namespace {

// Also the status when an input cannot be read or an output cannot be written.
constexpr int EXIT_RULE_BROKEN = 1;
constexpr int EXIT_USAGE = 2;

// The bytes of `path`; nothing, with `error` set to the cause, for a folder
// or a file that cannot be read.
std::optional<std::vector<uint8_t>> read_file(const std::string& path, std::string& error)
{
    // On Linux a folder opens for reading without an error; it is the read below that fails and
    // supplies the cause.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        // A signal came before any byte was read, so the same read is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // The text is taken before close, which may change errno.
            error = std::strerror(errno);
            close(descriptor);
            return std::nullopt;
        }
        if (got == 0) break;
        // A read may return less than the buffer holds, so just the bytes it got are appended; the
        // end of the file shows as 0 above.
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    close(descriptor);
    return bytes;
}

// Converts one file, printing its faults; the image's bytes if it has none.
std::optional<std::vector<uint8_t>> convert_file(const std::string& path,
                                                 const ansi2image::ImageFormat& format)
{
    std::string error;
    const std::optional<std::vector<uint8_t>> file = read_file(path, error);
    if (!file) {
        std::cerr << path << ": cannot be read: " << error << '\n';
        return std::nullopt;
    }
    const ansi::ImageResult result =
        format.menu ? ansi::convert_ansi_menu(*file, format.rows, ansi2image::menu_bars())
                    : ansi::convert_ansi_image(*file, format.rows);
    // Faults are printed before ok() is asked, so they reach the user whether or not the image is
    // accepted.
    for (const ansi::Diagnostic& fault : result.faults) {
        std::cerr << ansi::format_diagnostic(path, fault) << '\n';
    }
    if (!result.ok()) return std::nullopt;
    return result.image.bytes();
}

} // namespace

// Conversion runs to its end before anything is written, so one run reports the faults of all the
// files given. After a failure the requested outputs are removed instead of written. With neither
// --bin nor --cpp the run is a pure check.
int main(int argc, char** argv)
{
    const std::vector<ansi2image::ImageFormat> content = ansi2image::content_images();
    // The parser needs the number of content images to check the file count, so the formats are
    // worked out first.
    const ansi2image::CommandLine command_line =
        ansi2image::parse_command_line(std::vector<std::string>(argv + 1, argv + argc), content.size());
    if (!command_line.options) {
        std::cerr << "ansi2image: " << command_line.error << '\n' << ansi2image::USAGE;
        return EXIT_USAGE;
    }
    const ansi2image::Options& options = *command_line.options;
    // A list of one lets the same loop serve a single image. In both file modes the parser has
    // made sure that there are as many files as formats.
    const std::vector<ansi2image::ImageFormat> images =
        options.mode == ansi2image::Mode::SingleImage
            ? std::vector<ansi2image::ImageFormat>{{options.rows, options.menu}}
            : content;

    std::vector<uint8_t> image;
    bool all_converted = true;
    if (options.mode == ansi2image::Mode::IssueFolder) {
        host::issue::FolderBuild built = host::issue::build_issue_folder(options.folder);
        // Without an issue the builder's own errors stay; with one, the list becomes the result of
        // the comparison.
        if (built.issue) built.errors = ansi2image::differences_from_item_table(*built.issue);
        for (const std::string& error : built.errors)
            std::cerr << error << '\n';
        all_converted = built.errors.empty();
        // Empty errors are taken to mean that there is an issue, so a build without one must carry
        // at least one error.
        if (all_converted) image = std::move(built.issue->images);
    }
    // The mode is part of the condition because a folder run has no files to index.
    for (size_t i = 0; options.mode != ansi2image::Mode::IssueFolder && i < images.size(); ++i) {
        const auto converted = convert_file(options.files[i], images[i]);
        if (!converted) {
            // The loop goes on so that later files are checked too; the incomplete image is never
            // written.
            all_converted = false;
            continue;
        }
        image.insert(image.end(), converted->begin(), converted->end());
    }

    std::vector<std::string> output_paths;
    for (const std::string* path : {&options.bin_path, &options.cpp_path}) {
        if (!path->empty()) output_paths.push_back(*path);
    }
    if (!all_converted) {
        // Both requested paths are cleared, whichever file failed. A failure in write_outputs
        // below does not come through here.
        ansi2image::remove_outputs(output_paths);
        return EXIT_RULE_BROKEN;
    }

    std::vector<ansi2image::OutputFile> outputs;
    if (!options.bin_path.empty()) {
        // Contents are carried as a std::string for both kinds of output; its stored length lets
        // the cell bytes include zeros.
        outputs.push_back({options.bin_path, std::string(image.begin(), image.end())});
    }
    if (!options.cpp_path.empty()) {
        outputs.push_back({options.cpp_path, ansi2image::content_image_source(image)});
    }
    std::string error;
    if (!ansi2image::write_outputs(outputs, error)) {
        std::cerr << error << '\n';
        return EXIT_RULE_BROKEN;
    }
    return EXIT_SUCCESS;
}
