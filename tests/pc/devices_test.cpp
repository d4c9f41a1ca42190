// The simulated PC's devices on their own, without the program.
#include "pc/bios_video.h"
#include "pc/clock.h"
#include "pc/interrupt_controller.h"
#include "pc/keyboard_controller.h"
#include "pc/machine.h"
#include "pc/vga.h"

#include <gtest/gtest.h>

namespace {

// A clock standing at the first tick of a scan line, so that a status read can be placed anywhere
// in a frame without running a machine to get there.
pc::Clock clock_at(pc::Tick frame, pc::Tick line)
{
    pc::Clock clock;
    clock.now = pc::line_start(frame, line);
    return clock;
}

TEST(VgaStatus, RetraceBitIsSetOnlyForTheTwoSyncLines)
{
    pc::Vga vga;
    struct Case {
        pc::Tick line;
        bool retrace;
        bool blank;
    };
    const Case cases[] = {{0, false, false}, {399, false, false}, {400, false, true}, {411, false, true},
                          {412, true, true}, {413, true, true},   {414, false, true}, {448, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Bit 3 of the status is vertical retrace and bit 0 is blank. Program waits poll these
        // bits, so an edge one line off would move every wait that relies on it.
        const uint8_t status = vga.read(0x3DA, clock_at(3, c.line));
        EXPECT_EQ((status & 0x08) != 0, c.retrace);
        EXPECT_EQ((status & 0x01) != 0, c.blank);
    }
    EXPECT_NEAR(pc::FRAMES_PER_SECOND, 70.086, 0.001);
}

TEST(VgaAttributeController, StatusReadPutsThePortBackToIndex)
{
    pc::Vga vga;
    // Port 3C0h takes an index and a value in turn. 33h is index 13h, pel panning, with bit 5 set
    // to keep the display on; of the value 28h the low four bits count, giving 8.
    vga.write(0x3C0, 0x33);
    vga.write(0x3C0, 0x28);
    EXPECT_EQ(vga.pel_panning(), 8);
    EXPECT_TRUE(vga.display_enabled);

    vga.write(0x3C0, 0x33); // an index, left dangling
    // Without this read the next 33h would be taken as the value, giving a panning of 3, and 21h
    // would become an index. A result of 1 shows that the read reset the turn.
    vga.read(0x3DA, pc::Clock{});
    vga.write(0x3C0, 0x33); // taken as an index again, not as a value
    vga.write(0x3C0, 0x21);
    EXPECT_EQ(vga.pel_panning(), 1);
}

TEST(VgaDac, DataPortMovesToTheNextRegisterAfterBlue)
{
    pc::Vga vga;
    // One index write serves six data bytes: the first three fill register 5, and the step after
    // blue sends the next three to register 6. Code that loads a whole palette from one index
    // depends on this.
    vga.write(0x3C8, 5);
    for (uint8_t value : {1, 2, 3, 4, 5, 6})
        vga.write(0x3C9, value);
    EXPECT_EQ(vga.dac[5], (pc::Rgb{1, 2, 3}));
    EXPECT_EQ(vga.dac[6], (pc::Rgb{4, 5, 6}));
}

TEST(KeyboardController, SendsTheNextByteOnlyAfterTheAcknowledge)
{
    pc::KeyboardController keyboard;
    // Both bytes fall due at tick 10, as the two halves of the extended Up key do. They must
    // arrive in the order they were scheduled, each needing its own delivery.
    keyboard.schedule(10, 0xE0);
    keyboard.schedule(10, 0x48);
    EXPECT_FALSE(keyboard.deliver_due(9));
    ASSERT_TRUE(keyboard.deliver_due(10));
    EXPECT_EQ(keyboard.read(0x60), 0xE0);
    EXPECT_FALSE(keyboard.deliver_due(11)) << "second byte must wait for the acknowledge";
    // The acknowledge is a pulse on bit 7 of port 61h, set and then cleared. The waiting byte, due
    // since tick 10, can be delivered after it.
    keyboard.write(0x61, 0x80);
    keyboard.write(0x61, 0x00);
    ASSERT_TRUE(keyboard.deliver_due(11));
    EXPECT_EQ(keyboard.read(0x60), 0x48);
}

TEST(InterruptController, HoldsTheLineUntilEndOfInterrupt)
{
    pc::InterruptController pic;
    pic.raise(pc::IRQ_KEYBOARD);
    ASSERT_EQ(pic.acknowledge(), 0x09);
    // A request raised during service is held back but not lost: the end of interrupt written to
    // port 20h lets it through as vector 09h, without another raise.
    pic.raise(pc::IRQ_KEYBOARD);
    EXPECT_FALSE(pic.acknowledge()) << "taken while the first is in service";
    pic.write(0x20, 0x20);
    EXPECT_EQ(pic.acknowledge(), 0x09);
    // Bit 1 of the mask covers the keyboard line. The end of interrupt that follows closes the
    // second service, so that the mask alone is left to hold back the third request.
    pic.write(0x21, 0x02);
    pic.write(0x20, 0x20);
    pic.raise(pc::IRQ_KEYBOARD);
    EXPECT_FALSE(pic.acknowledge()) << "masked";
}

TEST(BiosVideo, ModeSetRestoresPaletteScrollAndClearsTheScreen)
{
    pc::Machine machine;
    pc::Registers regs;
    // Spoils everything the mode set must put right: the 8x8 font changes the row count, colour 5
    // goes black, the word 0808h puts 8 in CRTC register 8 (preset row scan), and an X goes in the
    // first cell.
    regs.ax = 0x1112;
    machine.bios_video(regs);
    machine.port_write(0x3C8, 5);
    for (int i = 0; i < 3; ++i)
        machine.port_write(0x3C9, 0);
    machine.port_write16(0x3D4, 0x0808);
    machine.write_byte({0xB800, 0}, 'X');

    regs.ax = 0x0003;
    machine.bios_video(regs);
    // The colour is looked up through the attribute controller, as the screen does it, so both the
    // palette entry and the DAC register behind it must be back at their defaults for magenta to
    // come out.
    EXPECT_EQ(machine.vga().dac[machine.vga().attribute[5]], (pc::Rgb{42, 0, 42}));
    EXPECT_EQ(machine.vga().preset_row_scan(), 0);
    EXPECT_EQ(machine.vga().text_rows(), 25u);
    EXPECT_EQ(machine.vga().character_height(), 16);
    EXPECT_EQ(machine.cell(0, 0), 0x0720);
    EXPECT_EQ(machine.memory().bios_data(pc::BDA_ROWS_MINUS_ONE), 24);
}

TEST(BiosVideo, EightByEightFontGivesFiftyRowsOnVgaAndFortyThreeOnEga)
{
    // The rows are the adapter's scan lines divided by 8: 400 on VGA give 50, and 350 on EGA give
    // 43 whole rows with 6 lines over. The BIOS data area holds one less, 49 or 42.
    struct Case {
        pc::Adapter adapter;
        unsigned rows;
    };
    for (const Case c : {Case{pc::Adapter::Vga, 50}, Case{pc::Adapter::Ega, 43}}) {
        pc::MachineConfig config;
        config.adapter = c.adapter;
        pc::Machine machine(config);
        pc::Registers regs;
        regs.ax = 0x1112;
        machine.bios_video(regs);
        EXPECT_EQ(machine.vga().text_rows(), c.rows);
        EXPECT_EQ(machine.vga().character_height(), 8);
        EXPECT_EQ(machine.memory().bios_data(pc::BDA_ROWS_MINUS_ONE), c.rows - 1);
    }
}

// The load leaves the cursor start at the bytes per character less 2 and
// the end at 0: start 6 after end 0 for the 8x8 font, so no cursor shows.
TEST(BiosVideo, EightByEightFontLoadLeavesCursorStartSixEndZero)
{
    pc::Machine machine;
    pc::Registers regs;
    regs.ax = 0x0100;
    regs.cx = 0x0607;
    machine.bios_video(regs);
    regs.ax = 0x1112;
    machine.bios_video(regs);
    EXPECT_EQ(machine.vga().crtc[pc::CRTC_CURSOR_START], 0x06);
    EXPECT_EQ(machine.vga().crtc[pc::CRTC_CURSOR_END], 0x00);
}

TEST(Machine, UnknownPortsReadAllOnesAndAreCounted)
{
    pc::Machine machine;
    // One read and one write to ports that no device here answers make a count of 2. The read of
    // 3DAh, which the VGA answers, must leave it there.
    EXPECT_EQ(machine.port_read(0x378), 0xFF);
    machine.port_write(0x3F8, 1);
    EXPECT_EQ(machine.unknown_port_accesses(), 2u);
    machine.port_read(0x3DA);
    EXPECT_EQ(machine.unknown_port_accesses(), 2u);
}

TEST(Machine, RunPastTheFrameBudgetStopsWithAReport)
{
    pc::Machine machine;
    machine.set_frame_budget(5);
    try {
        // Nothing but port reads happens in this loop, so it ends only if the reads themselves
        // move the clock on and throw once the budget is spent. This is what stops a program that
        // waits for something that never comes.
        for (;;)
            machine.port_read(0x3DA);
        FAIL() << "the spin was not stopped";
    } catch (const pc::RunStopped& stopped) {
        EXPECT_NE(std::string(stopped.what()).find("budget of 5 frames"), std::string::npos)
            << stopped.what();
    }
}

} // namespace
