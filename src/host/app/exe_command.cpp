/*
 * Runs the path from art files to a DOS executable on disk. The issue is built from the paths, the
 * embedded ELF program is parsed, and the two are checked against each other before anything is
 * written. Refusals return early with their own status, while runtime errors in building or
 * writing the executable become EXIT_FAILED.
 */
#include "host/app/exe_command.h"

#include "exe/cellview_exe.h"
#include "exe/elf_program.h"
#include "host/app/dos_program.h"
#include "host/issue/art_packs.h"
#include "host/issue/issue_builder.h"
#include "host/issue/message_text.h"
#include "output_file/output_file.h"

#include <filesystem>
#include <stdexcept>

namespace host {
namespace {

constexpr int EXIT_WRITTEN = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_REFUSED = 2;

// One line of a message, its control bytes escaped: it names the output
// and the art.
void say(std::ostream& err, const std::string& line)
{
    err << "cellview: " << issue::message_text(line) << '\n';
}

} // namespace

int write_dos_executable(const std::string& output, const std::vector<std::string>& paths, bool force,
                         std::ostream& out, std::ostream& err)
{
    const issue::BuiltIssue built = issue::build_issue_from_paths(paths, issue::read_pack);
    // Every error is said before giving up, so that one run shows them all; warnings follow only
    // when there are none.
    for (const std::string& line : built.errors)
        say(err, line);
    if (!built.errors.empty()) return EXIT_REFUSED;
    for (const std::string& line : built.warnings)
        say(err, line);
    for (const std::string& line : built.not_opened)
        say(err, line);
    // An executable shows every file it was given, or is not written.
    if (built.files_left_out > 0) {
        say(err, output + " not written: " + std::to_string(built.files_left_out) +
                     " files do not fit in one executable");
        return EXIT_REFUSED;
    }

    const cellview::mzexe::ElfProgram program = cellview::mzexe::read_elf_program(
        std::vector<uint8_t>(dos_program_elf, dos_program_elf + dos_program_elf_bytes));
    // build_executable takes page, font and palette segments relative to the first image, so the
    // built content is converted before the limits are checked.
    const cellview::mzexe::IssueImage issue = issue::counted_from_the_images(built.content);
    const std::vector<std::string> broken = cellview::mzexe::limits_broken(program, issue);
    for (const std::string& line : broken)
        say(err, output + " not written: " + line);
    if (!broken.empty()) return EXIT_REFUSED;
    std::error_code error;
    // The overload taking an error code does not throw; if the lookup itself fails it returns
    // false and the write goes ahead. `force` is handed to the writer as well.
    if (!force && std::filesystem::exists(output, error)) {
        say(err, output + " already exists (--force replaces it)");
        return EXIT_REFUSED;
    }

    try {
        const cellview::mzexe::Executable exe = cellview::mzexe::build_executable(program, issue);
        std::string error;
        const std::string_view contents(reinterpret_cast<const char*>(exe.bytes.data()), exe.bytes.size());
        // A failed write is thrown, so that it shares the message and exit status of a failed
        // build.
        if (!cellview::write_output_file(output, contents, error, force)) throw std::runtime_error(error);
        // Reached only after the write succeeded, so `out` gets no line for a file that was not
        // written.
        out << issue::message_text(output) << ": " << issue.items.size()
            << (issue.items.size() == 1 ? " entry, " : " entries, ")
            << cellview::mzexe::size_and_memory_left(exe) << '\n';
    } catch (const std::runtime_error& failure) {
        say(err, failure.what());
        return EXIT_FAILED;
    }
    return EXIT_WRITTEN;
}

} // namespace host
