// The simulated PC in real time, for every front end: the PC is held to the
// wall clock at 70.086 frames a second (it sleeps once a frame, at the end
// of the displayed lines, see paced_tick), the front end's input is waited
// for and taken while it sleeps and at every frame, the scan codes that
// are due are pressed, and each frame's view of the screen goes to the
// front end. When the front end wants the run to stop, the PC is asked to.
#pragma once

#include "host/keys/scan_code_queue.h"
#include "host/real_time/front_end.h"
#include "host/real_time/real_time_clock.h"
#include "pc/machine.h"
#include "pc/screen_view.h"

#include <vector>

namespace host {

class RealTimeDriver {
  public:
    // Sets the machine's pacer and frame callback; both stay bound to this
    // driver and `front_end` for the machine's run.
    RealTimeDriver(pc::Machine& machine, FrontEnd& front_end,
                   RealTimeClock::Clock::duration most_behind = RealTimeClock::MOST_BEHIND);

  private:
    void pace(pc::Tick target);
    void show(const pc::Machine& shown);
    void take_events();
    ScanCodeQueue::Clock::time_point simulated_now() const;
    bool stopped() const { return stop_asked_; }

    pc::Machine& machine_;
    FrontEnd& front_end_;
    RealTimeClock clock_;
    ScanCodeQueue keys_; // timed by the simulated PC's clock
    KeyFeed feed_{keys_};
    std::vector<uint8_t> due_;
    pc::ScreenViewer viewer_;
    bool stop_asked_ = false;
};

} // namespace host
