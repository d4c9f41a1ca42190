// How long keys are held, guessed from a terminal that sends one strike per
// press and one per typematic repeat and nothing on release.
//
// A first strike is a tap: the key goes down and comes up a moment later,
// short of the viewer's own repeat delay, so a tap moves the selection bar
// once. A second strike of the same key within the terminal's typematic
// delay shows the key was held all along: it goes down again and stays
// down until no further strike has come within the repeat gap. Every
// strike while down sends the make code again, as a PC keyboard's typematic
// does. A quick second tap counts as the start of a hold; it is let go as
// soon as the strikes stop, which a person cannot tell from a tap.
#pragma once

#include "host/keys/key_script.h"
#include "host/keys/scan_code_queue.h"

#include <chrono>
#include <optional>
#include <vector>

namespace host {

struct KeyHoldTiming {
    // Down this long for a tap: under the viewer's seven-frame repeat delay.
    std::chrono::milliseconds tap{50};
    // A strike this soon after the first is the key's first repeat; common
    // typematic delays run from 250 to 660 ms.
    std::chrono::milliseconds first_repeat{700};
    // Once repeating, held while strikes come at least this often.
    std::chrono::milliseconds repeat_gap{100};
};

class KeyHolds {
  public:
    using Clock = std::chrono::steady_clock;

    explicit KeyHolds(KeyHoldTiming timing = {}) : timing_(timing) {}

    // `key` struck at `now`: its make code.
    void strike(KeyCode key, Clock::time_point now, ScanCodeQueue& keys);
    // The break codes of the keys whose hold ran out by `now`.
    void let_go_due(Clock::time_point now, ScanCodeQueue& keys);
    // The break codes of every key down.
    void let_go_all(Clock::time_point now, ScanCodeQueue& keys);
    // When let_go_due has something to do.
    std::optional<Clock::time_point> deadline() const;

  private:
    struct Key {
        KeyCode code;
        bool down;
        bool repeating;
        Clock::time_point first_strike;
        Clock::time_point up_at; // while down
    };

    KeyHoldTiming timing_;
    std::vector<Key> keys_;
};

} // namespace host
