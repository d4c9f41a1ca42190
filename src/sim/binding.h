// Runs the program's code on a simulated PC: the platform functions the
// program calls become operations of the machine bound here, and the
// machine's interrupts are taken between them.
#pragma once

#include "pc/machine.h"
#include "program/menu_items.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace cellview::sim {

// Where the simulated process sits in memory: the code segment that holds
// the keyboard interrupt entry. The images are at CONTENT_SEGMENT.
constexpr uint16_t PROGRAM_SEGMENT = 0x1000;
constexpr uint16_t KEYBOARD_ENTRY_OFFSET = 0x0100;

// While one exists, the program's platform calls go to `machine`. The
// program's code reaches the hardware through free functions, so the one
// machine it runs on is held here for the lifetime of the binding; only
// one may exist at a time.
class MachineBinding {
  public:
    explicit MachineBinding(pc::Machine& machine);
    ~MachineBinding();
    MachineBinding(const MachineBinding&) = delete;
    MachineBinding& operator=(const MachineBinding&) = delete;
};

// The conventional memory the images may fill, from CONTENT_SEGMENT up to
// the graphics memory at A000:0000.
constexpr uint32_t CONTENT_CAPACITY_BYTES = 0xA0000 - CONTENT_SEGMENT * 16u;

// An issue to show in place of the shipped one: its images as they lie from
// paragraph 0 of CONTENT_SEGMENT (the menu image first, the pages, then
// the fonts and palettes of the pages that bring them), and the item
// table, facts and look table that name them. The menu image is at
// CONTENT_SEGMENT:0000.
struct IssueContent {
    std::vector<uint8_t> images; // at most CONTENT_CAPACITY_BYTES
    std::vector<MenuItem> items; // 1 to ITEM_CAPACITY entries
    ContentFacts facts{};
    std::vector<PageLook> looks; // one an entry, or none: no page has a look of its own
};

// What the start-up does before `main`: a fresh copy of the program's data,
// its images loaded (the shipped ones, or `issue`'s, which must outlive the
// run), the colour under the cursor and the screen extent read. The machine
// must be bound. Throws std::invalid_argument for an issue that does not fit.
void start_process(pc::Machine& machine, const IssueContent* issue = nullptr);

// Starts the program as DOS would: a fresh copy of its data, its images
// loaded, the colour under the cursor read, then `main`, then the exit
// through DOS. Returns when the process has ended; a budget used up or a
// stop request ends it early with pc::RunStopped.
void run_program(pc::Machine& machine, const IssueContent* issue = nullptr);

// The entry whose page the program shows: the one whose page image the
// rows last copied to the screen came from; none before anything is
// copied and while the menu's image is on the screen. The program keeps
// its current entry to itself; what it copies shows which page is open,
// on the shipped issue and on a loaded one alike.
std::optional<uint8_t> open_entry();

} // namespace cellview::sim
