// mzexe: writes CELLVIEW.EXE from the linked program segment (an ELF
// executable) and the content image, and reports how its bytes divide.
#include "exe/cellview_exe.h"
#include "exe/elf_program.h"
#include "exe/shipped_issue.h"
#include "output_file/output_file.h"
#include "program/menu_items.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace cellview::mzexe;

namespace {

// A caller can tell a run that failed (1) from a wrong command line (2).
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE = "usage: mzexe PROGRAM_ELF IMAGES_BIN OUTPUT_EXE\n";

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error(path + ": cannot be read");
    return bytes;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string error;
    // The view borrows the vector's memory, so nothing is copied, and the explicit length carries
    // zero bytes through.
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!cellview::write_output_file(path, contents, error)) throw std::runtime_error(error);
}

} // namespace

int main(int argc, char** argv)
{
    // argv[0] counts too, so three arguments make argc 4.
    if (argc != 4) {
        std::cerr << USAGE;
        return EXIT_USAGE;
    }
    const std::string output = argv[3];
    try {
        // Declared outside the inner try because the write and the report below still need it.
        Executable exe;
        // Covers reading, checking and building only. An error from write_file goes straight to
        // the outer handler and does not reach the removal below.
        try {
            const ElfProgram program = read_elf_program(read_file(argv[1]));
            const std::vector<uint8_t> images = read_file(argv[2]);
            // Checked before building, because the item table is compiled into this tool while the
            // images come from a file, and the two must agree in size.
            if (images.size() != cellview::content_image_bytes()) {
                throw std::runtime_error("the images are " + std::to_string(images.size()) +
                                         " bytes, the item table says " +
                                         std::to_string(cellview::content_image_bytes()));
            }
            exe = build_executable(program, shipped_issue(images));
        } catch (const std::exception&) {
            // A build that now fails must not go on with an executable
            // left from an earlier run.
            cellview::remove_stale_output(output);
            // Passes the same exception to the outer handler, which prints it and returns
            // EXIT_FAILED.
            throw;
        }
        write_file(output, exe.bytes);
        std::cout << output << ": " << exe.bytes.size() << " bytes: header " << exe.header_bytes
                  << ", images " << exe.image_bytes << ", code " << exe.code_bytes << ", data "
                  << exe.data_bytes << "; " << exe.extra_memory_bytes
                  << " more in memory for BSS and stack\n";
    } catch (const std::exception& error) {
        std::cerr << "mzexe: " << error.what() << '\n';
        return EXIT_FAILED;
    }
    return 0;
}
