// Random key storms: make and break bytes of every kind, held keys across
// page changes, prefixes and codes nothing reads. Whatever arrives, the
// program keeps its invariants and still ends on Esc.
#include "sim_support.h"

#include <random>

namespace {

constexpr uint8_t ESC = 0x01;

// Bytes of one random key event; never an Esc press, which would end the
// run on the menu before the storm is over.
std::vector<uint8_t> random_event(std::mt19937& random)
{
    static constexpr uint8_t keys[] = {0x1C, 0x0F, 0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51};
    const unsigned kind = random() % 10;
    const uint8_t key = keys[random() % std::size(keys)];
    const uint8_t release = random() % 3 == 0 ? 0x80 : 0x00;
    switch (kind) {
    case 0:
        return {0xE0, static_cast<uint8_t>(key | release)};
    case 1:
        return {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}; // Pause
    case 2:
        return {0xE0, 0x2A, 0xE0, static_cast<uint8_t>(key | release)}; // grey key with a fake shift
    case 3: {
        uint8_t byte = static_cast<uint8_t>(random());
        if ((byte & 0x7F) == ESC) byte |= 0x80;
        return {byte}; // anything at all, an Esc only as a release
    }
    default:
        return {static_cast<uint8_t>(key | release)};
    }
}

struct StormResult {
    host::RunOutcome outcome;
    uint64_t frames_checked = 0;
    uint64_t menu_frames = 0;
    uint64_t pages_opened = 0;
    uint64_t scroll_steps = 0;
};

StormResult run_storm(uint32_t seed, uint64_t storm_frames)
{
    std::mt19937 random(seed);
    host::HeadlessRun run;
    for (uint64_t frame = 5; frame < storm_frames; ++frame) {
        if (random() % 4 != 0) continue;
        for (uint8_t byte : random_event(random))
            run.machine().schedule_key_at_frame(frame, byte);
    }
    // Then every key up, and Esc until the program has gone: the first one
    // leaves a page if one is open (after any jump has arrived).
    for (unsigned code = 1; code < 0x80; ++code) {
        run.machine().schedule_key_at_frame(storm_frames, static_cast<uint8_t>(code | 0x80));
    }
    for (uint64_t frame : {storm_frames + 400, storm_frames + 800}) {
        run.machine().schedule_key_at_frame(frame, ESC);
        run.machine().schedule_key_at_frame(frame + 2, ESC | 0x80);
    }

    StormResult result;
    run.on_frame([&](const pc::Machine& m) {
        ++result.frames_checked;
        if (!test::menu_shown(m)) return;
        ++result.menu_frames;
        ASSERT_GE(test::selected_entry(m), 0) << "bar not on exactly one entry, frame " << m.frame();
        ASSERT_EQ(m.vga().preset_row_scan(), 0) << "menu scrolled, frame " << m.frame();
        ASSERT_EQ(m.vga().text_rows(), 25u);
    });
    result.outcome = run.run(storm_frames + 2000);

    // Every copy into text memory reads inside one image, and every row scan
    // written is a half or whole row.
    for (const auto& e : run.machine().trace().entries) {
        if (e.kind == pc::TraceKind::PortWrite16 && (e.args[1] & 0xFF) == 0x08) {
            ++result.scroll_steps;
            EXPECT_TRUE((e.args[1] >> 8) == 0 || (e.args[1] >> 8) == 8) << pc::to_string(e);
        }
        if (e.kind != pc::TraceKind::CopyWords || e.args[0] != 0xB800) continue;
        bool inside = e.args[2] == cellview::menu_screen.segment && e.args[3] == 0 && e.args[4] == 2000;
        for (const cellview::MenuItem& item : cellview::menu_items) {
            const bool same_image = e.args[2] == item.page.segment;
            inside = inside || (same_image && e.args[3] + e.args[4] * 2u <= item.rows * 160u);
        }
        EXPECT_TRUE(inside) << "copy outside its image: " << pc::to_string(e);
    }
    for (const auto& write : test::colour5_writes(run.machine().trace())) {
        result.pages_opened += write.second == pc::Rgb{42, 0, 42};
    }
    return result;
}

TEST(KeyStorm, KeepsItsInvariantsAndEndsOnEscForEverySeed)
{
    constexpr uint64_t STORM_FRAMES = 20000;
    uint64_t total = 0;
    for (uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u}) {
        SCOPED_TRACE(seed);
        const StormResult result = run_storm(seed, STORM_FRAMES);
        EXPECT_TRUE(result.outcome.program_ended) << result.outcome.stop_report;
        EXPECT_GT(result.frames_checked, STORM_FRAMES);
        // The storm reached every part: the menu, pages, scrolling.
        EXPECT_GT(result.menu_frames, STORM_FRAMES / 10);
        EXPECT_GT(result.pages_opened, 20u);
        EXPECT_GT(result.scroll_steps, 10u);
        total += result.frames_checked;
    }
    RecordProperty("frames", static_cast<int>(total));
}

} // namespace
