// mzexe: writes CELLVIEW.EXE from the linked program segment (an ELF
// executable) and the content image, and reports how its bytes divide.
#include "cellview_exe.h"
#include "content/menu_items.h"
#include "elf_program.h"
#include "output_file.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace cellview::mzexe;

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

constexpr const char* USAGE = "usage: mzexe PROGRAM_ELF IMAGES_BIN OUTPUT_EXE\n";

std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error(path + ": cannot be read");
    return bytes;
}

// The shipped issue: the images as ansi2image made them, and the table and
// facts the program is compiled with, its pages counted from the images.
host::issue::IssueImage shipped_issue(std::vector<uint8_t> images)
{
    host::issue::IssueImage issue;
    issue.images = std::move(images);
    for (cellview::MenuItem item : cellview::menu_items) {
        item.page.segment = static_cast<uint16_t>(item.page.segment - cellview::CONTENT_SEGMENT);
        issue.items.push_back(item);
    }
    issue.facts = cellview::content_facts;
    return issue;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << USAGE;
        return EXIT_USAGE;
    }
    const std::string output = argv[3];
    try {
        const ElfProgram program = read_elf_program(read_file(argv[1]));
        const std::vector<uint8_t> images = read_file(argv[2]);
        if (images.size() != cellview::content_image_bytes()) {
            throw std::runtime_error("the images are " + std::to_string(images.size()) +
                                     " bytes, the item table says " +
                                     std::to_string(cellview::content_image_bytes()));
        }
        const Executable exe = build_executable(program, shipped_issue(images));
        write_whole_file(output, exe.bytes, true);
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
