// Start-up, the main loop and the way out, from the outside: key bytes in,
// trace and machine state out.
#include "sim_support.h"

#include "pc/bios_keyboard.h"

namespace {

using pc::TraceKind;

constexpr uint64_t BUDGET = 2000;

bool sets_vector_9(const pc::TraceEntry& e)
{
    return e.kind == TraceKind::Dos && e.args[0] == 0x2509;
}

bool changes_screen(const pc::TraceEntry& e)
{
    if (e.kind == TraceKind::CopyWords || e.kind == TraceKind::WriteByte) return e.args[0] == 0xB800;
    if (e.kind != TraceKind::BiosVideo) return false;
    const uint8_t function = static_cast<uint8_t>(e.args[0] >> 8);
    return function == 0x00 || function == 0x01 || function == 0x06 || function == 0x11;
}

TEST(Lifecycle, KeyboardIsHookedBeforeTheFirstScreenChangeAndGivenBackAfterTheLast)
{
    host::HeadlessRun run;
    run.add_keys(test::script("Esc@30"));
    const host::RunOutcome outcome = run.run(BUDGET);
    ASSERT_TRUE(outcome.program_ended) << outcome.stop_report;

    const pc::Trace& trace = run.machine().trace();
    const long hook = test::first_index(trace, sets_vector_9);
    const long unhook = test::last_index(trace, sets_vector_9);
    ASSERT_NE(hook, unhook);
    EXPECT_LT(hook, test::first_index(trace, changes_screen));
    EXPECT_GT(unhook, test::last_index(trace, changes_screen));
    EXPECT_EQ(trace.entries[hook].args[1], cellview::sim::PROGRAM_SEGMENT);
    EXPECT_EQ(run.machine().vector(9), (pc::FarAddress{pc::BIOS_SEGMENT, pc::BIOS_KEYBOARD_HANDLER_OFFSET}));
}

// From 80x43 or 80x50 text the start-up sets the cursor shape and the mode
// before the menu is drawn: the handler is in place before either.
TEST(Lifecycle, KeyboardIsHookedBeforeTheStartUpModeSetFromManyRowText)
{
    for (const pc::StartMode mode : {pc::StartMode::Text80x43, pc::StartMode::Text80x50}) {
        SCOPED_TRACE(static_cast<int>(mode));
        pc::MachineConfig config;
        config.start_mode = mode;
        host::HeadlessRun run(config);
        run.add_keys(test::script("Esc@30"));
        ASSERT_TRUE(run.run(BUDGET).program_ended);
        const pc::Trace& trace = run.machine().trace();
        const long mode_set =
            test::first_index(trace, [](const pc::TraceEntry& e) { return test::is_bios_call(e, 0x00); });
        ASSERT_GE(mode_set, 0) << "no mode set at the start";
        EXPECT_LT(test::first_index(trace, sets_vector_9), test::first_index(trace, changes_screen));
    }
}

// The normal cursor shape is set after the last clear and before the final
// mode set, which a BIOS may not reset it with (an EGA keeps emulation off).
TEST(Lifecycle, TheNormalCursorShapeIsSetBeforeTheFinalModeSet)
{
    host::HeadlessRun run;
    run.add_keys(test::script("Esc@30"));
    ASSERT_TRUE(run.run(BUDGET).program_ended);
    const pc::Trace& trace = run.machine().trace();
    const long clear =
        test::last_index(trace, [](const pc::TraceEntry& e) { return test::is_bios_call(e, 0x06); });
    const long mode_set =
        test::last_index(trace, [](const pc::TraceEntry& e) { return test::is_bios_call(e, 0x00); });
    const long normal_cursor = test::last_index(
        trace, [](const pc::TraceEntry& e) { return test::is_bios_call(e, 0x01) && e.args[2] == 0x0607; });
    ASSERT_GE(clear, 0);
    EXPECT_GT(normal_cursor, clear);
    EXPECT_LT(normal_cursor, mode_set);
    EXPECT_EQ(mode_set, test::last_index(trace, changes_screen)) << "the mode set is the last change";
}

TEST(Lifecycle, EndsInABlank80x25ScreenWithTheNormalCursorFromAnyStartMode)
{
    for (const pc::StartMode mode :
         {pc::StartMode::Text80x25, pc::StartMode::Text80x43, pc::StartMode::Text80x50}) {
        SCOPED_TRACE(static_cast<int>(mode));
        pc::MachineConfig config;
        config.start_mode = mode;
        config.cursor_attribute = 0x9E; // blinking yellow on blue under the DOS cursor
        host::HeadlessRun run(config);
        run.add_keys(test::script("Esc@30"));
        ASSERT_TRUE(run.run(BUDGET).program_ended);

        const pc::Machine& m = run.machine();
        EXPECT_EQ(m.memory().bios_data(pc::BDA_VIDEO_MODE), 3);
        EXPECT_EQ(m.vga().text_rows(), 25u);
        EXPECT_EQ(m.vga().character_height(), 16);
        EXPECT_EQ(m.vga().preset_row_scan(), 0);
        EXPECT_EQ(m.vga().palette_colour(5), (pc::Rgb{42, 0, 42}));
        EXPECT_EQ(m.memory().bios_data16(pc::BDA_CURSOR_POSITIONS), 0);
        EXPECT_EQ(m.memory().bios_data(pc::BDA_CURSOR_START), 6);
        EXPECT_EQ(m.memory().bios_data(pc::BDA_CURSOR_END), 7);
        EXPECT_EQ(m.vga().crtc[pc::CRTC_CURSOR_START], 0x0D);
        EXPECT_EQ(m.vga().crtc[pc::CRTC_CURSOR_END], 0x0E);
        for (unsigned i = 0; i < 2000; ++i)
            ASSERT_EQ(m.cell(i / 80, i % 80), 0x0720) << "cell " << i;

        // Before the final mode set the screen was cleared in the start-up
        // colour, blink bit cleared.
        const auto& entries = m.trace().entries;
        const long clear =
            test::last_index(m.trace(), [](const pc::TraceEntry& e) { return test::is_bios_call(e, 0x06); });
        ASSERT_GE(clear, 0);
        EXPECT_EQ(entries[clear].args[1], 0x1E00);
        EXPECT_EQ(entries[clear].args[3], 0x184F) << "80x25 at the end";
    }
}

TEST(Lifecycle, EscMustBeHeldAtALoopTestAndThenReleased)
{
    host::HeadlessRun run;
    run.add_keys(test::script("+Esc@40"));
    const host::RunOutcome held = run.run(200);
    EXPECT_FALSE(held.program_ended) << "returned while Esc is still held";

    host::HeadlessRun released;
    released.add_keys(test::script("+Esc@40 -Esc@45"));
    const host::RunOutcome outcome = released.run(200);
    ASSERT_TRUE(outcome.program_ended);
    EXPECT_EQ(outcome.frames, 45u);
}

// Esc is tested before every pass, also while the repeat delay counts down
// after a move: a tap inside the delay ends the program.
TEST(Lifecycle, EscIsSeenWhileTheRepeatDelayCountsDown)
{
    host::HeadlessRun run;
    run.add_keys(test::script("Down@10 Esc@12"));
    const host::RunOutcome outcome = run.run(200);
    ASSERT_TRUE(outcome.program_ended) << "Esc in the delay frames was not seen";
    EXPECT_EQ(outcome.frames, 14u) << "ends as Esc is released";
}

// On a monochrome adapter the retrace wait would never end with the
// keyboard taken; the program must say why and return before it hooks or
// changes anything.
TEST(Lifecycle, OnAMonochromeAdapterItSaysItNeedsAColourDisplayAndReturnsToDosTouchingNothing)
{
    pc::MachineConfig config;
    config.adapter = pc::Adapter::Monochrome;
    host::HeadlessRun run(config);
    const host::RunOutcome outcome = run.run(BUDGET);
    ASSERT_TRUE(outcome.program_ended) << outcome.stop_report;
    EXPECT_EQ(run.machine().standard_output(), "CELLVIEW needs a colour display (CGA, EGA or VGA).\r\n");
    EXPECT_EQ(run.machine().exit_code(), 0);
    const pc::Trace& trace = run.machine().trace();
    EXPECT_EQ(test::first_index(trace, sets_vector_9), -1) << trace.to_text();
    EXPECT_EQ(test::first_index(trace, changes_screen), -1) << trace.to_text();
    EXPECT_EQ(
        test::first_index(trace, [](const pc::TraceEntry& e) { return e.kind == TraceKind::PortWrite; }), -1);
    EXPECT_EQ(run.machine().vector(9), (pc::FarAddress{pc::BIOS_SEGMENT, pc::BIOS_KEYBOARD_HANDLER_OFFSET}));
}

TEST(Lifecycle, OnAColourAdapterNothingIsWrittenToStandardOutput)
{
    for (const pc::Adapter adapter : {pc::Adapter::Vga, pc::Adapter::Ega, pc::Adapter::Cga}) {
        pc::MachineConfig config;
        config.adapter = adapter;
        host::HeadlessRun run(config);
        run.add_keys(test::script("Esc@30"));
        ASSERT_TRUE(run.run(BUDGET).program_ended);
        EXPECT_EQ(run.machine().standard_output(), "");
    }
}

TEST(Lifecycle, AnEscTapBetweenTwoLoopTestsIsNotSeen)
{
    // Both bytes fall in the displayed part of one frame; the loop tests Esc
    // only once a frame, after the retrace.
    host::HeadlessRun run;
    run.machine().schedule_key(pc::line_start(50, 100), 0x01);
    run.machine().schedule_key(pc::line_start(50, 300), 0x81);
    EXPECT_FALSE(run.run(200).program_ended);
}

// A frame whose ticks would wrap past the top of the clock is never
// reached: its key must not arrive in an early frame instead.
TEST(Lifecycle, KeysAtFramesTooFarToCountInTicksNeverArrive)
{
    for (uint64_t frame : {pc::LAST_COUNTABLE_FRAME + 1, uint64_t{45648958361133}, UINT64_MAX}) {
        SCOPED_TRACE(frame);
        host::HeadlessRun run;
        run.machine().schedule_key_at_frame(frame, 0x01);
        EXPECT_FALSE(run.run(200).program_ended);
        EXPECT_EQ(run.machine().keyboard().next_delivery(), pc::NEVER);
    }
}

TEST(Lifecycle, AKeyHeldBeforeTheHookIsNotInTheTableUntilItsNextByte)
{
    host::HeadlessRun run;
    run.machine().press_key_now(0x01); // Esc down while DOS still owns the keyboard
    run.add_keys(test::script("-Esc@20"));
    EXPECT_FALSE(run.run(100).program_ended);
    EXPECT_EQ(run.machine().bios_keyboard().bytes_taken, 1u);

    host::HeadlessRun second;
    second.machine().press_key_now(0x01);
    second.add_keys(test::script("-Esc@20 Esc@40"));
    EXPECT_TRUE(second.run(100).program_ended);
}

TEST(Lifecycle, TheSameKeyScriptGivesTheSameTrace)
{
    const auto events = test::script("Down@20 Down@40 +Up@60 -Up@90 Enter@120 Esc@200 Esc@260");
    std::string traces[2];
    for (std::string& text : traces) {
        host::HeadlessRun run;
        run.add_keys(events);
        ASSERT_TRUE(run.run(5000).program_ended);
        text = run.machine().trace().to_text();
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}

} // namespace
