/*
 * Runs terminal bytes through the decoder and passes the key events to the queue, directly for
 * reported presses and releases, by way of the guessed holds for strikes. Codes the queue has due
 * gather in scan_codes_ until they are taken. Between bytes, advance() has to be called when
 * deadline() comes, or holds and a lone Esc stay unfinished.
 */
#include "host/terminal/keyboard.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace host {

TerminalKeyboard::TerminalKeyboard(bool kitty_events, KeyHoldTiming timing)
    : decoder_(kitty_events), holds_(timing)
{
}

void TerminalKeyboard::feed(std::string_view bytes, Clock::time_point now)
{
    // Holds that ran out before these bytes came end first; otherwise a late strike of the same
    // key would extend the old hold and no break would come between.
    holds_.let_go_due(now, queue_);
    std::vector<TerminalKeyEvent> events;
    decoder_.feed(bytes, now, events);
    handle(events, now);
    queue_.take_due(now, scan_codes_);
}

void TerminalKeyboard::advance(Clock::time_point now)
{
    std::vector<TerminalKeyEvent> events;
    decoder_.expire(now, events);
    handle(events, now);
    holds_.let_go_due(now, queue_);
    queue_.take_due(now, scan_codes_);
}

std::optional<TerminalKeyboard::Clock::time_point> TerminalKeyboard::deadline() const
{
    std::optional<Clock::time_point> earliest;
    for (const auto& due : {decoder_.deadline(), holds_.deadline(), queue_.deadline()}) {
        if (due && (!earliest || *due < *earliest)) earliest = due;
    }
    return earliest;
}

void TerminalKeyboard::release_all(Clock::time_point now)
{
    holds_.let_go_all(now, queue_);
    for (KeyCode key : reported_down_)
        queue_.release(key, now);
    reported_down_.clear();
    // The latest possible time makes everything still queued due, so no break is left waiting for
    // a later call.
    queue_.take_due(Clock::time_point::max(), scan_codes_);
}

void TerminalKeyboard::handle(const std::vector<TerminalKeyEvent>& events, Clock::time_point now)
{
    for (const TerminalKeyEvent& event : events) {
        if (event.kind == TerminalKeyEvent::Kind::Interrupt) {
            ++interrupts_;
            continue;
        }
        if (event.kind == TerminalKeyEvent::Kind::Suspend) {
            ++suspends_;
            continue;
        }
        const auto down = std::find(reported_down_.begin(), reported_down_.end(), event.key);
        switch (event.action) {
        case KeyAction::Strike:
            holds_.strike(event.key, now, queue_);
            break;
        case KeyAction::Press:
        case KeyAction::Repeat:
            queue_.press(event.key, now);
            // A repeat is noted as well, so a key whose press was not seen still gets its break
            // from release_all().
            if (down == reported_down_.end()) reported_down_.push_back(event.key);
            break;
        case KeyAction::Release:
            queue_.release(event.key, now);
            if (down != reported_down_.end()) reported_down_.erase(down);
            break;
        }
    }
}

std::vector<uint8_t> TerminalKeyboard::take_scan_codes()
{
    std::vector<uint8_t> taken;
    taken.swap(scan_codes_);
    return taken;
}

unsigned TerminalKeyboard::take_interrupts()
{
    return std::exchange(interrupts_, 0u);
}

unsigned TerminalKeyboard::take_suspends()
{
    return std::exchange(suspends_, 0u);
}

} // namespace host
