// Arbitrary terminal bytes, in bursts at arbitrary moments, through the
// terminal's PC keyboard: it must never crash, the scan codes it sends must
// be whole key events, a legacy terminal's keys must all be up a second
// after the last byte, and letting the terminal go must leave no key down.
#include "host/terminal/keyboard.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using Clock = host::TerminalKeyboard::Clock;
using std::chrono::milliseconds;

constexpr size_t LONGEST_BURST = 32;
constexpr milliseconds HELD_AT_MOST{1000};
// More deadlines than this within one second is a deadline that never passes.
constexpr int MOST_DEADLINES = 100'000;

// The keys down as the scan codes say, 0 to 7Fh and E0h 0 to 7Fh.
class KeysDown {
  public:
    void take(const std::vector<uint8_t>& bytes)
    {
        for (uint8_t byte : bytes) {
            if (byte == host::EXTENDED_PREFIX) {
                if (extended_) __builtin_trap(); // two prefixes in a row
                extended_ = true;
                continue;
            }
            bool& down = down_[extended_ ? 1 : 0][byte & ~host::BREAK_BIT];
            down = (byte & host::BREAK_BIT) == 0;
            extended_ = false;
        }
    }
    bool any() const
    {
        for (const auto& set : down_) {
            for (bool down : set) {
                if (down) return true;
            }
        }
        return false;
    }
    bool in_the_middle_of_a_key() const { return extended_; }

  private:
    bool down_[2][128] = {};
    bool extended_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const bool kitty = (data[0] & 1) != 0;
    host::TerminalKeyboard keyboard(kitty);
    KeysDown keys;
    Clock::time_point now{};

    // Bursts: a byte of milliseconds passing, a byte of length, the bytes.
    size_t position = 1;
    while (position + 2 <= size) {
        now += milliseconds(data[position]);
        keyboard.advance(now);
        const size_t length = std::min<size_t>(1 + data[position + 1] % LONGEST_BURST, size - position - 2);
        position += 2;
        keyboard.feed(std::string_view(reinterpret_cast<const char*>(data + position), length), now);
        position += length;
        keys.take(keyboard.take_scan_codes());
    }

    // A second of quiet, woken at each deadline as the front end is.
    const Clock::time_point last_byte = now;
    int deadlines = 0;
    for (auto due = keyboard.deadline(); due && *due <= last_byte + HELD_AT_MOST; due = keyboard.deadline()) {
        if (++deadlines > MOST_DEADLINES) __builtin_trap();
        now = std::max(now, *due);
        keyboard.advance(now);
        keys.take(keyboard.take_scan_codes());
    }
    keyboard.advance(last_byte + HELD_AT_MOST);
    keys.take(keyboard.take_scan_codes());
    if (keys.in_the_middle_of_a_key()) __builtin_trap();
    // The kitty protocol reports releases; only a legacy terminal's holds
    // are guessed, and guessed holds must end.
    if (!kitty && keys.any()) __builtin_trap();

    keyboard.release_all(now);
    keys.take(keyboard.take_scan_codes());
    if (keys.any() || keys.in_the_middle_of_a_key()) __builtin_trap();
    keyboard.take_interrupts();
    keyboard.take_suspends();
    return 0;
}
