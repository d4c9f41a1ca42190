// The real-time driver with a front end of the test's own: the program runs
// on the simulated PC held to the wall clock, every frame's view reaches
// the front end in order, the keys it takes reach the program (Esc on the
// menu ends it), and a stop it asks for ends the run.
#include "host/keys/pc_keys.h"
#include "host/real_time/driver.h"
#include "pc/machine.h"
#include "sim/binding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = host::FrontEnd::Clock;

class ScriptedFrontEnd final : public host::FrontEnd {
  public:
    std::optional<uint64_t> esc_at;  // the frame at which Esc goes down
    std::optional<uint64_t> stop_at; // the frame at which the run is to stop
    std::vector<uint64_t> frames;    // shown, in order
    unsigned waits = 0;

    void wait_for_input_until(Clock::time_point until) override
    {
        ++waits;
        std::this_thread::sleep_until(until);
    }

    bool take_events(Clock::time_point, host::KeyFeed& keys) override
    {
        if (esc_at && !frames.empty() && frames.back() >= *esc_at && !esc_sent_) {
            keys.press(host::pc_key::ESC);
            keys.release(host::pc_key::ESC);
            esc_sent_ = true;
        }
        return false;
    }

    void show_frame(const pc::ScreenView&, uint64_t frame) override { frames.push_back(frame); }

    void close() override {}
    bool stopped_the_run() const override { return stop_at && !frames.empty() && frames.back() >= *stop_at; }
    std::string stop_reason() const override { return "the test has seen enough"; }
    int stop_status() override { return 0; }

  private:
    bool esc_sent_ = false;
};

TEST(RealTimeDriver, ShowsEveryFrameInOrderAtTheWallClocksPaceAndStopsWhenAsked)
{
    pc::Machine machine;
    machine.trace().enabled = false;
    ScriptedFrontEnd front_end;
    front_end.stop_at = 35;
    const host::RealTimeDriver driver(machine, front_end);
    const Clock::time_point started = Clock::now();
    EXPECT_THROW(cellview::sim::run_program(machine), pc::RunStopped);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    ASSERT_GE(front_end.frames.size(), 30u);
    for (size_t i = 1; i < front_end.frames.size(); ++i)
        ASSERT_EQ(front_end.frames[i], front_end.frames[i - 1] + 1) << "at " << i;
    EXPECT_FALSE(machine.process_exited());
    // The wall clock is waited for, never run ahead of: 35 frames take at
    // least 34 frame times from the first.
    EXPECT_GE(seconds, 34 / pc::FRAMES_PER_SECOND);
    EXPECT_GT(front_end.waits, 0u);
}

TEST(RealTimeDriver, TheKeysAFrontEndTakesReachTheProgram)
{
    pc::Machine machine;
    machine.trace().enabled = false;
    ScriptedFrontEnd front_end;
    front_end.esc_at = 30;
    front_end.stop_at = 30 + 5 * 70; // a safety net: five seconds later
    const host::RealTimeDriver driver(machine, front_end);
    cellview::sim::run_program(machine);
    ASSERT_TRUE(machine.process_exited()) << "Esc on the menu ends the program";
    EXPECT_LT(front_end.frames.back(), *front_end.stop_at);
}

} // namespace
