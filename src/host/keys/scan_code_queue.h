// Scan codes on their way to the PC's keyboard, in the order the keys went
// down and up. A key's break code waits until the key has been down for a
// few frames, however quickly the host reported the release: the program
// looks at its key table once a frame and must see every press.
#pragma once

#include "host/keys/key_script.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace host {

class ScanCodeQueue {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds SHORTEST_PRESS{40};

    void press(KeyCode key, Clock::time_point now);
    void release(KeyCode key, Clock::time_point now);
    // Bytes a front end has paced itself, due at `now` after those before.
    void send(const std::vector<uint8_t>& bytes, Clock::time_point now);
    // Appends the bytes due by `now` to `out`.
    void take_due(Clock::time_point now, std::vector<uint8_t>& out);
    // When the next byte held back is due.
    std::optional<Clock::time_point> deadline() const;

  private:
    void add(const std::vector<uint8_t>& bytes, Clock::time_point due);

    struct Scheduled {
        Clock::time_point due;
        uint8_t byte;
    };
    std::deque<Scheduled> queue_;
    std::vector<std::pair<KeyCode, Clock::time_point>> pressed_; // and when their make is sent
    Clock::time_point last_due_{};
};

} // namespace host
