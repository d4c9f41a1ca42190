// What the simulated CPU did to the machine, in order, with the frame and
// scan line at which it happened: port writes, BIOS and DOS calls, copies
// into memory, far byte writes, interrupts taken and the process exit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

enum class TraceKind : uint8_t {
    PortWrite,   // args: port, value
    PortWrite16, // args: port, value
    BiosVideo,   // args: AX, BX, CX, DX on entry
    Dos,         // args: AX, segment, offset (vector calls), AX, handle, count (reads, writes)
    CopyWords,   // args: destination segment, offset, source segment, offset, words
    WriteByte,   // args: segment, offset, value
    Interrupt,   // args: vector
    Exit,        // args: exit code
};

struct TraceEntry {
    uint64_t frame = 0;
    uint16_t line = 0;
    TraceKind kind = TraceKind::PortWrite;
    uint16_t args[5] = {};

    bool operator==(const TraceEntry& other) const;
};

std::string to_string(const TraceEntry& entry);

struct Trace {
    bool enabled = true;
    std::vector<TraceEntry> entries;

    void reset() { entries.clear(); }
    void add(const TraceEntry& entry)
    {
        if (enabled) entries.push_back(entry);
    }
    std::string to_text() const;
};

} // namespace pc
