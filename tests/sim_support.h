// Shared pieces of the tests that run the program on the simulated PC.
#pragma once

#include "content/content_image.h"
#include "host/headless/headless.h"
#include "host/keys/key_script.h"
#include "pc/machine.h"
#include "program/menu.h"
#include "program/menu_items.h"
#include "program/program_data.h"
#include "sim/binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace test {

inline host::KeyCode key(const char* name)
{
    const auto code = host::key_by_name(name);
    if (!code) throw std::invalid_argument(name);
    return *code;
}

inline std::vector<host::KeyEvent> script(const char* text)
{
    const host::ParsedScript parsed = host::parse_key_script(text);
    if (!parsed.error.empty()) throw std::invalid_argument(parsed.error);
    return parsed.events;
}

// A simulated PC with the program's process started on it, for calling the
// program's functions one at a time.
class BoundPc : public ::testing::Test {
  protected:
    void start(pc::MachineConfig config = {})
    {
        binding_.reset();
        machine_ = std::make_unique<pc::Machine>(std::move(config));
        binding_ = std::make_unique<cellview::sim::MachineBinding>(*machine_);
        cellview::sim::start_process(*machine_);
        machine_->trace().reset();
    }
    void SetUp() override { start(); }
    void TearDown() override { binding_.reset(); }

    pc::Machine& machine() { return *machine_; }

    // Lets the CPU take every key byte that is due by now, the way a busy
    // loop on the key table would.
    void take_keys()
    {
        for (int i = 0;
             i < 64 && (!machine().keyboard().pending.empty() || machine().keyboard().output_full ||
                        machine().interrupt_controller().requests != 0);
             ++i) {
            cellview::read_key_entry(cellview::key_down[0]);
        }
    }

  private:
    std::unique_ptr<pc::Machine> machine_;
    std::unique_ptr<cellview::sim::MachineBinding> binding_;
};

inline std::vector<pc::TraceEntry> entries_of(const pc::Trace& trace, pc::TraceKind kind)
{
    std::vector<pc::TraceEntry> found;
    for (const auto& entry : trace.entries) {
        if (entry.kind == kind) found.push_back(entry);
    }
    return found;
}

// Index of the first (or last) entry that matches, or -1.
inline long first_index(const pc::Trace& trace, const std::function<bool(const pc::TraceEntry&)>& match)
{
    for (size_t i = 0; i < trace.entries.size(); ++i) {
        if (match(trace.entries[i])) return static_cast<long>(i);
    }
    return -1;
}

inline long last_index(const pc::Trace& trace, const std::function<bool(const pc::TraceEntry&)>& match)
{
    for (size_t i = trace.entries.size(); i-- > 0;) {
        if (match(trace.entries[i])) return static_cast<long>(i);
    }
    return -1;
}

inline bool is_bios_call(const pc::TraceEntry& e, uint16_t ax_function)
{
    return e.kind == pc::TraceKind::BiosVideo && (e.args[0] >> 8) == ax_function;
}

// The bytes of one image of the content, as the program sees it in memory.
inline const uint8_t* image_bytes(cellview::FarPointer image)
{
    const uint32_t paragraphs = static_cast<uint32_t>(image.segment - cellview::CONTENT_SEGMENT);
    return cellview::content_image + paragraphs * 16 + image.offset;
}

// Whether text rows 0-24 hold the menu image's characters.
inline bool menu_shown(const pc::Machine& m)
{
    const uint8_t* menu = image_bytes(cellview::menu_screen);
    const uint8_t* text = m.memory().text_memory();
    for (unsigned i = 0; i < 2000; ++i) {
        if (text[i * 2] != menu[i * 2]) return false;
    }
    return true;
}

// The entry whose whole bar is in the bar colour, -1 if none, -2 if more.
inline int selected_entry(const pc::Machine& m)
{
    int found = -1;
    for (int i = 0; i < cellview::ITEM_COUNT; ++i) {
        const cellview::MenuItem& item = cellview::menu_items[i];
        bool bar = true;
        for (unsigned c = 0; c < item.width; ++c) {
            bar = bar && (m.cell(item.row & 0xFF, item.col + c) >> 8) == cellview::ATTR_BAR;
        }
        if (bar) found = found == -1 ? i : -2;
    }
    return found;
}

// What a person would see at the start of each frame.
struct FrameRecord {
    uint64_t frame;
    bool menu;
    int selected;
    uint8_t preset_row_scan;
    uint8_t pel_panning;
    pc::Rgb colour5;
    unsigned rows;
};

inline std::function<void(const pc::Machine&)> record_frames(std::vector<FrameRecord>& frames)
{
    return [&frames](const pc::Machine& m) {
        const bool menu = menu_shown(m);
        frames.push_back(FrameRecord{m.frame(), menu, menu ? selected_entry(m) : -1,
                                     m.vga().preset_row_scan(), m.vga().pel_panning(),
                                     m.vga().palette_colour(5), m.vga().text_rows()});
    };
}

// Copies into text memory taken from a page, in order: the page row each
// one starts at and the frame it happened in.
struct PageCopy {
    uint64_t frame;
    uint16_t line;
    long first_row; // relative to the page, -1 when the copy came from elsewhere
    unsigned rows;
};

inline std::vector<PageCopy> page_copies(const pc::Trace& trace, uint8_t item)
{
    const cellview::FarPointer page = cellview::menu_items[item].page;
    std::vector<PageCopy> copies;
    for (const auto& e : trace.entries) {
        if (e.kind != pc::TraceKind::CopyWords || e.args[0] != 0xB800) continue;
        const bool from_page = e.args[2] == page.segment;
        copies.push_back(PageCopy{e.frame, e.line, from_page ? static_cast<long>(e.args[3] / 160) : -1,
                                  static_cast<unsigned>(e.args[4] / 80)});
    }
    return copies;
}

// Writes of the preset row scan: frame and value.
inline std::vector<std::pair<uint64_t, uint8_t>> row_scan_writes(const pc::Trace& trace)
{
    std::vector<std::pair<uint64_t, uint8_t>> writes;
    for (const auto& e : trace.entries) {
        if (e.kind == pc::TraceKind::PortWrite16 && e.args[0] == 0x3D4 && (e.args[1] & 0xFF) == 0x08) {
            writes.emplace_back(e.frame, static_cast<uint8_t>(e.args[1] >> 8));
        }
    }
    return writes;
}

// DAC register 5 writes, complete triples only: frame and colour.
inline std::vector<std::pair<uint64_t, pc::Rgb>> colour5_writes(const pc::Trace& trace)
{
    std::vector<std::pair<uint64_t, pc::Rgb>> writes;
    const auto& entries = trace.entries;
    for (size_t i = 0; i + 3 < entries.size(); ++i) {
        const auto& e = entries[i];
        if (e.kind != pc::TraceKind::PortWrite || e.args[0] != 0x3C8 || e.args[1] != 5) continue;
        pc::Rgb colour{static_cast<uint8_t>(entries[i + 1].args[1]),
                       static_cast<uint8_t>(entries[i + 2].args[1]),
                       static_cast<uint8_t>(entries[i + 3].args[1])};
        writes.emplace_back(e.frame, colour);
    }
    return writes;
}

} // namespace test
