/*
 * Joins a linked program and an issue's images into one DOS executable. The load module is the
 * images followed by the program, so far pointers to images are stored as paragraphs from the
 * module's start and listed as relocations for DOS to adjust on loading. build_executable first
 * checks the program's layout and the issue's limits, then patches the issue's tables into a copy
 * of the program at the addresses of their symbols, and last writes header, images and program in
 * the order the segments assume.
 */
#include "exe/cellview_exe.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace cellview::mzexe {

namespace {

// These are the compiler's mangled names, so renaming one of the variables or its namespace in the
// program means changing the string here too.
constexpr const char* MENU_SCREEN_SYMBOL = "_ZN8cellview11menu_screenE";
constexpr const char* MENU_ITEMS_SYMBOL = "_ZN8cellview10menu_itemsE";
constexpr const char* CONTENT_FACTS_SYMBOL = "_ZN8cellview13content_factsE";
constexpr const char* PAGE_LOOKS_SYMBOL = "_ZN8cellview10page_looksE";
constexpr const char* STACK_TOP_SYMBOL = "__stack_top";
constexpr uint32_t SEGMENT_BYTES = 0x10000;

// A relocation must point at the segment half of a far pointer, not at its start.
constexpr uint32_t SEGMENT_WORD = offsetof(FarPointer, segment);

// The reference points into `program` and lasts no longer than it does.
const Symbol& find_symbol(const ElfProgram& program, const char* name)
{
    const auto found = program.symbols.find(name);
    if (found == program.symbols.end())
        throw std::runtime_error(std::string("the program has no symbol ") + name);
    return found->second;
}

// Where the writer puts the issue: the symbol's bytes, which must lie in the
// program's file data. The sizes are checked against the host's view of the
// same declarations, so that a difference in layout between the two
// compilers cannot go unseen.
uint8_t* patch_site(ElfProgram& program, const char* name, uint32_t bytes)
{
    const Symbol& symbol = find_symbol(program, name);
    // An address serves directly as an index into `bytes`. A variable that has memory but no file
    // data lies past their end and is refused here, as there would be nothing to patch.
    if (symbol.address + bytes > program.bytes.size())
        throw std::runtime_error(std::string(name) + " lies outside the program's file data");
    return program.bytes.data() + symbol.address;
}

// Ensures what the patching relies on: tables sized as this compiler sees the structs, and a stack
// top that fits a 16-bit SP.
void check_segment(const ElfProgram& program)
{
    const uint32_t stack_top = find_symbol(program, STACK_TOP_SYMBOL).address;
    // Exactly 64 KiB is refused too, because the end of memory becomes the initial SP, and 10000h
    // would be cut to 0.
    if (program.memory_end >= SEGMENT_BYTES) throw std::runtime_error("the program segment is over 64 KiB");
    if (stack_top != program.memory_end || stack_top % 2 != 0)
        throw std::runtime_error("the stack does not end the program segment on a word boundary");
    if (find_symbol(program, MENU_SCREEN_SYMBOL).size != sizeof(FarPointer))
        throw std::runtime_error("menu_screen is not one far pointer");
    const Symbol& items = find_symbol(program, MENU_ITEMS_SYMBOL);
    if (items.size == 0 || items.size % sizeof(MenuItem) != 0) {
        throw std::runtime_error("menu_items is " + std::to_string(items.size) +
                                 " bytes, not a whole number of " + std::to_string(sizeof(MenuItem)) +
                                 "-byte entries");
    }
    if (find_symbol(program, CONTENT_FACTS_SYMBOL).size != sizeof(ContentFacts))
        throw std::runtime_error("content_facts is not " + std::to_string(sizeof(ContentFacts)) + " bytes");
    // Both tables must have the same number of places, since the room of menu_items also decides
    // how many bytes of page_looks get cleared.
    if (find_symbol(program, PAGE_LOOKS_SYMBOL).size != items.size / sizeof(MenuItem) * sizeof(PageLook))
        throw std::runtime_error("page_looks does not have one " + std::to_string(sizeof(PageLook)) +
                                 "-byte look for each entry of menu_items");
}

// Whether `bytes` from the paragraph `at` names lie within the images.
bool within(const std::vector<uint8_t>& images, FarPointer at, size_t bytes)
{
    // A segment counts 16-byte paragraphs from the start of the images; size_t{16} makes the
    // product a size_t.
    return at.offset == 0 && at.segment * size_t{16} + bytes <= images.size();
}

std::string with_commas(uint64_t number)
{
    std::string digits = std::to_string(number);
    // Works from the right, so a comma already inserted does not shift the places still to come:
    // 1234567 becomes 1234,567 and then 1,234,567. Three digits or fewer start at 0 or below and
    // get none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

} // namespace

// How many entries the program was linked with places for, which is the most an issue can have.
size_t item_table_room(const ElfProgram& program)
{
    return find_symbol(program, MENU_ITEMS_SYMBOL).size / sizeof(MenuItem);
}

// The PSP, the images, and the program up to the end of its stack, not just its file data.
uint32_t memory_needed(const ElfProgram& program, const IssueImage& issue)
{
    return PSP_BYTES + static_cast<uint32_t>(issue.images.size()) + program.memory_end;
}

// Gathers all the broken limits instead of stopping at the first, so a caller can show them
// together; an empty result means the issue fits. Entries are numbered from 1 in the messages.
std::vector<std::string> limits_broken(const ElfProgram& program, const IssueImage& issue)
{
    std::vector<std::string> broken;
    const size_t room = item_table_room(program);
    if (issue.items.empty() || issue.items.size() > room) {
        broken.push_back(std::to_string(issue.items.size()) + " entries: the menu holds 1 to " +
                         std::to_string(room));
    }
    for (size_t i = 0; i < issue.items.size(); ++i) {
        const MenuItem& item = issue.items[i];
        // One past the page's last byte, so a page may end exactly where the images do.
        const size_t end = (item.page.segment * size_t{16}) + item.rows * size_t{TEXT_ROW_BYTES};
        if (item.rows == 0 || item.page.offset != 0 || end > issue.images.size())
            broken.push_back("entry " + std::to_string(i + 1) +
                             ": a page has 1 to 255 rows, within the images");
    }
    // An issue may leave out its looks altogether; otherwise entry and look are paired by index.
    if (!issue.looks.empty() && issue.looks.size() != issue.items.size())
        broken.push_back("the look table is not as long as the item table");
    for (size_t i = 0; i < issue.looks.size(); ++i) {
        const PageLook& look = issue.looks[i];
        const size_t glyphs = (look.flags & LOOK_512_GLYPHS) != 0 ? 512 : 256;
        // A pointer is checked only when its flag says it is used. A font of 512 glyphs at 16
        // lines, for example, needs 512 * 16 = 8192 bytes within the images.
        const bool font_fits =
            (look.flags & LOOK_OWN_FONT) == 0 || (look.font_height >= 1 && look.font_height <= 32 &&
                                                  within(issue.images, look.font, glyphs * look.font_height));
        const bool palette_fits =
            (look.flags & LOOK_OWN_PALETTE) == 0 || within(issue.images, look.palette, PALETTE_BYTES);
        if (!font_fits || !palette_fits)
            broken.push_back("entry " + std::to_string(i + 1) +
                             ": a font or palette lies outside the images");
    }
    // The program is loaded right after the images and must start on a paragraph, or dividing
    // their size by 16 would give the wrong segment.
    if (issue.images.size() % 16 != 0) broken.push_back("the images are not a whole number of paragraphs");
    const uint32_t needed = memory_needed(program, issue);
    if (needed > LOADABLE_BYTES) {
        broken.push_back("the executable needs " + with_commas(needed) + " bytes of memory once loaded, " +
                         with_commas(needed - LOADABLE_BYTES) + " more than the " +
                         with_commas(LOADABLE_BYTES) + " a 640 KiB PC has free for it");
    }
    return broken;
}

// The subtraction is unsigned and relies on the memory being within LOADABLE_BYTES, which
// build_executable makes sure of.
std::string size_and_memory_left(const Executable& exe)
{
    const uint32_t memory_bytes = exe.memory_bytes;
    return with_commas(exe.bytes.size()) + " bytes; " + with_commas(memory_bytes) +
           " bytes of memory once loaded, " + with_commas(LOADABLE_BYTES - memory_bytes) + " left of the " +
           with_commas(LOADABLE_BYTES) + " a 640 KiB PC has free for it";
}

Executable build_executable(const ElfProgram& linked, const IssueImage& issue)
{
    // Comes before limits_broken, which divides the table's size into entries and so needs it to
    // be a whole number of them.
    check_segment(linked);
    const std::vector<std::string> broken = limits_broken(linked, issue);
    if (!broken.empty()) throw std::runtime_error(broken.front());

    // Patching a copy leaves `linked` as it was, so it can be used for another issue.
    ElfProgram program = linked;
    const std::vector<uint8_t>& images = issue.images;
    // The menu's cells are the first thing in the images, hence paragraph 0 until DOS adds the
    // load segment.
    const FarPointer menu_screen = {0, 0};
    std::memcpy(patch_site(program, MENU_SCREEN_SYMBOL, sizeof menu_screen), &menu_screen,
                sizeof menu_screen);
    const uint32_t items_bytes = static_cast<uint32_t>(item_table_room(program) * sizeof(MenuItem));
    uint8_t* table = patch_site(program, MENU_ITEMS_SYMBOL, items_bytes);
    // Clears the whole table first, so that places beyond the issue's last entry hold zeros and
    // not what the program was linked with.
    std::memset(table, 0, items_bytes);
    std::memcpy(table, issue.items.data(), issue.items.size() * sizeof(MenuItem));
    std::memcpy(patch_site(program, CONTENT_FACTS_SYMBOL, sizeof(ContentFacts)), &issue.facts,
                sizeof(ContentFacts));
    const uint32_t looks_bytes = static_cast<uint32_t>(item_table_room(program) * sizeof(PageLook));
    uint8_t* looks = patch_site(program, PAGE_LOOKS_SYMBOL, looks_bytes);
    std::memset(looks, 0, looks_bytes);
    if (!issue.looks.empty()) std::memcpy(looks, issue.looks.data(), issue.looks.size() * sizeof(PageLook));

    // Images of 64000 bytes put the program at segment 4000, counted from the start of the load
    // module.
    const auto program_segment = static_cast<uint16_t>(images.size() / PARAGRAPH_BYTES);
    MzLayout layout;
    // Notes where a segment word lies, as offset and segment within the load module. On loading,
    // DOS adds the load segment to the word there; a far pointer left out would keep pointing
    // relative to 0.
    const auto relocate = [&layout, program_segment](uint32_t address) {
        layout.relocations.push_back({static_cast<uint16_t>(address), program_segment});
    };
    relocate(find_symbol(program, MENU_SCREEN_SYMBOL).address + SEGMENT_WORD);
    const uint32_t items_address = find_symbol(program, MENU_ITEMS_SYMBOL).address;
    // Only entries in use are relocated; the cleared ones stay zero in memory.
    for (size_t item = 0; item < issue.items.size(); ++item) {
        relocate(items_address + static_cast<uint32_t>(item * sizeof(MenuItem) + offsetof(MenuItem, page)) +
                 SEGMENT_WORD);
    }
    // A look's font and palette are far pointers to images too.
    const uint32_t looks_address = find_symbol(program, PAGE_LOOKS_SYMBOL).address;
    for (size_t item = 0; item < issue.looks.size(); ++item) {
        const uint32_t look = looks_address + static_cast<uint32_t>(item * sizeof(PageLook));
        // Without the flag the pointer names nothing in the images, so it is left as it is.
        if ((issue.looks[item].flags & LOOK_OWN_FONT) != 0)
            relocate(look + static_cast<uint32_t>(offsetof(PageLook, font)) + SEGMENT_WORD);
        if ((issue.looks[item].flags & LOOK_OWN_PALETTE) != 0)
            relocate(look + static_cast<uint32_t>(offsetof(PageLook, palette)) + SEGMENT_WORD);
    }
    const uint32_t stack_top = find_symbol(program, STACK_TOP_SYMBOL).address;
    layout.load_module_bytes = static_cast<uint32_t>(images.size() + program.bytes.size());
    // Counts the load module's memory without the PSP, whereas exe.memory_bytes below includes it.
    layout.memory_bytes = static_cast<uint32_t>(images.size()) + program.memory_end;
    layout.initial_cs = program_segment;
    layout.initial_ip = static_cast<uint16_t>(program.entry);
    layout.initial_ss = program_segment;
    // Code and stack share the program's segment, and the stack grows down from its very end.
    layout.initial_sp = static_cast<uint16_t>(stack_top);

    Executable exe;
    exe.bytes = mz_header(layout);
    // Taken while `bytes` holds the header alone, before the images are appended.
    exe.header_bytes = static_cast<uint32_t>(exe.bytes.size());
    // The images must come before the program, as program_segment and the image pointers assume.
    exe.bytes.insert(exe.bytes.end(), images.begin(), images.end());
    exe.bytes.insert(exe.bytes.end(), program.bytes.begin(), program.bytes.end());
    exe.image_bytes = static_cast<uint32_t>(images.size());
    exe.code_bytes = program.code_bytes;
    exe.data_bytes = program.data_bytes;
    // Memory the program needs beyond its file data, the stack included.
    exe.extra_memory_bytes = program.memory_end - static_cast<uint32_t>(program.bytes.size());
    exe.memory_bytes = memory_needed(program, issue);
    return exe;
}

} // namespace cellview::mzexe
