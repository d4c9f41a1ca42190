// The real-mode start-up is assembly, which cannot take the C++ names of the
// PC's facts, so its call that ends the process spells the DOS numbers out.
// Here the linked start-up is held to those names.
#include "command_run.h"
#include "exe/elf_program.h"
#include "pc_facts/dos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace cellview::mzexe;

TEST(RealModeStartUp, EndsTheProcessWithTheDosTerminateFunctionThroughTheDosVector)
{
    const std::string file = test::read_file(CELLVIEW_ELF);
    const ElfProgram program = read_elf_program(std::vector<uint8_t>(file.begin(), file.end()));
    const auto start = program.symbols.find("_start");
    ASSERT_NE(start, program.symbols.end());
    ASSERT_EQ(start->second.address, program.entry);
    ASSERT_LE(start->second.address + start->second.size, program.bytes.size());
    const auto begin = program.bytes.begin() + start->second.address;
    const auto end = begin + start->second.size;

    // MOV AX, function << 8 (return code 0), then INT vector.
    const std::vector<uint8_t> terminate = {0xB8, 0x00, pc_facts::DOS_TERMINATE, 0xCD, pc_facts::DOS_VECTOR};
    EXPECT_NE(std::search(begin, end, terminate.begin(), terminate.end()), end)
        << "the start-up's last DOS call is not function " << int{pc_facts::DOS_TERMINATE} << " of interrupt "
        << int{pc_facts::DOS_VECTOR};
}

} // namespace
