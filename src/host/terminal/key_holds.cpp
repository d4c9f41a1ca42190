/*
 * Turns bare strikes into presses and releases by keeping one entry per key with the time it is
 * due up. strike() queues the make code and sets or extends that time, let_go_due() queues the
 * breaks that have come due, and deadline() gives the next time one will.
 */
#include "host/terminal/key_holds.h"

#include <algorithm>

namespace host {

void KeyHolds::strike(KeyCode code, Clock::time_point now, ScanCodeQueue& keys)
{
    const auto found =
        std::find_if(keys_.begin(), keys_.end(), [code](const Key& key) { return key.code == code; });
    keys.press(code, now);
    if (found == keys_.end()) {
        keys_.push_back(Key{code, true, false, now, now + timing_.tap});
        return;
    }
    // deadline() passes over keys that are up, so an old tap's entry may still be here; past
    // first_repeat it starts a new tap, not a hold.
    if (!found->down && !found->repeating && now - found->first_strike > timing_.first_repeat) {
        *found = Key{code, true, false, now, now + timing_.tap};
        return;
    }
    found->down = true;
    found->repeating = true;
    // With the defaults, a tap at 0 ms is due up at 50; a second strike at 500 puts the key down
    // until 600.
    found->up_at = std::max(found->up_at, now + timing_.repeat_gap);
}

// A tap's key is kept in mind until its first repeat could no longer come;
// a hold's key is forgotten when it is let go.
void KeyHolds::let_go_due(Clock::time_point now, ScanCodeQueue& keys)
{
    for (Key& key : keys_) {
        if (key.down && key.up_at <= now) {
            keys.release(key.code, now);
            key.down = false;
        }
    }
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(),
                               [&](const Key& key) {
                                   return !key.down &&
                                          (key.repeating || now - key.first_strike > timing_.first_repeat);
                               }),
                keys_.end());
}

void KeyHolds::let_go_all(Clock::time_point now, ScanCodeQueue& keys)
{
    for (const Key& key : keys_) {
        if (key.down) keys.release(key.code, now);
    }
    keys_.clear();
}

std::optional<KeyHolds::Clock::time_point> KeyHolds::deadline() const
{
    std::optional<Clock::time_point> earliest;
    for (const Key& key : keys_) {
        if (key.down && (!earliest || key.up_at < *earliest)) earliest = key.up_at;
    }
    return earliest;
}

} // namespace host
