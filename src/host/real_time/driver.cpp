#include "host/real_time/driver.h"

#include <algorithm>
#include <chrono>

namespace host {

RealTimeDriver::RealTimeDriver(pc::Machine& machine, FrontEnd& front_end,
                               RealTimeClock::Clock::duration most_behind)
    : machine_(machine), front_end_(front_end), clock_(most_behind), viewer_(machine.vga(), machine.memory())
{
    machine.set_pacer([this](pc::Tick target) { pace(target); });
    machine.set_frame_callback([this](const pc::Machine& shown) { show(shown); });
}

// Waits for the wall clock, taking input as it comes and again whenever a
// scan code held back or an event of the front end's own falls due.
void RealTimeDriver::pace(pc::Tick target)
{
    using Clock = FrontEnd::Clock;
    const Clock::time_point due = clock_.deadline(paced_tick(target), Clock::now());
    while (!stopped() && Clock::now() < due) {
        Clock::time_point until = due;
        if (const auto event_due = front_end_.next_event_due()) until = std::min(until, *event_due);
        front_end_.wait_for_input_until(until);
        take_events();
    }
}

// The frame is shown from the state at its start.
void RealTimeDriver::show(const pc::Machine& shown)
{
    take_events();
    if (stopped()) return;
    front_end_.show_frame(viewer_.view(shown.frame()), shown.frame());
}

// The PC's ticks since power-on as a moment of the keys' clock.
ScanCodeQueue::Clock::time_point RealTimeDriver::simulated_now() const
{
    const std::chrono::duration<double> since_power_on(static_cast<double>(machine_.now()) /
                                                       pc::TICKS_PER_SECOND);
    return ScanCodeQueue::Clock::time_point(
        std::chrono::duration_cast<ScanCodeQueue::Clock::duration>(since_power_on));
}

// Scan codes that fall due between two takes (a release held for the
// shortest press) go to the PC at the next take: a frame later at most.
void RealTimeDriver::take_events()
{
    const FrontEnd::Clock::time_point now = FrontEnd::Clock::now();
    feed_.set_time(simulated_now());
    if (front_end_.take_events(now, feed_)) clock_.restart(machine_.now(), FrontEnd::Clock::now());
    due_.clear();
    keys_.take_due(simulated_now(), due_);
    for (uint8_t byte : due_)
        machine_.press_key_now(byte);
    if (front_end_.stopped_the_run() && !stop_asked_) {
        stop_asked_ = true;
        machine_.request_stop(front_end_.stop_reason());
    }
}

} // namespace host
