// A front end shows the simulated PC to a person in real time and hands
// on their keys. The real-time driver (driver.h) does the rest for every
// front end alike: it holds the PC to the wall clock, feeds it the keys
// that are due and hands each frame's view of the screen to the front end.
// What a front end gives is how to wait for its input, how to take its
// events and how to show a frame.
#pragma once

#include "host/keys/scan_code_queue.h"
#include "pc/screen_view.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

// Where a front end puts the keys it takes. Each key is timed by the
// simulated PC's own clock, at the moment the PC has reached when the key
// is taken, and a release waits until the PC has run the shortest press
// past its key's press: a tap taken late (a busy machine, a late paint) is
// still seen for the frames of a tap, not lost between two looks at the
// key table.
class KeyFeed {
  public:
    explicit KeyFeed(ScanCodeQueue& queue) : queue_(queue) {}

    void press(KeyCode key) { queue_.press(key, at_); }
    void release(KeyCode key) { queue_.release(key, at_); }
    // Bytes the front end has timed itself.
    void send(const std::vector<uint8_t>& bytes) { queue_.send(bytes, at_); }

    // The simulated moment the keys taken now are given.
    void set_time(ScanCodeQueue::Clock::time_point at) { at_ = at; }

  private:
    ScanCodeQueue& queue_;
    ScanCodeQueue::Clock::time_point at_{};
};

class FrontEnd {
  public:
    using Clock = std::chrono::steady_clock;

    virtual ~FrontEnd() = default;

    // Waits until `until`, or less when input comes in first.
    virtual void wait_for_input_until(Clock::time_point until) = 0;
    // Takes the events that came in by `now` (the wall clock), their keys
    // into `keys`.
    // True when the run was held meanwhile (the process was stopped), so
    // that the wall clock is matched to the PC again.
    virtual bool take_events(Clock::time_point now, KeyFeed& keys) = 0;
    // When the front end next has an event of its own to take without
    // input (a key it lets go by itself); none when it has none.
    virtual std::optional<Clock::time_point> next_event_due() const { return std::nullopt; }
    // Shows frame `frame`, which has just started; `view` stays the driver's.
    virtual void show_frame(const pc::ScreenView& view, uint64_t frame) = 0;

    // Gives back what was taken over for the run; safe to call more than once.
    virtual void close() = 0;
    // Whether the front end wants the run to stop, and why.
    virtual bool stopped_the_run() const = 0;
    virtual std::string stop_reason() const = 0;
    // The exit status after a stop the front end asked for. A run ended by
    // a signal ends the process by that signal here.
    virtual int stop_status() = 0;

    // What is said of the page that is open, asked once a frame: its
    // title, artist, group and date, or nothing on the menu. A front end
    // shows it where it can (the terminal's title and a status line, a
    // window's title, a line under the web page's picture).
    void caption_pages(std::function<std::string()> open_page_caption)
    {
        open_page_caption_ = std::move(open_page_caption);
    }

  protected:
    std::string open_page_caption() const
    {
        return open_page_caption_ ? open_page_caption_() : std::string();
    }

  private:
    std::function<std::string()> open_page_caption_;
};

} // namespace host
