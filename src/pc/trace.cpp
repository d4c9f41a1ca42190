/*
 * Compares trace entries and turns them into text, one line per entry. Trace::to_text walks the
 * entries in the order they were added and leaves the wording of a line to to_string, which picks
 * it by the entry's kind.
 */
#include "pc/trace.h"

#include <cstdio>

namespace pc {

bool TraceEntry::operator==(const TraceEntry& other) const
{
    if (frame != other.frame || line != other.line || kind != other.kind) return false;
    // All five arguments count, even those to_string does not print for the kind, so unused ones
    // must hold the same values for two entries to be equal.
    for (int i = 0; i < 5; ++i) {
        if (args[i] != other.args[i]) return false;
    }
    return true;
}

std::string to_string(const TraceEntry& e)
{
    // The longest line is the int10 one: at most 20 digits of frame, a colon, 5 digits of line and
    // 38 characters more, 64 before the terminator.
    char text[96];
    const auto* a = e.args;
    switch (e.kind) {
    case TraceKind::PortWrite:
        std::snprintf(text, sizeof text, "%llu:%03u out %03X,%02X", static_cast<unsigned long long>(e.frame),
                      e.line, a[0], a[1]);
        break;
    case TraceKind::PortWrite16:
        std::snprintf(text, sizeof text, "%llu:%03u outw %03X,%04X", static_cast<unsigned long long>(e.frame),
                      e.line, a[0], a[1]);
        break;
    case TraceKind::BiosVideo:
        std::snprintf(text, sizeof text, "%llu:%03u int10 ax=%04X bx=%04X cx=%04X dx=%04X",
                      static_cast<unsigned long long>(e.frame), e.line, a[0], a[1], a[2], a[3]);
        break;
    case TraceKind::Dos:
        std::snprintf(text, sizeof text, "%llu:%03u int21 ax=%04X %04X:%04X",
                      static_cast<unsigned long long>(e.frame), e.line, a[0], a[1], a[2]);
        break;
    case TraceKind::CopyWords:
        std::snprintf(text, sizeof text, "%llu:%03u copy %04X:%04X <- %04X:%04X x%u",
                      static_cast<unsigned long long>(e.frame), e.line, a[0], a[1], a[2], a[3], a[4]);
        break;
    case TraceKind::WriteByte:
        std::snprintf(text, sizeof text, "%llu:%03u poke %04X:%04X,%02X",
                      static_cast<unsigned long long>(e.frame), e.line, a[0], a[1], a[2]);
        break;
    case TraceKind::Interrupt:
        std::snprintf(text, sizeof text, "%llu:%03u irq int%02X", static_cast<unsigned long long>(e.frame),
                      e.line, a[0]);
        break;
    case TraceKind::Exit:
        std::snprintf(text, sizeof text, "%llu:%03u exit %02X", static_cast<unsigned long long>(e.frame),
                      e.line, a[0]);
        break;
    }
    return text;
}

std::string Trace::to_text() const
{
    std::string text;
    for (const TraceEntry& entry : entries) {
        // The last line gets its newline too; an empty trace gives an empty string.
        text += to_string(entry);
        text += '\n';
    }
    return text;
}

} // namespace pc
