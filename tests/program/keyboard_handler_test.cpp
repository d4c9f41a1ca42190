// The key state table and the keyboard interrupt handler.
#include "sim_support.h"

#include "pc/bios_keyboard.h"
#include "program/keyboard.h"

#include <string>

namespace {

using namespace cellview;

// Fixture for tests that feed raw scan code bytes to the hooked handler, then check the key_down
// table, vector 9 and the machine's trace.
class KeyboardTest : public test::BoundPc {
  protected:
    // Presses every byte before take_keys runs, so several can be waiting at once; each must still
    // reach the handler, in order.
    void send(std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t byte : bytes)
            machine().press_key_now(byte);
        take_keys();
    }
    // Compares the whole function word, so 3509h (DOS get vector, interrupt 9) and 2509h (set
    // vector) count only for the keyboard. Counts everything in the trace so far.
    long count_vector_9_calls(uint16_t function)
    {
        const auto dos = test::entries_of(machine().trace(), pc::TraceKind::Dos);
        return std::count_if(dos.begin(), dos.end(),
                             [function](const pc::TraceEntry& e) { return e.args[0] == function; });
    }
};

const pc::FarAddress BIOS_HANDLER{pc::BIOS_SEGMENT, pc::BIOS_KEYBOARD_HANDLER_OFFSET};
const pc::FarAddress PROGRAM_HANDLER{sim::PROGRAM_SEGMENT, sim::KEYBOARD_ENTRY_OFFSET};

TEST_F(KeyboardTest, HookingTwiceInstallsOnceAndKeepsTheBiosVector)
{
    hook_keyboard();
    hook_keyboard();
    EXPECT_EQ(machine().vector(9), PROGRAM_HANDLER);
    // A second read of the vector would return the program's own handler and lose the BIOS address
    // that unhooking has to restore.
    EXPECT_EQ(count_vector_9_calls(0x3509), 1);
    EXPECT_EQ(count_vector_9_calls(0x2509), 1);

    unhook_keyboard();
    unhook_keyboard();
    EXPECT_EQ(machine().vector(9), BIOS_HANDLER);
    // The count runs from the start of the test: one set by the first hook, one by the first
    // unhook, none by either repeat.
    EXPECT_EQ(count_vector_9_calls(0x2509), 2);
    EXPECT_EQ(keyboard_hooked, 0);
}

TEST_F(KeyboardTest, UnhookWithoutHookChangesNothing)
{
    unhook_keyboard();
    EXPECT_TRUE(machine().trace().entries.empty());
    EXPECT_EQ(machine().vector(9), BIOS_HANDLER);
}

TEST_F(KeyboardTest, EachScanCodeSetsOrClearsItsEntry)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<std::pair<uint8_t, uint8_t>> expected; // entry, value
        // Entries set before the bytes arrive, so that an expected 0 is one
        // the handler wrote: a handler that skipped the prefix bytes E0h and
        // E1h would leave entries 60h and 61h at 1.
        std::vector<uint8_t> set_before = {};
    };
    // Bit 7 marks a release and the low seven bits pick the entry: C8h is 48h + 80h, so it clears
    // entry 48h. Masked the same way, E0h would land on 60h and E1h on 61h.
    const Case cases[] = {
        {"make", {0x48}, {{0x48, 1}}},
        {"make then break", {0x48, 0xC8}, {{0x48, 0}}},
        {"typematic repeats keep it held", {0x50, 0x50, 0x50}, {{0x50, 1}}},
        {"grey key behind E0 acts as the keypad key", {0xE0, 0x48}, {{0x48, 1}, {0x60, 0}}, {0x60}},
        {"grey key release", {0xE0, 0x48, 0xE0, 0xC8}, {{0x48, 0}, {0x60, 0}}, {0x60}},
        {"shift codes around a grey key",
         {0xE0, 0xAA, 0xE0, 0x47},
         {{0x47, 1}, {0x2A, 0}, {0x60, 0}},
         {0x2A, 0x60}},
        {"Pause sends E1 and leaves nothing held",
         {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5},
         {{0x1D, 0}, {0x45, 0}, {0x61, 0}},
         {0x61}},
        {"two keys held at once", {0x1C, 0x01}, {{0x1C, 1}, {0x01, 1}}},
        {"unknown code 7Fh", {0x7F}, {{0x7F, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        hook_keyboard();
        for (uint8_t entry : c.set_before)
            key_down[entry] = 1;
        for (uint8_t byte : c.bytes)
            machine().press_key_now(byte);
        take_keys();
        for (const auto& [entry, value] : c.expected)
            EXPECT_EQ(key_down[entry], value) << "entry " << int(entry);
        // The program's handler replaces the BIOS one and must not chain to it, or the BIOS would
        // take bytes too.
        EXPECT_EQ(machine().bios_keyboard().bytes_taken, 0u) << "the BIOS handler was called";
    }
}

TEST_F(KeyboardTest, HandlerTakesOneByteAnInterruptAndAcknowledgesBoth)
{
    hook_keyboard();
    machine().trace().reset();
    send({0xE0, 0x50});
    std::string writes;
    // Builds one string in trace order, with ports and values in decimal: 97=128 is 80h written to
    // port 61h. The second irq must follow the first one's EOI.
    for (const auto& e : machine().trace().entries) {
        if (e.kind == pc::TraceKind::Interrupt) writes += "irq ";
        if (e.kind == pc::TraceKind::PortWrite)
            writes += std::to_string(e.args[0]) + "=" + std::to_string(e.args[1]) + " ";
    }
    // 61h gets bit 7 set then its old value; then EOI 20h to port 20h.
    EXPECT_EQ(writes, "irq 97=128 97=0 32=32 irq 97=128 97=0 32=32 ");
    EXPECT_EQ(key_down[SC_DOWN], 1);
}

TEST_F(KeyboardTest, APendingKeyInterruptIsTakenBeforeTheNextTableRead)
{
    hook_keyboard();
    // No take_keys here: key_held itself must let the waiting interrupt run before it reads the
    // entry, for the press and the release alike.
    EXPECT_FALSE(key_held(SC_ESC));
    machine().press_key_now(0x01);
    EXPECT_TRUE(key_held(SC_ESC));
    machine().press_key_now(0x81);
    EXPECT_FALSE(key_held(SC_ESC));
}

} // namespace
