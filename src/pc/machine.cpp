/*
 * Runs the simulated PC one CPU operation at a time. An operation typically ends any run of polls,
 * records itself in the trace, acts on a device or memory and then spends its ticks. Spending
 * moves the clock, calls the frame callback at each frame start it passes and hands over a key
 * byte that has come due. Repeated equal polls make the clock jump to the next possible change
 * instead. Program handlers are not run here: take_interrupt gives the caller a vector, and
 * run_bios_interrupt returns false when the handler is not one of the BIOS's.
 */
#include "pc/machine.h"

#include "pc/bios_functions.h"
#include "pc/facts.h"

#include <algorithm>

namespace pc {

namespace {

// Which device answers each port the machine decodes. Any other port reads
// FFh, takes no write, and is counted.
enum class PortDevice : uint8_t { None, InterruptController, Keyboard, Vga };

struct PortRoute {
    IoPort port;
    PortDevice device;
};

constexpr PortRoute PORT_MAP[] = {
    {PIC1_COMMAND, PortDevice::InterruptController},
    {PIC1_MASK, PortDevice::InterruptController},
    {KEYBOARD_DATA, PortDevice::Keyboard},
    {SYSTEM_CONTROL_B, PortDevice::Keyboard},
    {VGA_ATTRIBUTE_CONTROL, PortDevice::Vga},
    {VGA_ATTRIBUTE_READ, PortDevice::Vga},
    {VGA_MISC_OUTPUT_WRITE, PortDevice::Vga},
    {VGA_SEQUENCER_INDEX, PortDevice::Vga},
    {VGA_SEQUENCER_DATA, PortDevice::Vga},
    {VGA_MISC_OUTPUT_READ, PortDevice::Vga},
    {VGA_GRAPHICS_INDEX, PortDevice::Vga},
    {VGA_GRAPHICS_DATA, PortDevice::Vga},
    {VGA_DAC_READ_INDEX, PortDevice::Vga},
    {VGA_DAC_WRITE_INDEX, PortDevice::Vga},
    {VGA_DAC_DATA, PortDevice::Vga},
    {VGA_CRTC_INDEX, PortDevice::Vga},
    {VGA_CRTC_DATA, PortDevice::Vga},
    {VGA_INPUT_STATUS, PortDevice::Vga},
};

// A monochrome adapter answers none of the colour adapter's ports: they
// read FFh and take no write, as on a PC with only an MDA or Hercules card.
PortDevice device_at(IoPort port, Adapter adapter)
{
    for (const PortRoute& route : PORT_MAP) {
        if (route.port != port) continue;
        // Only Monochrome loses the VGA routes; every other adapter setting keeps them.
        if (route.device == PortDevice::Vga && adapter == Adapter::Monochrome) return PortDevice::None;
        return route.device;
    }
    return PortDevice::None;
}

// Power-on values of the BIOS data bytes this machine keeps outside video.
constexpr uint8_t POST_VIDEO_CONTROL = 0x60;
constexpr uint8_t POST_VIDEO_SWITCHES = 0x09;
constexpr uint8_t POST_VGA_FLAGS = 0x11;

Tick bios_video_cost(uint8_t function, uint8_t subfunction)
{
    if (function == VIDEO_SET_MODE) return cost::BIOS_MODE_SET;
    // Every load of a font (AL 00h-02h, 04h and the same with 10h added);
    // 03h only sets the character map select.
    const uint8_t load = subfunction & ~CHARACTER_GENERATOR_SETS_HEIGHT;
    // AL 14h gives load 04h and costs a font load. 13h gives 03h and 24h fails the range test, so
    // both cost a plain call.
    if (function == VIDEO_CHARACTER_GENERATOR && subfunction < 0x20 && load <= 0x04 && load != 0x03)
        return cost::BIOS_FONT_LOAD;
    return cost::BIOS_CALL;
}

uint16_t function_and_subfunction(uint8_t function, uint8_t subfunction)
{
    return static_cast<uint16_t>(function << 8 | subfunction);
}

} // namespace

Machine::Machine(MachineConfig config) : config_(std::move(config))
{
    reset();
}

// The configuration, callbacks, pacer and frame budget survive a reset, but a pending stop request
// does not. Order matters: vectors and BIOS data go into memory that has just been cleared, and
// the start screen and cursor follow the mode set, which leaves a blank screen.
void Machine::reset()
{
    clock_.reset();
    memory_.reset();
    vga_.reset();
    bios_.reset(config_.adapter);
    keyboard_.reset();
    pic_.reset();
    bios_keyboard_.reset();
    trace_.reset();
    stop_reason_.clear();
    recent_polls_count_ = 0;
    exit_code_.reset();
    standard_output_.clear();
    unknown_port_accesses_ = 0;

    // An entry is four bytes, offset first and then segment. Every vector starts at the BIOS's
    // IRET; the keyboard's then needs only a new offset, because the loop has already stored its
    // segment.
    for (unsigned number = 0; number < 256; ++number) {
        memory_.write16(linear(0, static_cast<uint16_t>(number * 4)), BIOS_IRET_OFFSET);
        memory_.write16(linear(0, static_cast<uint16_t>(number * 4 + 2)), BIOS_SEGMENT);
    }
    memory_.write16(linear(0, KEYBOARD_VECTOR * 4), BIOS_KEYBOARD_HANDLER_OFFSET);
    // Equal head and tail mean an empty key buffer.
    memory_.set_bios_data16(BDA_KEYBOARD_BUFFER_HEAD, BDA_KEYBOARD_BUFFER);
    memory_.set_bios_data16(BDA_KEYBOARD_BUFFER_TAIL, BDA_KEYBOARD_BUFFER);
    if (config_.adapter != Adapter::Cga) {
        memory_.set_bios_data(BDA_VIDEO_CONTROL, POST_VIDEO_CONTROL);
        memory_.set_bios_data(BDA_VIDEO_SWITCHES, POST_VIDEO_SWITCHES);
    }
    if (config_.adapter == Adapter::Vga) memory_.set_bios_data(BDA_VGA_FLAGS, POST_VGA_FLAGS);
    if (config_.adapter == Adapter::Monochrome)
        memory_.set_bios_data16(BDA_EQUIPMENT_LIST, EQUIPMENT_DISPLAY_MONOCHROME);

    bios_.set_mode(VIDEO_MODE_COLOR_TEXT_80, memory_, vga_);
    if (config_.start_mode == StartMode::Text80x43 && config_.adapter == Adapter::Vga) {
        // The VGA's 350-line timing, as mode 3 has on an EGA.
        vga_.crtc[CRTC_VERTICAL_DISPLAY_END] = 0x5D;
    }
    // Both taller modes use the 8-line font: 350 lines hold 43 full rows and 400 lines hold 50.
    if (config_.start_mode != StartMode::Text80x25) bios_.load_8x8_font(memory_, vga_);

    uint8_t* text = memory_.text_memory();
    // Cells beyond the end of text memory are dropped.
    const size_t cells = std::min<size_t>(config_.start_screen.size(), TEXT_MEMORY_BYTES / 2);
    for (size_t i = 0; i < cells; ++i) {
        text[i * 2] = static_cast<uint8_t>(config_.start_screen[i]);
        text[i * 2 + 1] = static_cast<uint8_t>(config_.start_screen[i] >> 8);
    }
    // Calling bios_ directly, not through bios_video, places the cursor without spending time or
    // adding a trace entry.
    Registers position;
    position.ax = function_and_subfunction(VIDEO_SET_CURSOR_POSITION, 0);
    position.dx = static_cast<uint16_t>(config_.cursor_row << 8 | config_.cursor_column);
    bios_.call(position, memory_, vga_);
    if (config_.cursor_attribute) {
        // With 80 columns, row 2 and column 5 give cell 165, whose attribute is byte 331.
        const unsigned cell_index = config_.cursor_row * TEXT_COLUMNS + config_.cursor_column;
        text[cell_index * 2 + 1] = *config_.cursor_attribute;
    }
}

// ---- time -----------------------------------------------------------------------

void Machine::spend(Tick cost)
{
    advance_to(clock_.now + cost);
}

// Stops at each frame start up to and including the target, so the callback sees the clock exactly
// there and no frame is skipped by a long operation. Key bytes are looked at once, after the clock
// has reached the target.
void Machine::advance_to(Tick target)
{
    for (Tick next = frame_start(clock_.frame() + 1); next <= target && next != NEVER;
         next = frame_start(clock_.frame() + 1)) {
        clock_.now = next;
        // A budget of 60 ends the run when the clock enters frame 61.
        if (frame_budget_ != 0 && clock_.frame() > frame_budget_) {
            stop("the run used up its budget of " + std::to_string(frame_budget_) + " frames");
        }
        if (on_frame_) on_frame_(*this);
        // Tested after the callback, so a stop requested from inside it ends the run in the same
        // frame.
        if (!stop_reason_.empty()) stop(stop_reason_);
    }
    clock_.now = target;
    deliver_keys();
}

// Hands over at most one byte, since the latch then stays full until it is acknowledged. It has to
// be called wherever time moves, a byte is queued or the latch may have been emptied, or IRQ 1
// comes late.
void Machine::deliver_keys()
{
    if (keyboard_.deliver_due(clock_.now)) pic_.raise(IRQ_KEYBOARD);
}

// The polls are kept in a window that slides left as it fills.
void Machine::note_poll(uintptr_t target, uint8_t value)
{
    if (recent_polls_count_ == POLL_HISTORY) {
        std::copy(recent_polls_ + 1, recent_polls_ + POLL_HISTORY, recent_polls_);
        --recent_polls_count_;
    }
    // Called after the poll's own cost has been spent, so the jump below starts from the time at
    // which the next poll could begin.
    recent_polls_[recent_polls_count_++] = Poll{target, value};
    if (!polls_repeat()) return;

    // The program is spinning: until the next edge of the status register,
    // the next frame or the next key byte, every poll would read the same.
    Tick target_tick = clock_.next_edge();
    // A byte already overdue is clamped to the present, so the jump can never go backwards; the
    // test below then skips it.
    if (const auto due = keyboard_.next_delivery())
        target_tick = std::min(target_tick, std::max(*due, clock_.now));
    if (target_tick <= clock_.now) return;
    if (pacer_) pacer_(target_tick);
    // The pacer may have led to a stop request while it waited; without this test it would go
    // unnoticed until the next frame start.
    if (!stop_reason_.empty()) stop(stop_reason_);
    advance_to(target_tick);
}

// Three equal blocks of one, two or three polls in a row. Two are not
// enough: a loop that ends on a value and a second one that starts on the
// same value read it twice without spinning.
bool Machine::polls_repeat() const
{
    constexpr size_t REPEATS = 3;
    // A period of one needs three polls in the window, two needs six and three needs all nine.
    for (size_t period = 1; period * REPEATS <= recent_polls_count_; ++period) {
        const Poll* newest = recent_polls_ + recent_polls_count_ - period;
        bool repeats = true;
        // `back` counts from the newest poll. With period 2 it runs from 2 to 5 and compares the
        // four older polls with the last two, so A B A B A B repeats and A B B B A B does not.
        for (size_t back = period; back < period * REPEATS && repeats; ++back) {
            repeats = recent_polls_[recent_polls_count_ - 1 - back] == newest[(period - 1) - (back % period)];
        }
        if (repeats) return true;
    }
    return false;
}

void Machine::stop(const std::string& reason) const
{
    std::string report = "simulated PC stopped at frame " + std::to_string(clock_.frame()) + ", line " +
                         std::to_string(clock_.line()) + ": " + reason;
    const size_t count = trace_.entries.size();
    if (count != 0) {
        report += "\nlast operations:";
        // Shows the last eight entries: of 20, those from index 12 on. The comparison keeps the
        // unsigned subtraction from wrapping when there are fewer.
        for (size_t i = count > 8 ? count - 8 : 0; i < count; ++i)
            report += "\n  " + to_string(trace_.entries[i]);
    }
    throw RunStopped(report);
}

void Machine::record(TraceKind kind, std::initializer_list<uint16_t> args)
{
    if (!trace_.enabled) return;
    TraceEntry entry;
    entry.frame = clock_.frame();
    entry.line = static_cast<uint16_t>(clock_.line());
    entry.kind = kind;
    // The copy is not bounded, so a caller must not pass more values than TraceEntry::args holds;
    // copy_words passes five.
    std::copy(args.begin(), args.end(), entry.args);
    trace_.add(entry);
}

// ---- ports ----------------------------------------------------------------------

// The VGA's ports, which a monochrome adapter does not decode.

uint8_t Machine::port_read(uint16_t port)
{
    uint8_t value = 0xFF;
    switch (device_at(port, config_.adapter)) {
    case PortDevice::Vga:
        // The status is taken before the read's cost is spent, so it shows the clock as the
        // operation began.
        value = vga_.read(port, clock_);
        break;
    case PortDevice::Keyboard:
        value = keyboard_.read(port);
        break;
    case PortDevice::InterruptController:
        value = pic_.read(port);
        break;
    case PortDevice::None:
        ++unknown_port_accesses_;
        break;
    }
    spend(cost::PORT_IO);
    // Only the status register counts as a poll. Reading any other port ends the run of polls, so
    // a loop that also reads the keyboard never triggers a jump.
    if (port == VGA_INPUT_STATUS) {
        note_poll(port, value);
    } else {
        note_operation();
    }
    return value;
}

void Machine::port_write(uint16_t port, uint8_t value)
{
    note_operation();
    // Recorded before the time is spent, so that if the run stops during this operation the report
    // already lists it.
    record(TraceKind::PortWrite, {port, value});
    write_port_byte(port, value);
    spend(cost::PORT_IO);
}

// A 16-bit OUT writes its low byte to the port and its high byte to the
// next one.
void Machine::port_write16(uint16_t port, uint16_t value)
{
    note_operation();
    record(TraceKind::PortWrite16, {port, value});
    // The low byte goes first because an index register and its data register often sit side by
    // side: the index must be set before the data arrives. Both bytes together cost one port
    // access.
    write_port_byte(port, static_cast<uint8_t>(value));
    write_port_byte(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
    spend(cost::PORT_IO);
}

void Machine::write_port_byte(uint16_t port, uint8_t value)
{
    switch (device_at(port, config_.adapter)) {
    case PortDevice::Vga:
        vga_.write(port, value);
        break;
    case PortDevice::Keyboard:
        keyboard_.write(port, value);
        // The write may have acknowledged the last byte; one that was waiting then raises IRQ 1 at
        // once.
        deliver_keys();
        break;
    case PortDevice::InterruptController:
        pic_.write(port, value);
        break;
    case PortDevice::None:
        ++unknown_port_accesses_;
        break;
    }
}

// ---- BIOS and DOS ---------------------------------------------------------------

Registers Machine::bios_video(Registers in)
{
    note_operation();
    record(TraceKind::BiosVideo, {in.ax, in.bx, in.cx, in.dx});
    // The BIOS works on memory and the VGA directly, so its own accesses are neither traced nor
    // charged; the flat cost below stands for the whole call.
    const Registers out = bios_.call(in, memory_, vga_);
    spend(bios_video_cost(in.ah(), in.al()));
    return out;
}

FarAddress Machine::vector(uint8_t number) const
{
    // Vector 9 lies at linear address 24h. The table is read afresh from memory, so handlers
    // installed by any kind of write are seen.
    const uint32_t entry = linear(0, static_cast<uint16_t>(number * 4));
    return FarAddress{memory_.read16(entry + 2), memory_.read16(entry)};
}

FarAddress Machine::dos_get_vector(uint8_t number)
{
    note_operation();
    const FarAddress handler = vector(number);
    record(TraceKind::Dos,
           {function_and_subfunction(DOS_GET_VECTOR, number), handler.segment, handler.offset});
    spend(cost::DOS_CALL);
    return handler;
}

void Machine::dos_set_vector(uint8_t number, FarAddress handler)
{
    note_operation();
    record(TraceKind::Dos,
           {function_and_subfunction(DOS_SET_VECTOR, number), handler.segment, handler.offset});
    const uint32_t entry = linear(0, static_cast<uint16_t>(number * 4));
    memory_.write16(entry, handler.offset);
    memory_.write16(entry + 2, handler.segment);
    spend(cost::DOS_CALL);
}

void Machine::dos_write_standard_output(std::string_view text)
{
    note_operation();
    // The trace keeps only the low 16 bits of the length, while the text itself is stored whole.
    record(TraceKind::Dos, {static_cast<uint16_t>(DOS_WRITE_TO_HANDLE << 8), DOS_STANDARD_OUTPUT,
                            static_cast<uint16_t>(text.size())});
    standard_output_ += text;
    spend(cost::DOS_CALL);
}

void Machine::dos_read_file(FarAddress destination, const uint8_t* bytes, uint16_t count)
{
    note_operation();
    record(TraceKind::Dos, {static_cast<uint16_t>(DOS_READ_FROM_HANDLE << 8), DOS_FIRST_FILE_HANDLE, count});
    constexpr Tick OPEN_SEEK_READ_CLOSE = 4 * cost::DOS_CALL;
    // A failed read still costs the four DOS calls. A successful one adds its bytes: 512 of them
    // make 4 * 566 + 512 * 28 = 16600 ticks.
    if (bytes == nullptr) {
        spend(OPEN_SEEK_READ_CLOSE);
        return;
    }
    load(destination, bytes, count);
    spend(OPEN_SEEK_READ_CLOSE + count * cost::FILE_BYTE);
}

// Only stores the code and neither throws nor blocks later operations; the caller has to look at
// process_exited and end the program.
void Machine::dos_exit(uint8_t code)
{
    note_operation();
    record(TraceKind::Exit, {code});
    exit_code_ = code;
}

// ---- memory ---------------------------------------------------------------------

uint8_t Machine::read_byte(FarAddress address)
{
    // This ends a run of polls, so a loop waiting on a memory byte must report its reads through
    // poll_memory for its spin to be recognised.
    note_operation();
    const uint8_t value = bus_read(linear(address.segment, address.offset));
    spend(cost::MEMORY_READ);
    return value;
}

void Machine::write_byte(FarAddress address, uint8_t value)
{
    note_operation();
    record(TraceKind::WriteByte, {address.segment, address.offset, value});
    bus_write(linear(address.segment, address.offset), value);
    spend(cost::MEMORY_WRITE);
}

// Offsets wrap inside their segments, as REP MOVSW's SI and DI do.
void Machine::copy_words(FarAddress destination, FarAddress source, uint16_t words)
{
    note_operation();
    record(TraceKind::CopyWords,
           {destination.segment, destination.offset, source.segment, source.offset, words});
    // Words go in ascending order, each read in full before it is written. Where the destination
    // lies one word above the source, the first word therefore spreads through the whole range, as
    // with a forward REP MOVSW.
    for (uint16_t i = 0; i < words; ++i) {
        const uint16_t step = static_cast<uint16_t>(i * 2);
        const uint32_t from = linear(source.segment, static_cast<uint16_t>(source.offset + step));
        const uint32_t to = linear(destination.segment, static_cast<uint16_t>(destination.offset + step));
        const uint8_t low = bus_read(from);
        const uint8_t high = bus_read(from + 1);
        bus_write(to, low);
        bus_write(to + 1, high);
    }
    spend(cost::COPY_WORD * words);
}

// The VGA answers for A000:0000-FFFF while it maps font RAM there; the
// rest of the first megabyte is plain memory.
uint8_t Machine::bus_read(uint32_t address) const
{
    // One unsigned comparison tests both ends of the window: 9FFFFh wraps round to FFFFFFFFh and
    // fails, while A0010h gives offset 10h.
    const uint32_t in_window = (address & (MEMORY_BYTES - 1)) - PLANE_2_WINDOW;
    if (in_window < PLANE_BYTES && vga_.font_ram_readable()) return vga_.font_ram[in_window];
    return memory_.read8(address);
}

void Machine::bus_write(uint32_t address, uint8_t value)
{
    const uint32_t in_window = (address & (MEMORY_BYTES - 1)) - PLANE_2_WINDOW;
    // Reading and writing font RAM are enabled separately. While writes are mapped, the byte goes
    // to the font and plain memory keeps its old content.
    if (in_window < PLANE_BYTES && vga_.font_ram_writable()) {
        vga_.write_font(in_window, value);
        return;
    }
    memory_.write8(address, value);
}

// Does not touch memory_: the caller has already read the value. Targets share one history with
// port polls, so a loop that mixes the two can also be seen to spin.
void Machine::poll_memory(uintptr_t target, uint8_t value)
{
    spend(cost::MEMORY_READ);
    note_poll(target, value);
}

void Machine::load(FarAddress address, const uint8_t* bytes, size_t count)
{
    // The bytes bypass the font window and run on past the end of a segment, wrapping only at one
    // megabyte.
    const uint32_t base = linear(address.segment, address.offset);
    for (size_t i = 0; i < count; ++i)
        memory_.write8(static_cast<uint32_t>(base + i), bytes[i]);
}

uint16_t Machine::cell(unsigned row, unsigned column) const
{
    // Counts from the start of text memory, whatever start address the display uses.
    return memory_.read16(linear(TEXT_SEGMENT, static_cast<uint16_t>((row * TEXT_COLUMNS + column) * 2)));
}

// ---- interrupts and keys --------------------------------------------------------

std::optional<uint8_t> Machine::take_interrupt()
{
    // A taken line stays in service, and blocks further interrupts, until its handler sends the
    // end of interrupt. With nothing pending, the run of polls is left intact, so asking between
    // polls does not hide a spin.
    const auto taken = pic_.acknowledge();
    if (!taken) return std::nullopt;
    note_operation();
    record(TraceKind::Interrupt, {*taken});
    spend(cost::INTERRUPT_ENTRY);
    return taken;
}

bool Machine::run_bios_interrupt(uint8_t number)
{
    const FarAddress handler = vector(number);
    if (handler == FarAddress{BIOS_SEGMENT, BIOS_KEYBOARD_HANDLER_OFFSET}) {
        bios_keyboard_.service(keyboard_, pic_, memory_);
        // The service routine may have acknowledged the byte, so a waiting one can raise IRQ 1
        // now.
        deliver_keys();
        return true;
    }
    if (handler == FarAddress{BIOS_SEGMENT, BIOS_IRET_OFFSET}) {
        // Without this the line would stay in service and has_pending would hold back every later
        // interrupt.
        pic_.write(PIC1_COMMAND, PIC_END_OF_INTERRUPT);
        return true;
    }
    return false;
}

void Machine::schedule_key(Tick due, uint8_t scan_code)
{
    keyboard_.schedule(due, scan_code);
    // A byte due now or earlier raises IRQ 1 here if the latch is empty, without waiting for time
    // to move.
    deliver_keys();
}

void Machine::schedule_key_at_frame(uint64_t frame, uint8_t scan_code)
{
    schedule_key(line_start(frame, KEY_EVENT_LINE), scan_code);
}

} // namespace pc
