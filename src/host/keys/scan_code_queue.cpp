/*
 * Keeps the bytes in one queue whose due times never go backwards: press, release and send start
 * from the later of `now` and last_due_, so take_due need only look at the front.
 */
#include "host/keys/scan_code_queue.h"

#include <algorithm>

namespace host {

void ScanCodeQueue::add(const std::vector<uint8_t>& bytes, Clock::time_point due)
{
    last_due_ = due;
    for (uint8_t byte : bytes)
        queue_.push_back(Scheduled{due, byte});
}

void ScanCodeQueue::press(KeyCode key, Clock::time_point now)
{
    const Clock::time_point due = std::max(now, last_due_);
    const auto found = std::find_if(pressed_.begin(), pressed_.end(),
                                    [key](const auto& pressed) { return pressed.first == key; });
    // A repeated press sends its make code again but keeps the first time, from which the shortest
    // press is counted.
    if (found == pressed_.end()) pressed_.emplace_back(key, due);
    add(make_bytes(key), due);
}

void ScanCodeQueue::release(KeyCode key, Clock::time_point now)
{
    Clock::time_point due = std::max(now, last_due_);
    const auto found = std::find_if(pressed_.begin(), pressed_.end(),
                                    [key](const auto& pressed) { return pressed.first == key; });
    if (found != pressed_.end()) {
        // A key pressed at 100 ms and released at 110 has its break due at 140; a key pressed at
        // 120 then waits until 140 too, which keeps the order.
        due = std::max(due, found->second + SHORTEST_PRESS);
        pressed_.erase(found);
    }
    add(break_bytes(key), due);
}

void ScanCodeQueue::send(const std::vector<uint8_t>& bytes, Clock::time_point now)
{
    if (!bytes.empty()) add(bytes, std::max(now, last_due_));
}

void ScanCodeQueue::take_due(Clock::time_point now, std::vector<uint8_t>& out)
{
    while (!queue_.empty() && queue_.front().due <= now) {
        out.push_back(queue_.front().byte);
        queue_.pop_front();
    }
}

std::optional<ScanCodeQueue::Clock::time_point> ScanCodeQueue::deadline() const
{
    if (queue_.empty()) return std::nullopt;
    return queue_.front().due;
}

} // namespace host
