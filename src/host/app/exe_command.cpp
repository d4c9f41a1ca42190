#include "host/app/exe_command.h"

#include "exe/cellview_exe.h"
#include "exe/elf_program.h"
#include "host/app/dos_program.h"
#include "host/issue/issue_builder.h"
#include "output_file/output_file.h"

#include <filesystem>
#include <stdexcept>

namespace host {
namespace {

constexpr int EXIT_WRITTEN = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_REFUSED = 2;

} // namespace

int write_dos_executable(const std::string& output, const std::vector<std::string>& paths, bool force,
                         std::ostream& out, std::ostream& err)
{
    const issue::BuiltIssue built = issue::build_issue_from_paths(paths);
    for (const std::string& line : built.errors)
        err << "cellview: " << line << '\n';
    if (!built.errors.empty()) return EXIT_REFUSED;
    for (const std::string& line : built.warnings)
        err << "cellview: " << line << '\n';
    // An executable shows every file it was given, or is not written.
    if (built.files_left_out > 0) {
        err << "cellview: " << output << " not written: " << built.files_left_out
            << " files do not fit in one executable\n";
        return EXIT_REFUSED;
    }

    const cellview::mzexe::ElfProgram program = cellview::mzexe::read_elf_program(
        std::vector<uint8_t>(dos_program_elf, dos_program_elf + dos_program_elf_bytes));
    const cellview::mzexe::IssueImage issue = issue::counted_from_the_images(built.content);
    const std::vector<std::string> broken = cellview::mzexe::limits_broken(program, issue);
    for (const std::string& line : broken)
        err << "cellview: " << output << " not written: " << line << '\n';
    if (!broken.empty()) return EXIT_REFUSED;
    std::error_code error;
    if (!force && std::filesystem::exists(output, error)) {
        err << "cellview: " << output << " already exists (--force replaces it)\n";
        return EXIT_REFUSED;
    }

    try {
        const cellview::mzexe::Executable exe = cellview::mzexe::build_executable(program, issue);
        std::string error;
        const std::string_view contents(reinterpret_cast<const char*>(exe.bytes.data()), exe.bytes.size());
        if (!cellview::write_output_file(output, contents, error, force)) throw std::runtime_error(error);
        out << output << ": " << issue.items.size() << (issue.items.size() == 1 ? " entry, " : " entries, ")
            << cellview::mzexe::size_and_memory_left(exe) << '\n';
    } catch (const std::runtime_error& failure) {
        err << "cellview: " << failure.what() << '\n';
        return EXIT_FAILED;
    }
    return EXIT_WRITTEN;
}

} // namespace host
