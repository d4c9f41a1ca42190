#include "sim/binding.h"

#include "content/content_image.h"
#include "platform/platform.h"
#include "platform/video_calls.h"
#include "program/keyboard.h"
#include "program/main.h"
#include "program/program_data.h"
#include "program/screen.h"

#include <stdexcept>
#include <string>

namespace cellview::sim {

namespace {

struct Cpu {
    pc::Machine* machine = nullptr;
    bool in_interrupt = false; // interrupts stay off until the handler returns
};

Cpu cpu;

pc::Machine& machine()
{
    if (cpu.machine == nullptr) throw std::logic_error("a platform call was made with no simulated PC bound");
    return *cpu.machine;
}

pc::FarAddress to_machine(FarPointer pointer)
{
    return pc::FarAddress{pointer.segment, pointer.offset};
}

// Between any two operations of the main flow the CPU may take the
// keyboard interrupt; the handler runs to its end with interrupts off.
void take_pending_interrupt()
{
    pc::Machine& pc = machine();
    if (cpu.in_interrupt) return;
    const auto vector = pc.take_interrupt();
    if (!vector) return;
    const pc::FarAddress handler = pc.vector(*vector);
    cpu.in_interrupt = true;
    struct Leave {
        ~Leave() { cpu.in_interrupt = false; }
    } leave;
    if (handler == pc::FarAddress{PROGRAM_SEGMENT, KEYBOARD_ENTRY_OFFSET}) {
        keyboard_handler();
    } else if (!pc.run_bios_interrupt(*vector)) {
        throw pc::RunStopped("interrupt " + std::to_string(*vector) +
                             " went to an address that holds no code");
    }
}

pc::Machine& before_operation()
{
    take_pending_interrupt();
    return machine();
}

// One interrupt 10h call, the registers as the BIOS leaves them; `far`
// is ES:BP for the calls that take a pointer.
pc::Registers video_interrupt(const VideoRegisters& in, FarPointer far = {0, 0})
{
    pc::Registers r;
    r.ax = in.ax;
    r.bx = in.bx;
    r.cx = in.cx;
    r.dx = in.dx;
    r.es = far.segment;
    r.bp = far.offset;
    return before_operation().bios_video(r);
}

} // namespace

MachineBinding::MachineBinding(pc::Machine& machine)
{
    if (cpu.machine != nullptr) throw std::logic_error("a simulated PC is already bound");
    cpu = Cpu{&machine, false};
}

MachineBinding::~MachineBinding()
{
    cpu = Cpu{};
}

namespace {

// The loaded issue's content as the program reads it; like the program's
// data, one copy for the one machine bound.
struct LoadedIssue {
    FarPointer menu_screen = {0, CONTENT_SEGMENT};
    PageLook no_looks[ITEM_CAPACITY] = {};
    Content content = {nullptr, nullptr, nullptr, nullptr};
    const std::vector<uint8_t>* page_file = nullptr;
};
LoadedIssue loaded_issue;

// What the last copy to the screen showed (see open_entry), and the entry
// whose rows the last read of the page file put in the row buffer.
std::optional<uint16_t> shown_entry;
std::optional<uint16_t> buffered_entry;

uint32_t linear(FarPointer pointer)
{
    return pointer.segment * 16u + pointer.offset;
}

uint32_t page_bytes(const MenuItem& item)
{
    return item.rows * uint32_t{item.columns} * 2u;
}

// The entry whose page image in memory holds the linear address `from`.
std::optional<uint16_t> entry_in_memory_at(const Content& content, uint32_t from)
{
    for (uint16_t item = 0; item <= content.facts->last_item; ++item) {
        const MenuItem& entry = content.items[item];
        if (entry.source != PAGE_IN_MEMORY) continue;
        const uint32_t page = linear(entry.page);
        if (from >= page && from - page < page_bytes(entry)) return item;
    }
    return std::nullopt;
}

// The entry whose page in the page file holds the byte at `offset`.
std::optional<uint16_t> entry_in_file_at(const Content& content, uint32_t offset)
{
    for (uint16_t item = 0; item <= content.facts->last_item; ++item) {
        const MenuItem& entry = content.items[item];
        if (entry.source != PAGE_IN_FILE) continue;
        if (offset >= entry.file_offset && offset - entry.file_offset < page_bytes(entry)) return item;
    }
    return std::nullopt;
}

// A copy into colour text memory from `source`: from inside an entry's
// page image, or from the row buffer while it holds an entry's rows, that
// entry's page is open; from anywhere else (a menu screen, the screen kept
// from start-up) none is.
void note_copy_to_screen(FarPointer destination, FarPointer source)
{
    if (destination.segment != TEXT_SEGMENT || program_data.content == nullptr) return;
    const Content& content = *program_data.content;
    const uint32_t from = linear(source);
    const ContentFacts& facts = *content.facts;
    const uint32_t buffer = linear(facts.row_buffer);
    if (facts.row_buffer_bytes != 0 && from >= buffer && from - buffer < facts.row_buffer_bytes) {
        shown_entry = buffered_entry;
        return;
    }
    shown_entry = entry_in_memory_at(content, from);
}

// What a read of the page file at `offset` leaves in the row buffer: rows
// of the entry whose page holds them, wherever in the buffer they go. A
// read that fails changes nothing.
void note_page_file_read(uint32_t offset, FarPointer destination, uint16_t bytes, bool read)
{
    if (program_data.content == nullptr || !read) return;
    const ContentFacts& facts = *program_data.content->facts;
    const uint32_t buffer = linear(facts.row_buffer);
    const uint32_t to = linear(destination);
    if (to < buffer || to + bytes > buffer + facts.row_buffer_bytes) return;
    buffered_entry = entry_in_file_at(*program_data.content, offset);
}

void check_issue(const IssueContent& issue)
{
    if (issue.items.empty() || issue.items.size() > ITEM_CAPACITY)
        throw std::invalid_argument("an issue holds 1 to " + std::to_string(ITEM_CAPACITY) + " entries");
    if (issue.images.size() > CONTENT_CAPACITY_BYTES)
        throw std::invalid_argument("the issue's images do not fit in conventional memory");
    if (issue.facts.last_item + 1u != issue.items.size())
        throw std::invalid_argument("the issue's last entry is not the last of its item table");
    if (!issue.looks.empty() && issue.looks.size() != issue.items.size())
        throw std::invalid_argument("the issue's look table is not as long as its item table");
    for (const MenuItem& item : issue.items) {
        if (item.source == PAGE_IN_FILE) {
            const uint32_t row_bytes = item.columns * 2u;
            const FarPointer buffer = issue.facts.row_buffer;
            const uint32_t buffer_end =
                (buffer.segment - CONTENT_SEGMENT) * 16u + buffer.offset + issue.facts.row_buffer_bytes;
            if (!page_width_shown(item) || issue.facts.row_buffer_bytes < row_bytes * (TEXT_ROWS + 1u) ||
                buffer.segment < CONTENT_SEGMENT || buffer_end > issue.images.size())
                throw std::invalid_argument("an entry's page in the page file has no room in the row buffer");
            continue;
        }
        const uint32_t start = (item.page.segment - CONTENT_SEGMENT) * 16u + item.page.offset;
        const uint32_t end = start + uint32_t{item.rows} * item.columns * 2u;
        const uint32_t menu_end = (item.menu + 1u) * MENU_IMAGE_ROWS * TEXT_ROW_BYTES;
        if (item.page.segment < CONTENT_SEGMENT || end > issue.images.size() ||
            menu_end > issue.images.size() || !page_width_shown(item))
            throw std::invalid_argument("an entry's page or menu screen lies outside the issue's images");
    }
}

} // namespace

void start_process(pc::Machine& machine, const IssueContent* issue)
{
    program_data = ProgramData{};
    loaded_issue.page_file = nullptr;
    shown_entry.reset();
    buffered_entry.reset();
    if (issue == nullptr) {
        machine.load(to_machine(FarPointer{0, CONTENT_SEGMENT}), content_image, CONTENT_IMAGE_BYTES);
    } else {
        check_issue(*issue);
        machine.load(to_machine(FarPointer{0, CONTENT_SEGMENT}), issue->images.data(), issue->images.size());
        const PageLook* looks = issue->looks.empty() ? loaded_issue.no_looks : issue->looks.data();
        loaded_issue.content = Content{&loaded_issue.menu_screen, issue->items.data(), &issue->facts, looks};
        loaded_issue.page_file = &issue->page_file;
        program_data.content = &loaded_issue.content;
    }
    capture_startup_screen();
}

std::optional<uint16_t> open_entry()
{
    return shown_entry;
}

void run_program(pc::Machine& machine, const IssueContent* issue)
{
    MachineBinding binding(machine);
    start_process(machine, issue);
    cellview::main();
    machine.dos_exit(0);
}

} // namespace cellview::sim

namespace cellview {

using sim::before_operation;

uint8_t port_read(uint16_t port)
{
    return before_operation().port_read(port);
}

void port_write(uint16_t port, uint8_t value)
{
    before_operation().port_write(port, value);
}

void port_write16(uint16_t port, uint16_t value)
{
    before_operation().port_write16(port, value);
}

void bios_set_video_mode(uint8_t mode)
{
    sim::video_interrupt(video_call::set_mode(mode));
}

void bios_set_cursor_shape(uint8_t start_line, uint8_t end_line)
{
    sim::video_interrupt(video_call::set_cursor_shape(start_line, end_line));
}

void bios_set_cursor_position(uint8_t page, uint8_t row, uint8_t column)
{
    sim::video_interrupt(video_call::set_cursor_position(page, row, column));
}

void bios_scroll_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                    uint8_t right)
{
    sim::video_interrupt(video_call::scroll_up(lines, attribute, top, left, bottom, right));
}

uint8_t bios_read_attribute_at_cursor(uint8_t page)
{
    return sim::video_interrupt(video_call::read_character_and_attribute(page)).ah();
}

VideoModeInfo bios_get_video_mode()
{
    const pc::Registers out = sim::video_interrupt(video_call::get_mode());
    return VideoModeInfo{out.al(), out.ah()};
}

void bios_set_blink(bool blink)
{
    sim::video_interrupt(video_call::select_blink(blink));
}

void bios_load_rom_8x8_font(uint8_t block)
{
    sim::video_interrupt(video_call::load_rom_8x8_font(block));
}

void bios_load_font(FarPointer glyphs, uint16_t count, uint16_t first, uint8_t height, uint8_t block,
                    bool set_height)
{
    sim::video_interrupt(video_call::load_font(count, first, height, block, set_height), glyphs);
}

void bios_set_character_maps(uint8_t block_specifier)
{
    sim::video_interrupt(video_call::set_character_maps(block_specifier));
}

void bios_select_alternate_print_screen()
{
    sim::video_interrupt(video_call::select_alternate_print_screen());
}

uint8_t bios_ega_information()
{
    return sim::video_interrupt(video_call::ega_information()).bl();
}

uint8_t bios_display_combination()
{
    return sim::video_interrupt(video_call::display_combination()).al();
}

uint8_t bios_data_read(uint16_t offset)
{
    return before_operation().read_byte(pc::FarAddress{pc::BIOS_DATA_SEGMENT, offset});
}

void bios_data_write(uint16_t offset, uint8_t value)
{
    before_operation().write_byte(pc::FarAddress{pc::BIOS_DATA_SEGMENT, offset}, value);
}

FarPointer dos_get_vector(uint8_t vector)
{
    const pc::FarAddress handler = before_operation().dos_get_vector(vector);
    return FarPointer{handler.offset, handler.segment};
}

void dos_set_vector(uint8_t vector, FarPointer handler)
{
    before_operation().dos_set_vector(vector, sim::to_machine(handler));
}

void dos_write_standard_output(const char* text, uint16_t length)
{
    before_operation().dos_write_standard_output(std::string_view(text, length));
}

FarPointer keyboard_interrupt_entry()
{
    return FarPointer{sim::KEYBOARD_ENTRY_OFFSET, sim::PROGRAM_SEGMENT};
}

void far_copy_words(FarPointer destination, FarPointer source, uint16_t words)
{
    before_operation().copy_words(sim::to_machine(destination), sim::to_machine(source), words);
    sim::note_copy_to_screen(destination, source);
}

void far_write_byte(FarPointer destination, uint8_t value)
{
    before_operation().write_byte(sim::to_machine(destination), value);
}

// The host's copy of the page file: a read past its end fails, as a read
// from a file cut short or a disk taken out does.
bool page_file_read(uint32_t offset, FarPointer destination, uint16_t bytes)
{
    pc::Machine& pc = before_operation();
    const std::vector<uint8_t>* file = sim::loaded_issue.page_file;
    const bool read = file != nullptr && offset <= file->size() && file->size() - offset >= bytes;
    pc.dos_read_file(sim::to_machine(destination), read ? file->data() + offset : nullptr, bytes);
    sim::note_page_file_read(offset, destination, bytes, read);
    return read;
}

uint8_t far_read_byte(FarPointer source)
{
    return before_operation().read_byte(sim::to_machine(source));
}

uint8_t read_key_entry(const uint8_t& entry)
{
    pc::Machine& pc = before_operation();
    const uint8_t value = *static_cast<const volatile uint8_t*>(&entry);
    pc.poll_memory(reinterpret_cast<uintptr_t>(&entry), value);
    return value;
}

} // namespace cellview
