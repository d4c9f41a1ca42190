// The PC keyboard of a terminal: the bytes the terminal sends become the
// set-1 scan codes a PC keyboard would send for the same keys. With the
// kitty protocol's event reports, presses and repeats send make codes and
// releases break codes; with legacy input, the holds are guessed from the
// timing of the strikes (see KeyHolds). Either way no key is down for less
// than a few frames (see ScanCodeQueue).
#pragma once

#include "host/keys/scan_code_queue.h"
#include "host/terminal/input.h"
#include "host/terminal/key_holds.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

class TerminalKeyboard {
  public:
    using Clock = std::chrono::steady_clock;

    explicit TerminalKeyboard(bool kitty_events, KeyHoldTiming timing = {});

    void feed(std::string_view bytes, Clock::time_point now);
    // Time passing: a lone Esc, the end of guessed holds.
    void advance(Clock::time_point now);
    // When advance has something to do.
    std::optional<Clock::time_point> deadline() const;
    // Breaks for every key down, at once, before the terminal is let go of.
    void release_all(Clock::time_point now);

    // What came out since the last call.
    std::vector<uint8_t> take_scan_codes();
    unsigned take_interrupts();
    unsigned take_suspends();

  private:
    void handle(const std::vector<TerminalKeyEvent>& events, Clock::time_point now);

    TerminalInputDecoder decoder_;
    KeyHolds holds_;
    ScanCodeQueue queue_;
    std::vector<KeyCode> reported_down_; // keys pressed and not yet released, with event reports
    std::vector<uint8_t> scan_codes_;
    unsigned interrupts_ = 0;
    unsigned suspends_ = 0;
};

} // namespace host
