// A front end shows the simulated PC to a person in real time and feeds it
// their keys: it sets the machine's pacer, which sleeps until the wall clock
// reaches the simulated time, and its frame callback, which shows the frame.
// To end the run early it asks the machine to stop; the run then ends with
// pc::RunStopped.
#pragma once

#include "pc/machine.h"

#include <functional>
#include <string>

namespace host {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;

    virtual void attach(pc::Machine& machine) = 0;
    // Gives back what was taken over for the run; safe to call more than once.
    virtual void close() = 0;
    // Whether the front end asked the run to stop.
    virtual bool stopped_the_run() const = 0;
    // The exit status after a stop the front end asked for. A run ended by
    // a signal ends the process by that signal here.
    virtual int stop_status() = 0;

    // What is said of the page that is open, asked once a frame: its
    // title, artist, group and date, or nothing on the menu. A front end
    // shows it where it can (a status line, a window's title).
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
