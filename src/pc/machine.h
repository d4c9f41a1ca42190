// The simulated PC: memory, VGA, BIOS, keyboard and interrupt controllers
// and the clock, wired together the way the motherboard wires them.
//
// The simulated CPU is whoever calls the operations below (the platform
// binding of the program): each one costs a fixed number of ticks, so the
// same start state and the same key bytes give the same run, byte for byte.
// A loop that only polls (the status register, a byte of memory) and sees
// the same values over and over cannot see a change before the next retrace
// edge, frame start or key byte, so time jumps straight there.
#pragma once

#include "pc/adapter.h"
#include "pc/bios_keyboard.h"
#include "pc/bios_video.h"
#include "pc/clock.h"
#include "pc/interrupt_controller.h"
#include "pc/keyboard_controller.h"
#include "pc/memory.h"
#include "pc/trace.h"
#include "pc/vga.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

enum class StartMode { Text80x25, Text80x43, Text80x50 };

struct MachineConfig {
    Adapter adapter = Adapter::Vga;
    StartMode start_mode = StartMode::Text80x25;
    // Text memory from B800:0000 as the DOS prompt left it, cell by cell;
    // empty means the blank screen of a fresh mode set.
    std::vector<uint16_t> start_screen;
    uint8_t cursor_row = 0;
    uint8_t cursor_column = 0;
    // Written into the attribute byte of the cell under the cursor.
    std::optional<uint8_t> cursor_attribute;
};

struct FarAddress {
    uint16_t segment = 0;
    uint16_t offset = 0;
    bool operator==(const FarAddress& other) const
    {
        return segment == other.segment && offset == other.offset;
    }
};

// Thrown out of an operation when the run must end: a budget was used up or
// a front end asked to stop.
struct RunStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What each operation costs the simulated CPU, in dots of the 28.322 MHz
// clock (about 35 ns): ISA port I/O about a microsecond, a word into video
// memory about a quarter of that.
namespace cost {
constexpr Tick PORT_IO = 28;
constexpr Tick MEMORY_READ = 2;
constexpr Tick MEMORY_WRITE = 8;
constexpr Tick COPY_WORD = 8;
constexpr Tick BIOS_CALL = 566;       // 20 us
constexpr Tick BIOS_MODE_SET = 84966; // 3 ms
constexpr Tick BIOS_FONT_LOAD = 56644;
constexpr Tick DOS_CALL = 566;
// A byte read from a file: about 1 MB/s, a hard disk of the VGA's years.
constexpr Tick FILE_BYTE = 28;
constexpr Tick INTERRUPT_ENTRY = 40;
} // namespace cost

// Key bytes from a script arrive at this scan line of their frame, in the
// middle of the displayed picture, well away from the retrace.
constexpr Tick KEY_EVENT_LINE = 200;

class Machine {
  public:
    explicit Machine(MachineConfig config = {});

    // Power on, then the BIOS and DOS start-up up to the moment a program
    // is started: the configured mode, screen, cursor and vectors.
    void reset();
    const MachineConfig& config() const { return config_; }

    // ---- the CPU's side ----------------------------------------------------
    uint8_t port_read(uint16_t port);
    void port_write(uint16_t port, uint8_t value);
    void port_write16(uint16_t port, uint16_t value);
    Registers bios_video(Registers in);
    FarAddress dos_get_vector(uint8_t vector);
    void dos_set_vector(uint8_t vector, FarAddress handler);
    void dos_write_standard_output(std::string_view text);
    // `count` bytes of a file read into memory at `destination`, with the
    // opening, seek and closing around the read; `bytes` null: the file
    // holds fewer there, the read fails and nothing is written.
    void dos_read_file(FarAddress destination, const uint8_t* bytes, uint16_t count);
    void dos_exit(uint8_t code);
    uint8_t read_byte(FarAddress address);
    void write_byte(FarAddress address, uint8_t value);
    void copy_words(FarAddress destination, FarAddress source, uint16_t words);
    // A read of a memory byte the program may spin on; `target` names the
    // byte, `value` is what the read returned.
    void poll_memory(uintptr_t target, uint8_t value);

    // The vector of an interrupt the CPU takes now, if one is pending.
    std::optional<uint8_t> take_interrupt();
    FarAddress vector(uint8_t number) const;
    // Runs the BIOS routine a vector points to; false if it points elsewhere.
    bool run_bios_interrupt(uint8_t vector);

    // Loads bytes into memory as a program loader does: no cost, no trace.
    void load(FarAddress address, const uint8_t* bytes, size_t count);

    // ---- the outside world's side -------------------------------------------
    void schedule_key(Tick due, uint8_t scan_code);
    void schedule_key_at_frame(uint64_t frame, uint8_t scan_code);
    void press_key_now(uint8_t scan_code) { schedule_key(clock_.now, scan_code); }

    // Called at the start of every frame, before it is displayed.
    void set_frame_callback(std::function<void(const Machine&)> callback) { on_frame_ = std::move(callback); }
    // Called before time jumps over a spin, with the tick it jumps to; a
    // real-time front end sleeps there until the wall clock catches up.
    void set_pacer(std::function<void(Tick)> pacer) { pacer_ = std::move(pacer); }
    void set_frame_budget(uint64_t frames) { frame_budget_ = frames; }
    void request_stop(std::string reason) { stop_reason_ = std::move(reason); }

    // ---- what can be seen --------------------------------------------------------
    Tick now() const { return clock_.now; }
    uint64_t frame() const { return clock_.frame(); }
    const Clock& clock() const { return clock_; }
    const Memory& memory() const { return memory_; }
    const Vga& vga() const { return vga_; }
    const BiosVideo& bios() const { return bios_; }
    const KeyboardController& keyboard() const { return keyboard_; }
    const InterruptController& interrupt_controller() const { return pic_; }
    const BiosKeyboard& bios_keyboard() const { return bios_keyboard_; }
    const Trace& trace() const { return trace_; }
    Trace& trace() { return trace_; }
    // What the process wrote to standard output through DOS.
    const std::string& standard_output() const { return standard_output_; }
    bool process_exited() const { return exit_code_.has_value(); }
    std::optional<uint8_t> exit_code() const { return exit_code_; }
    uint64_t unknown_port_accesses() const { return unknown_port_accesses_; }
    uint16_t cell(unsigned row, unsigned column) const;

  private:
    void spend(Tick cost);
    void advance_to(Tick target);
    void deliver_keys();
    void write_port_byte(uint16_t port, uint8_t value);
    uint8_t bus_read(uint32_t address) const;
    void bus_write(uint32_t address, uint8_t value);
    void note_operation() { recent_polls_count_ = 0; }
    void note_poll(uintptr_t target, uint8_t value);
    bool polls_repeat() const;
    void record(TraceKind kind, std::initializer_list<uint16_t> args);
    [[noreturn]] void stop(const std::string& reason) const;

    MachineConfig config_;
    Clock clock_;
    Memory memory_;
    Vga vga_;
    BiosVideo bios_;
    KeyboardController keyboard_;
    InterruptController pic_;
    BiosKeyboard bios_keyboard_;
    Trace trace_;

    std::function<void(const Machine&)> on_frame_;
    std::function<void(Tick)> pacer_;
    uint64_t frame_budget_ = 0; // 0: no limit
    std::string stop_reason_;
    // The polls since the last other operation, newest last; a run of three
    // equal blocks of one, two or three polls is a spin.
    struct Poll {
        uintptr_t target;
        uint8_t value;
        bool operator==(const Poll& other) const { return target == other.target && value == other.value; }
    };
    static constexpr size_t POLL_HISTORY = 9;
    Poll recent_polls_[POLL_HISTORY] = {};
    size_t recent_polls_count_ = 0;
    std::optional<uint8_t> exit_code_;
    std::string standard_output_;
    uint64_t unknown_port_accesses_ = 0;
};

} // namespace pc
