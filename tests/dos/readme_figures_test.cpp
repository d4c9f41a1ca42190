// The README's figures for CELLVIEW.EXE are those of the executable the
// build wrote: its size, how its bytes divide, and the item table's room.
#include "command_run.h"
#include "exe/cellview_exe.h"
#include "exe/elf_program.h"
#include "exe/shipped_issue.h"
#include "program/menu_items.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using namespace cellview::mzexe;

// Reads the whole file through a string; the conversion to uint8_t turns chars that are negative
// where char is signed into 80h to FFh.
std::vector<uint8_t> bytes_of(const char* path)
{
    const std::string text = test::read_file(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// 93876 as the README writes it: 93,876.
std::string with_commas(uint32_t number)
{
    std::string digits = std::to_string(number);
    // Going from the right keeps the positions still to come valid after each insert. 93876 has
    // five digits, so the comma goes in at 2 and the next position, -1, ends the loop; 876 starts
    // at 0 and gets none. The index is signed because it drops below zero.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

TEST(ReadmeFigures, AreThoseOfTheExecutableTheBuildWrote)
{
    // Built again in memory because the result carries the sizes of the parts along with the
    // bytes.
    const Executable exe =
        build_executable(read_elf_program(bytes_of(CELLVIEW_ELF)), shipped_issue(bytes_of(CONTENT_BIN)));
    // Stops the test here, since sizes taken from a different build would not describe the file on
    // disk.
    ASSERT_EQ(bytes_of(CELLVIEW_EXE), exe.bytes) << "the executable is not the one built from these parts";
    const uint32_t segment_bytes =
        static_cast<uint32_t>(exe.bytes.size()) - exe.header_bytes - exe.image_bytes;
    // What code and data leave of the segment, so the three figures in the sentence add up to it.
    const uint32_t padding = segment_bytes - exe.code_bytes - exe.data_bytes;
    const std::string expected =
        "The executable is " + with_commas(static_cast<uint32_t>(exe.bytes.size())) + " bytes: a " +
        with_commas(exe.header_bytes) + "-byte header, " + with_commas(exe.image_bytes) +
        " bytes of images at the start of the program's memory, then its one " +
        "segment of " + with_commas(segment_bytes) + " bytes: " + with_commas(exe.code_bytes) + " of code, " +
        with_commas(exe.data_bytes) + " of data and " + with_commas(padding) +
        " of alignment between them; " + with_commas(exe.extra_memory_bytes) +
        " bytes more of zeroed variables and stack are only in memory. Of the data, " +
        with_commas(cellview::ITEM_CAPACITY * sizeof(cellview::MenuItem)) +
        " bytes are the item table, with room for the " + std::to_string(cellview::ITEM_CAPACITY) +
        " entries a menu can show";

    // The README wraps its lines; compare with single spaces.
    const std::string readme = std::regex_replace(test::read_file(README), std::regex("\\s+"), " ");
    // The match is exact in wording, commas and punctuation, but may sit anywhere in the text.
    EXPECT_NE(readme.find(expected), std::string::npos) << "README.md should say:\n" << expected;
}

} // namespace
