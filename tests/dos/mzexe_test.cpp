// The DOS executable writer: the MZ header's fields, and the checks and
// relocations that put the images in front of the program segment.
#include "exe/cellview_exe.h"
#include "exe/mz_header.h"
#include "program/menu_items.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace cellview;
using namespace cellview::mzexe;

// Checks the bytes of an MZ header and of a whole built executable by reading 16-bit fields, low
// byte first, at fixed offsets. The header tests feed hand-made layouts to mz_header. The others
// start from a fixture that builds a fake program segment and an issue, pass both to
// build_executable, and follow the relocation table back to the words it names. The rejection
// tests change one thing in a copy of that valid pair and match the message, through limits_broken
// where the issue is at fault. A read past the end throws from at(), so a short header fails the
// test.
uint16_t word_at(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

// Header offsets of the fields, as DOS reads them.
constexpr size_t LAST_PAGE_BYTES = 0x02;
// The last page is counted even when it is only partly filled: 513 bytes make 2 pages with 1 byte
// in the last, while exactly 512 make 1 page with the last-page field at 0.
constexpr size_t PAGES = 0x04;
constexpr size_t RELOCATION_COUNT = 0x06;
constexpr size_t HEADER_PARAGRAPHS = 0x08;
// Both extra-memory fields count 16-byte paragraphs beyond the load module, not bytes.
constexpr size_t MIN_EXTRA = 0x0A;
constexpr size_t MAX_EXTRA = 0x0C;
// The stack and code segments are stored relative to where the load module starts; DOS adds the
// load segment when it starts the program.
constexpr size_t INITIAL_SS = 0x0E;
constexpr size_t INITIAL_SP = 0x10;
constexpr size_t CHECKSUM = 0x12;
constexpr size_t INITIAL_IP = 0x14;
constexpr size_t INITIAL_CS = 0x16;
constexpr size_t RELOCATION_TABLE = 0x18;

TEST(MzHeader, HoldsTheEntryTheStackAndTheRelocationTable)
{
    MzLayout layout;
    layout.load_module_bytes = 1000;
    layout.memory_bytes = 1200;
    layout.relocations = {{0x0102, 0x15C2}, {0x0207, 0x15C2}};
    layout.initial_ss = 0x15C2;
    layout.initial_sp = 0x2220;
    layout.initial_cs = 0x15C2;
    layout.initial_ip = 0x0010;
    const std::vector<uint8_t> header = mz_header(layout);

    // The table starts at byte 28 and two relocations take 8 bytes, which makes 36; the header is
    // rounded up to whole 16-byte paragraphs, so 48.
    ASSERT_EQ(header.size(), 48u);
    EXPECT_EQ(header[0], 'M');
    EXPECT_EQ(header[1], 'Z');
    EXPECT_EQ(word_at(header, INITIAL_SS), 0x15C2);
    EXPECT_EQ(word_at(header, INITIAL_SP), 0x2220);
    EXPECT_EQ(word_at(header, INITIAL_CS), 0x15C2);
    EXPECT_EQ(word_at(header, INITIAL_IP), 0x0010);
    EXPECT_EQ(word_at(header, CHECKSUM), 0);
    EXPECT_EQ(word_at(header, RELOCATION_COUNT), 2);
    // Asserted rather than expected, because the reads below use 0x1C and the offsets after it
    // directly.
    ASSERT_EQ(word_at(header, RELOCATION_TABLE), 0x1C);
    EXPECT_EQ(word_at(header, 0x1C), 0x0102); // offset first, then segment
    EXPECT_EQ(word_at(header, 0x1E), 0x15C2);
    EXPECT_EQ(word_at(header, 0x20), 0x0207);
    EXPECT_EQ(word_at(header, 0x22), 0x15C2);
    // The entries end at 0x24, so the 12 bytes up to 48 only fill the last paragraph and must be
    // zero.
    for (size_t i = 0x24; i < header.size(); ++i)
        EXPECT_EQ(header[i], 0) << "padding byte " << i;
}

TEST(MzHeader, CountsPagesHeaderParagraphsAndExtraMemory)
{
    // The expected fields follow from the sizes. In the last case a 32-byte header and 4628 bytes
    // make 4660, which is nine full pages and 52 bytes, so 10 pages. The memory of 8736 bytes is
    // 546 paragraphs and the load module rounds up to 290, leaving 256 extra.
    struct Case {
        const char* what;
        uint32_t load_module_bytes;
        uint32_t memory_bytes;
        size_t relocations;
        uint16_t last_page_bytes;
        uint16_t pages;
        uint16_t header_paragraphs;
        uint16_t min_extra;
        // Equals the minimum but never drops below 1 in these cases: a header with both extra
        // fields at zero asks DOS to load the program at the top of memory.
        uint16_t max_extra;
    };
    const Case cases[] = {
        {"the file fills its last page", 480, 480, 0, 0, 1, 2, 0, 1},
        {"one byte spills into a new page", 481, 481, 0, 1, 2, 2, 0, 1},
        {"one relocation still fits two paragraphs", 480, 480, 1, 0, 1, 2, 0, 1},
        {"a second relocation needs a third paragraph", 464, 464, 2, 0, 1, 3, 0, 1},
        {"the BSS fits in the last paragraph's spare bytes", 481, 496, 0, 1, 2, 2, 0, 1},
        {"the BSS needs one paragraph more", 481, 497, 0, 1, 2, 2, 1, 1},
        {"BSS and stack of 4 KiB", 4628, 4628 + 4108, 0, 52, 10, 2, 256, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MzLayout layout;
        layout.load_module_bytes = c.load_module_bytes;
        layout.memory_bytes = c.memory_bytes;
        // Only the number of entries matters here, since it sets the header's length; their
        // contents stay at the defaults.
        layout.relocations.resize(c.relocations);
        const std::vector<uint8_t> header = mz_header(layout);
        EXPECT_EQ(word_at(header, LAST_PAGE_BYTES), c.last_page_bytes);
        EXPECT_EQ(word_at(header, PAGES), c.pages);
        EXPECT_EQ(word_at(header, HEADER_PARAGRAPHS), c.header_paragraphs);
        EXPECT_EQ(header.size(), c.header_paragraphs * 16u);
        EXPECT_EQ(word_at(header, MIN_EXTRA), c.min_extra);
        EXPECT_EQ(word_at(header, MAX_EXTRA), c.max_extra);
    }
}

TEST(MzHeader, RefusesLayoutsTheFormatCannotHold)
{
    // A program cannot need less memory once loaded than the file brings with it; one byte less is
    // enough to be refused.
    MzLayout less_memory_than_file;
    less_memory_than_file.load_module_bytes = 100;
    less_memory_than_file.memory_bytes = 99;
    EXPECT_THROW(mz_header(less_memory_than_file), std::invalid_argument);

    MzLayout too_many_pages;
    // This many pages is one more than the 16-bit page field can hold, even before the header is
    // added. Memory is set equal so that the size check above is not what throws.
    too_many_pages.load_module_bytes = 0x10000 * MZ_PAGE_BYTES;
    too_many_pages.memory_bytes = too_many_pages.load_module_bytes;
    EXPECT_THROW(mz_header(too_many_pages), std::invalid_argument);
}

// A program segment laid out as the linker script lays it out, with room
// for a full menu's item table, and a small issue of three pages to write
// into it.
class ExecutableTest : public ::testing::Test {
  protected:
    static constexpr uint32_t MENU_SCREEN = 0x0100;
    static constexpr uint32_t CONTENT_FACTS = 0x0110;
    static constexpr uint32_t MENU_ITEMS = 0x0200;
    // The item table of 42 entries of 13 bytes takes 546 bytes and ends at 0x422, so the looks
    // start clear of it.
    static constexpr uint32_t PAGE_LOOKS = 0x0440;
    static constexpr uint32_t FILE_BYTES = 0x0800;
    // The 512 bytes between the file data and the stack top exist only in memory, so they must
    // turn up in the header as extra memory.
    static constexpr uint32_t STACK_TOP = 0x0A00;
    static constexpr size_t ROOM = ITEM_CAPACITY;
    // The last page has the largest row count that limits_broken accepts, so the valid issue
    // already covers that edge.
    static constexpr uint8_t PAGE_ROWS[] = {3, 30, 255};
    // Where the segment words lie: a FarPointer's segment at byte 2, an
    // item's page pointer at byte 5 of its 13 bytes.
    static constexpr uint32_t MENU_SEGMENT_WORD = MENU_SCREEN + 2;
    // Gives the offset in the program segment of the word to be relocated. For item 1 it is 0x200
    // + 13 + 5 + 2 = 0x214; the final 2 skips the pointer's offset half.
    static uint32_t page_segment_word(size_t item)
    {
        return MENU_ITEMS + 13u * static_cast<uint32_t>(item) + 5 + 2;
    }

    void SetUp() override
    {
        // The filler differs from the zeros and values the writer puts in, so a test can tell a
        // written byte from an untouched one.
        program.bytes.assign(FILE_BYTES, 0xCC);
        program.memory_end = STACK_TOP;
        program.entry = 0;
        program.code_bytes = 0x300;
        program.data_bytes = 0x100;
        // The writer finds its targets by these mangled names and checks their sizes, so renaming
        // a variable or changing its type in the program must be matched here.
        program.symbols["_ZN8cellview11menu_screenE"] = {MENU_SCREEN, 4};
        program.symbols["_ZN8cellview13content_factsE"] = {CONTENT_FACTS, sizeof(ContentFacts)};
        program.symbols["_ZN8cellview10menu_itemsE"] = {MENU_ITEMS, static_cast<uint32_t>(13 * ROOM)};
        program.symbols["_ZN8cellview10page_looksE"] = {PAGE_LOOKS,
                                                        static_cast<uint32_t>(sizeof(PageLook) * ROOM)};
        program.symbols["__stack_top"] = {STACK_TOP, 0};

        // The menu picture comes first, and each page is appended after it with its own fill byte,
        // 0x10 to 0x12, so the end of the images can be recognised in the file.
        issue.images.assign(MENU_IMAGE_ROWS * TEXT_ROW_BYTES, 0x07);
        for (uint8_t i = 0; i < 3; ++i) {
            MenuItem item{};
            item.col = 2;
            item.row = static_cast<uint16_t>(2 + i);
            item.width = 20;
            item.rows = PAGE_ROWS[i];
            // Taken before the page is appended, so it names the paragraph where the page will
            // start. The images must be a multiple of 16 bytes long at this point, or the division
            // would lose the remainder.
            item.page = {0, static_cast<uint16_t>(issue.images.size() / 16)};
            item.left = item.right = i;
            // The first and last items lead to themselves, so no direction points outside the
            // three items.
            item.up = static_cast<uint8_t>(i == 0 ? 0 : i - 1);
            item.down = static_cast<uint8_t>(i == 2 ? 2 : i + 1);
            issue.items.push_back(item);
            issue.images.resize(issue.images.size() + PAGE_ROWS[i] * TEXT_ROW_BYTES,
                                static_cast<uint8_t>(0x10 + i));
        }
        issue.facts = ContentFacts{2, {{0x02}}, {{0x04}}};
    }

    ElfProgram program;
    cellview::mzexe::IssueImage issue;
};

TEST_F(ExecutableTest, PutsTheImagesFirstWritesTheTableAndFactsAndRelocatesEveryPointer)
{
    const Executable exe = build_executable(program, issue);
    const std::vector<uint8_t>& images = issue.images;
    // The program segment follows the images directly, so its segment number is their length in
    // paragraphs.
    const uint16_t program_segment = static_cast<uint16_t>(images.size() / 16);

    const std::vector<uint8_t>& file = exe.bytes;
    ASSERT_EQ(file.size(), exe.header_bytes + images.size() + FILE_BYTES);
    EXPECT_EQ(file.at(exe.header_bytes), 0x07);
    EXPECT_EQ(file.at(exe.header_bytes + images.size() - 1), 0x12);
    EXPECT_EQ(word_at(file, INITIAL_CS), program_segment);
    EXPECT_EQ(word_at(file, INITIAL_IP), 0);
    EXPECT_EQ(word_at(file, INITIAL_SS), program_segment);
    EXPECT_EQ(word_at(file, INITIAL_SP), STACK_TOP);
    EXPECT_EQ(exe.extra_memory_bytes, STACK_TOP - FILE_BYTES);
    // The 256 bytes are the program segment prefix that DOS places in front of the loaded image.
    EXPECT_EQ(exe.memory_bytes, 256 + images.size() + STACK_TOP);

    const size_t segment_start = exe.header_bytes + images.size();
    const std::vector<uint8_t> menu_pointer(
        file.begin() + static_cast<std::ptrdiff_t>(segment_start + MENU_SCREEN),
        file.begin() + static_cast<std::ptrdiff_t>(segment_start + MENU_SCREEN + 4));
    // The menu picture lies at the very start of the load module, so its pointer is 0:0 in the
    // file and the relocation alone makes it right after loading. The 0xCC filler must be gone.
    EXPECT_EQ(menu_pointer, std::vector<uint8_t>(4, 0));
    // Comparing raw memory works only while MenuItem has the same 13-byte layout, without padding,
    // as the table in the program.
    EXPECT_EQ(
        0, std::memcmp(file.data() + segment_start + MENU_ITEMS, issue.items.data(), 3 * sizeof(MenuItem)));
    for (size_t at = 3 * sizeof(MenuItem); at < ROOM * sizeof(MenuItem); ++at)
        ASSERT_EQ(file.at(segment_start + MENU_ITEMS + at), 0) << "unused table byte " << at;
    EXPECT_EQ(0,
              std::memcmp(file.data() + segment_start + CONTENT_FACTS, &issue.facts, sizeof(ContentFacts)));
    // The byte just after the facts still holds the filler, which shows that the write stopped at
    // their end.
    EXPECT_EQ(file.at(segment_start + CONTENT_FACTS + sizeof(ContentFacts)), 0xCC);

    ASSERT_EQ(word_at(file, RELOCATION_COUNT), 1 + 3);
    std::vector<uint32_t> relocated;
    for (uint16_t i = 0; i < word_at(file, RELOCATION_COUNT); ++i) {
        const size_t entry = word_at(file, RELOCATION_TABLE) + 4u * i;
        // An entry is a segment and offset pair; segment times 16 plus offset, less the start of
        // the program segment, gives an offset comparable with the fixture's constants. The menu's
        // word comes out as 0x102.
        relocated.push_back(word_at(file, entry + 2) * 16u + word_at(file, entry) - program_segment * 16u);
    }
    EXPECT_EQ(relocated, (std::vector<uint32_t>{MENU_SEGMENT_WORD, page_segment_word(0), page_segment_word(1),
                                                page_segment_word(2)}));
}

// A look's font and palette are far pointers into the images like a page:
// written into the look table and relocated, only where the look has them.
TEST_F(ExecutableTest, WritesTheLookTableAndRelocatesEachFontAndPalette)
{
    // The font goes right behind the last page. Its 256 * 14 bytes are 224 paragraphs, so the
    // 48-byte palette starts 224 further on and the images end at 227.
    const uint16_t font_paragraph = static_cast<uint16_t>(issue.images.size() / 16);
    issue.images.resize(issue.images.size() + 256 * 14 + 48, 0x33);
    issue.looks.resize(3);
    issue.looks[1] = PageLook{LOOK_OWN_FONT | LOOK_OWN_PALETTE | LOOK_8_DOTS,
                              14,
                              {0, font_paragraph},
                              {0, static_cast<uint16_t>(font_paragraph + 224)}};
    // This look sets a flag but has no font or palette, so its zero pointers must not be
    // relocated; doing so would add to the count checked below.
    issue.looks[2] = PageLook{LOOK_8_DOTS, 0, {0, 0}, {0, 0}};
    const Executable exe = build_executable(program, issue);
    const std::vector<uint8_t>& file = exe.bytes;
    const uint16_t program_segment = static_cast<uint16_t>(issue.images.size() / 16);
    const size_t segment_start = exe.header_bytes + issue.images.size();
    EXPECT_EQ(
        0, std::memcmp(file.data() + segment_start + PAGE_LOOKS, issue.looks.data(), 3 * sizeof(PageLook)));
    for (size_t at = 3 * sizeof(PageLook); at < ROOM * sizeof(PageLook); ++at)
        ASSERT_EQ(file.at(segment_start + PAGE_LOOKS + at), 0) << "unused look byte " << at;

    ASSERT_EQ(word_at(file, RELOCATION_COUNT), 1 + 3 + 2);
    std::vector<uint32_t> relocated;
    // Skips the first four entries, the menu's and the three pages', which come before the looks'
    // entries.
    for (uint16_t i = 4; i < word_at(file, RELOCATION_COUNT); ++i) {
        const size_t entry = word_at(file, RELOCATION_TABLE) + 4u * i;
        relocated.push_back(word_at(file, entry + 2) * 16u + word_at(file, entry) - program_segment * 16u);
    }
    const uint32_t look_1 = PAGE_LOOKS + static_cast<uint32_t>(sizeof(PageLook));
    // Within a look the font pointer is at byte 2 and the palette pointer at byte 6; the second 2
    // reaches the segment half.
    EXPECT_EQ(relocated, (std::vector<uint32_t>{look_1 + 2 + 2, look_1 + 6 + 2}));

    // A font or a palette past the images, or a table of another length, is refused.
    IssueImage changed = issue;
    // Paragraph 230 is beyond the end of the images at 227, while the font stays valid, so one
    // message is expected.
    changed.looks[1].palette.segment = static_cast<uint16_t>(font_paragraph + 230);
    ASSERT_EQ(limits_broken(program, changed).size(), 1u);
    EXPECT_EQ(limits_broken(program, changed).front(), "entry 2: a font or palette lies outside the images");
    changed = issue;
    changed.looks.resize(2);
    EXPECT_EQ(limits_broken(program, changed).front(), "the look table is not as long as the item table");
}

TEST_F(ExecutableTest, RefusesAProgramLaidOutOtherwise)
{
    struct Case {
        const char* what;
        std::function<void(ElfProgram&)> change;
        const char* message;
    };
    // A case matches only a distinctive part of the message. The table moved to 13 bytes before
    // the end of the file data has room for one entry there, and the rest of it would fall
    // outside.
    const Case cases[] = {
        {"an item table that is not whole entries",
         [](ElfProgram& p) { p.symbols["_ZN8cellview10menu_itemsE"].size += 1; }, "menu_items is"},
        {"no menu pointer", [](ElfProgram& p) { p.symbols.erase("_ZN8cellview11menu_screenE"); },
         "no symbol _ZN8cellview11menu_screenE"},
        {"facts of another size", [](ElfProgram& p) { p.symbols["_ZN8cellview13content_factsE"].size = 7; },
         "content_facts is not"},
        {"a look table shorter than the item table",
         [](ElfProgram& p) { p.symbols["_ZN8cellview10page_looksE"].size -= sizeof(PageLook); },
         "page_looks does not have one"},
        {"a table outside the file data",
         [](ElfProgram& p) { p.symbols["_ZN8cellview10menu_itemsE"].address = FILE_BYTES - 13; },
         "outside the program's file data"},
        {"memory above the stack", [](ElfProgram& p) { p.memory_end += 16; }, "stack"},
        {"a segment over 64 KiB",
         [](ElfProgram& p) {
             // The stack top is raised together with the memory end, so the stack check still
             // holds and the size of the segment is what gets refused.
             p.memory_end = 0x10000;
             p.symbols["__stack_top"].address = 0x10000;
         },
         "64 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ElfProgram changed = program;
        c.change(changed);
        try {
            build_executable(changed, issue);
            // Reached only if nothing was thrown; without it a wrongly accepted program would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST_F(ExecutableTest, NamesEachLimitAnIssueBreaks)
{
    struct Case {
        const char* what;
        std::function<void(cellview::mzexe::IssueImage&)> change;
        const char* message; // nullptr: within every limit
    };
    // What is left for the images once the PSP and the program segment are counted.
    constexpr size_t image_room = LOADABLE_BYTES - 256 - STACK_TOP;
    // The added items are copies of a valid one, so only their number is at fault. Cutting 160
    // bytes off the images hurts only entry 3, whose page lies at the end. With 587,008 bytes of
    // images the limit of 589,824 is met exactly, and 16 more break it.
    const Case cases[] = {
        {"no entries", [](cellview::mzexe::IssueImage& i) { i.items.clear(); },
         "0 entries: the menu holds 1 to 42"},
        {"one entry more than the table holds",
         [](cellview::mzexe::IssueImage& i) { i.items.resize(ROOM + 1, i.items[0]); },
         "43 entries: the menu holds 1 to 42"},
        {"as many entries as the table holds",
         [](cellview::mzexe::IssueImage& i) { i.items.resize(ROOM, i.items[0]); }, nullptr},
        {"a page of no rows", [](cellview::mzexe::IssueImage& i) { i.items[1].rows = 0; },
         "entry 2: a page has 1 to 255 rows, within the images"},
        {"a page past the images",
         [](cellview::mzexe::IssueImage& i) { i.images.resize(i.images.size() - 160); },
         "entry 3: a page has 1 to 255 rows, within the images"},
        {"images that fill the memory exactly",
         [](cellview::mzexe::IssueImage& i) { i.images.resize(image_room); }, nullptr},
        {"one paragraph too many", [](cellview::mzexe::IssueImage& i) { i.images.resize(image_room + 16); },
         "the executable needs 589,840 bytes of memory once loaded, 16 more than the 589,824 a 640 KiB PC "
         "has free for it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cellview::mzexe::IssueImage changed = issue;
        c.change(changed);
        const std::vector<std::string> broken = limits_broken(program, changed);
        if (c.message == nullptr) {
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(broken.empty()) << broken.front();
            EXPECT_NO_THROW(build_executable(program, changed));
            continue;
        }
        // Exactly one complaint is expected, so a change that also trips a second limit fails
        // here.
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_EQ(broken.front(), c.message);
        // build_executable must refuse what limits_broken reports, so a caller that skips the
        // check still gets no file.
        EXPECT_THROW(build_executable(program, changed), std::runtime_error);
    }
}

} // namespace
