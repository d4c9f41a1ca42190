/*
 * Joins the images and the compiled program into one MZ executable, laid out as header, images,
 * program. Before anything is put together, the image size, the stack and the far pointers into
 * the images are checked against the host's own declarations. A mismatch throws
 * std::runtime_error, so no partial executable is returned. The pointers that were checked also
 * supply the relocation entries, through which the DOS loader adjusts them to the load address.
 */
#include "cellview_exe.h"

#include "content/menu_items.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace cellview::mzexe {

namespace {

// C++ variables appear in the ELF symbol table under their mangled names, here
// cellview::menu_screen and cellview::menu_items. Renaming either one or moving it to another
// namespace breaks the lookup.
constexpr const char* MENU_SCREEN_SYMBOL = "_ZN8cellview11menu_screenE";
constexpr const char* MENU_ITEMS_SYMBOL = "_ZN8cellview10menu_itemsE";
constexpr const char* STACK_TOP_SYMBOL = "__stack_top";
constexpr uint32_t SEGMENT_BYTES = 0x10000;

// Only the segment half of a far pointer depends on where DOS loads the program; the offset stays
// as linked.
constexpr uint32_t SEGMENT_WORD = offsetof(FarPointer, segment);

// The reference points into program.symbols and is valid only as long as the program is.
const Symbol& find_symbol(const ElfProgram& program, const char* name)
{
    const auto found = program.symbols.find(name);
    if (found == program.symbols.end())
        throw std::runtime_error(std::string("the program has no symbol ") + name);
    return found->second;
}

uint16_t read_word(const std::vector<uint8_t>& bytes, uint32_t at)
{
    if (at + 2 > bytes.size())
        throw std::runtime_error("a relocated word lies outside the program's file data");
    // The low byte comes first, as on the 8086: 34 12 gives 1234h.
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// A far pointer field of the program that names an image paragraph.
struct ImagePointer {
    // Counted from the start of the program's bytes, not from the start of the images.
    uint32_t segment_word_address;
    uint16_t paragraph; // from the start of the images
    std::string what;
};

// The sizes are checked against the host's view of the same declarations,
// so a difference in layout between the two compilers cannot go unseen.
std::vector<ImagePointer> image_pointers(const ElfProgram& program)
{
    const Symbol& menu = find_symbol(program, MENU_SCREEN_SYMBOL);
    const Symbol& items = find_symbol(program, MENU_ITEMS_SYMBOL);
    if (menu.size != sizeof(FarPointer)) throw std::runtime_error("menu_screen is not one far pointer");
    if (items.size != sizeof(MenuItem) * ITEM_COUNT) {
        throw std::runtime_error("menu_items is " + std::to_string(items.size) + " bytes, not " +
                                 std::to_string(sizeof(MenuItem) * ITEM_COUNT));
    }
    // The menu's image comes first, so its pointer must name paragraph 0.
    std::vector<ImagePointer> pointers{{menu.address + SEGMENT_WORD, 0, "menu_screen"}};
    for (uint8_t item = 0; item < ITEM_COUNT; ++item) {
        // The address is built up from the table, the entry, its page member and the segment half
        // of that. Subtracting CONTENT_SEGMENT turns the host's segment into a distance from the
        // first image.
        pointers.push_back({items.address + item * static_cast<uint32_t>(sizeof(MenuItem)) +
                                static_cast<uint32_t>(offsetof(MenuItem, page)) + SEGMENT_WORD,
                            static_cast<uint16_t>(page_image(item).segment - CONTENT_SEGMENT),
                            "menu_items[" + std::to_string(item) + "].page"});
    }
    return pointers;
}

} // namespace

Executable build_executable(const ElfProgram& program, const std::vector<uint8_t>& images)
{
    if (images.size() != content_image_bytes()) {
        throw std::runtime_error("the images are " + std::to_string(images.size()) +
                                 " bytes, the item table says " + std::to_string(content_image_bytes()));
    }
    const uint32_t stack_top = find_symbol(program, STACK_TOP_SYMBOL).address;
    // An end of exactly 10000h is refused too: as a 16-bit stack pointer it would turn into 0.
    if (program.memory_end >= SEGMENT_BYTES) throw std::runtime_error("the program segment is over 64 KiB");
    if (stack_top != program.memory_end || stack_top % 2 != 0) {
        throw std::runtime_error("the stack does not end the program segment on a word boundary");
    }

    // The program starts right after the images, so they must fill whole paragraphs. With
    // paragraphs of 16 bytes, 32000 bytes of images put the program segment at 2000.
    const uint32_t image_paragraphs = static_cast<uint32_t>(images.size()) / PARAGRAPH_BYTES;
    const auto program_segment = static_cast<uint16_t>(image_paragraphs);
    MzLayout layout;
    for (const ImagePointer& pointer : image_pointers(program)) {
        // The program holds paragraphs relative to the images, which open the load module. The
        // loader adds the load segment to each, so a wrong stored number would still be wrong
        // after loading.
        const uint16_t stored = read_word(program.bytes, pointer.segment_word_address);
        if (stored != pointer.paragraph) {
            throw std::runtime_error(pointer.what + " names paragraph " + std::to_string(stored) + ", not " +
                                     std::to_string(pointer.paragraph));
        }
        layout.relocations.push_back({static_cast<uint16_t>(pointer.segment_word_address), program_segment});
    }
    layout.load_module_bytes = static_cast<uint32_t>(images.size() + program.bytes.size());
    // Unlike the load module size, this counts up to memory_end and so takes in memory that has no
    // bytes in the file.
    layout.memory_bytes = static_cast<uint32_t>(images.size()) + program.memory_end;
    layout.initial_cs = program_segment;
    layout.initial_ip = static_cast<uint16_t>(program.entry);
    // Code and stack share the one program segment, which is why the limit of 64 KiB covers both.
    layout.initial_ss = program_segment;
    layout.initial_sp = static_cast<uint16_t>(stack_top);

    Executable exe;
    exe.bytes = mz_header(layout);
    // Taken before the images are appended, while the header is all that the buffer holds.
    exe.header_bytes = static_cast<uint32_t>(exe.bytes.size());
    exe.bytes.insert(exe.bytes.end(), images.begin(), images.end());
    exe.bytes.insert(exe.bytes.end(), program.bytes.begin(), program.bytes.end());
    exe.image_bytes = static_cast<uint32_t>(images.size());
    exe.code_bytes = program.code_bytes;
    exe.data_bytes = program.data_bytes;
    // Memory the program needs beyond its file data: an end at 20000 with 18000 bytes in the file
    // leaves 2000.
    exe.extra_memory_bytes = program.memory_end - static_cast<uint32_t>(program.bytes.size());
    return exe;
}

} // namespace cellview::mzexe
