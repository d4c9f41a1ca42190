/*
 * Queues timed key bytes and hands them over one at a time: deliver_due fills the output latch,
 * and no further byte leaves the queue until a rising acknowledge bit written to the system
 * control port empties it.
 */
#include "pc/keyboard_controller.h"

#include "pc/facts.h"

#include <algorithm>

namespace pc {

void KeyboardController::schedule(Tick due, uint8_t value)
{
    // upper_bound places a byte after those with the same due time, so multi-byte keys keep their
    // order.
    const auto later = std::upper_bound(pending.begin(), pending.end(), due,
                                        [](Tick t, const ScheduledByte& b) { return t < b.due; });
    pending.insert(later, ScheduledByte{due, value});
}

bool KeyboardController::deliver_due(Tick now)
{
    if (output_full || pending.empty() || pending.front().due > now) return false;
    output = pending.front().value;
    pending.pop_front();
    output_full = true;
    return true;
}

std::optional<Tick> KeyboardController::next_delivery() const
{
    if (output_full || pending.empty()) return std::nullopt;
    return pending.front().due;
}

uint8_t KeyboardController::read(uint16_t port) const
{
    return port == KEYBOARD_DATA ? output : system_control;
}

void KeyboardController::write(uint16_t port, uint8_t value)
{
    if (port != SYSTEM_CONTROL_B) return;
    const bool rising = (value & KEYBOARD_ACKNOWLEDGE_BIT) && !(system_control & KEYBOARD_ACKNOWLEDGE_BIT);
    if (rising) output_full = false;
    system_control = value;
}

} // namespace pc
