#include "host/terminal/front_end.h"

#include "host/real_time/real_time_clock.h"
#include "host/terminal/capabilities.h"
#include "host/terminal/glyph_shapes.h"
#include "host/terminal/grid.h"
#include "host/terminal/keyboard.h"
#include "host/terminal/owned_terminal.h"
#include "host/terminal/painter.h"
#include "host/terminal/screen.h"
#include "host/terminal/signals.h"
#include "host/terminal/title.h"
#include "pc/screen_changes.h"
#include "pc/screen_view.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds QUIT_CONFIRM_TIME{2};
constexpr char QUIT_HINT[] = "press Ctrl+C again to quit";
// Ctrl+C twice is a deliberate quit, as Esc on the menu is: success, so
// that make and scripts around the viewer do not report a failure.
constexpr int EXIT_QUIT_BY_CTRL_C = 0;
constexpr int EXIT_TERMINAL_LOST = 1;

class TerminalFrontEnd final : public FrontEnd {
  public:
    TerminalFrontEnd(std::unique_ptr<OwnedTerminal> terminal, ColourDepth colours)
        : terminal_(std::move(terminal)), keyboard_(terminal_->kitty_events()), size_(terminal_->size()),
          painter_(colours)
    {
        keyboard_.feed(terminal_->take_early_input(), Clock::now());
    }

    void close() override { terminal_->give_back(); }
    bool stopped_the_run() const override { return stop_ != Stop::None; }
    std::string stop_reason() const override { return stop_reason_; }

    int stop_status() override
    {
        if (stop_ == Stop::Signal) terminal_signals::end_by(terminal_signals::termination());
        return stop_ == Stop::Interrupted ? EXIT_QUIT_BY_CTRL_C : EXIT_TERMINAL_LOST;
    }

  private:
    enum class Stop { None, Interrupted, Signal, TerminalLost };

    // Reads keys as they come. The frame has just read them, so they are
    // read here only after the wait has ended early.
    void wait_for_input_until(Clock::time_point until) override
    {
        pollfd input{terminal_->input(), POLLIN, 0};
        const timespec timeout = as_timespec(until - Clock::now());
        const int ready = ppoll(&input, 1, &timeout, nullptr);
        // Input that comes after this, before the frame is shown, wakes the
        // next wait at once.
        nothing_to_read_ = ready == 0;
        if (ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
            stop(Stop::TerminalLost, "the terminal went away");
    }

    std::optional<Clock::time_point> next_event_due() const override { return keyboard_.deadline(); }

    bool take_events(Clock::time_point now, KeyFeed& keys) override
    {
        held_ = false;
        service(now, keys);
        return std::exchange(held_, false);
    }

    // A frame that shows what the last one painted, on a terminal as it
    // was, is neither composed nor painted.
    void show_frame(const pc::ScreenView& view, uint64_t) override
    {
        const std::string caption = open_page_caption();
        show_title(caption);
        const bool hint = quit_hint_until_.has_value();
        // The caption also on a line of its own where the terminal has a
        // row to spare: never over the picture.
        const std::string status = hint ? QUIT_HINT : size_.rows > view.rows ? caption : "";
        const bool as_painted = painted_ && status == painted_status_ && screen_.size() == size_;
        if (as_painted) changes_.compare(painted_view_, view);
        if (as_painted && changes_.none()) {
            show_frame_end();
            return;
        }
        RowSpan picture;
        RowSpan drawn;
        // On the menu only the bar's colour changes: only its cells are
        // drawn again, and only their rows are painted.
        const bool recomposed =
            as_painted && status.empty() && changes_.only_colours() &&
            recompose_terminal_colours(view, changes_.colours(), shapes_, screen_, picture, drawn);
        if (!recomposed) {
            if (screen_.size() != size_) screen_.reset(size_);
            picture = compose_terminal_screen(view, status, shapes_, screen_);
        }
        if (as_painted) {
            changes_.bring_up_to_date(painted_view_, view);
        } else {
            painted_view_ = view;
        }
        painted_status_ = status;
        painted_ = true;
        show_frame_end();
        output_.clear();
        if (recomposed) {
            painter_.paint_rows(screen_, output_, drawn);
        } else {
            painter_.paint(screen_, output_, picture);
        }
        if (!output_.empty() && !terminal_->write_all(output_))
            stop(Stop::TerminalLost, "the terminal went away");
    }

    // The terminal's title says which page is open, on a terminal of any
    // size; it is sent only when that changes.
    void show_title(const std::string& caption)
    {
        if (titled_ == caption) return;
        titled_ = caption;
        if (!terminal_->write_all(terminal_title(caption)))
            stop(Stop::TerminalLost, "the terminal went away");
    }

    // Signals, keys and the time-outs of the keyboard, as of `now`.
    void service(Clock::time_point now, KeyFeed& keys)
    {
        if (terminal_signals::termination() != 0) {
            stop(Stop::Signal, "ended by signal " + std::to_string(terminal_signals::termination()));
            return;
        }
        if (terminal_signals::take_suspend()) suspend(keys);
        if (terminal_signals::take_continue()) resume(keys);
        if (terminal_signals::take_redraw()) {
            size_ = terminal_->size();
            forget_painted();
        }
        read_keys(now);
        keyboard_.advance(now);
        keys.send(keyboard_.take_scan_codes());
        if (quit_hint_until_ && now > *quit_hint_until_) quit_hint_until_.reset();
        for (unsigned n = keyboard_.take_interrupts(); n > 0; --n) {
            if (quit_hint_until_) {
                stop(Stop::Interrupted, "interrupted from the keyboard");
                return;
            }
            quit_hint_until_ = now + QUIT_CONFIRM_TIME;
        }
        if (keyboard_.take_suspends() > 0) suspend(keys);
    }

    // The next frame looks at the input again unless a wait before it finds
    // nothing there (a PC behind the wall clock does not wait).
    void show_frame_end() { nothing_to_read_ = false; }

    // Reads only what poll says is there: nothing when the last wait ended
    // without input, else a look before every read. The terminal may be in
    // line mode for a moment (set so from outside while the process was
    // stopped), where a read would wait for a whole line.
    void read_keys(Clock::time_point now)
    {
        if (nothing_to_read_) return;
        char bytes[512];
        for (;;) {
            pollfd input{terminal_->input(), POLLIN, 0};
            const int ready = poll(&input, 1, 0);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0 || (input.revents & POLLIN) == 0) return;
            const ssize_t got = read(terminal_->input(), bytes, sizeof bytes);
            if (got > 0) {
                keyboard_.feed(std::string_view(bytes, static_cast<size_t>(got)), now);
                if (static_cast<size_t>(got) < sizeof bytes) return;
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && errno != EAGAIN) stop(Stop::TerminalLost, "the terminal went away");
            return;
        }
    }

    void suspend(KeyFeed& keys)
    {
        release_keys(keys);
        terminal_->give_back();
        terminal_signals::suspend_process();
        terminal_signals::take_continue();
        take_terminal_again();
    }

    // After a stop from outside (SIGSTOP, which no handler sees): the keys
    // held before it were let go meanwhile, and whoever had the terminal
    // may have set it back to line mode with the cursor shown.
    void resume(KeyFeed& keys)
    {
        release_keys(keys);
        take_terminal_again();
    }

    void release_keys(KeyFeed& keys)
    {
        keyboard_.release_all(Clock::now());
        keys.send(keyboard_.take_scan_codes());
    }

    void take_terminal_again()
    {
        terminal_->take_over_again();
        size_ = terminal_->size();
        forget_painted();
        // The terminal's own title was put back, or set from outside.
        titled_.reset();
        held_ = true;
    }

    // The terminal may show anything now: the next frame paints it all.
    void forget_painted()
    {
        painter_.forget();
        painted_ = false;
    }

    void stop(Stop why, const std::string& reason)
    {
        if (stop_ != Stop::None) return;
        stop_ = why;
        stop_reason_ = reason;
    }

    std::unique_ptr<OwnedTerminal> terminal_;
    TerminalKeyboard keyboard_;
    TerminalSize size_;
    GlyphShapes shapes_;
    TerminalGrid screen_;
    TerminalPainter painter_;
    pc::ScreenChanges changes_;
    pc::ScreenView painted_view_;
    std::string painted_status_;        // the status line of the frame painted last
    std::optional<std::string> titled_; // the caption the terminal's title says; none before it is set
    bool painted_ = false;
    bool nothing_to_read_ = false; // the last wait ended with no input
    std::string output_;
    std::optional<Clock::time_point> quit_hint_until_;
    bool held_ = false; // the process was stopped, or suspended, since the last events
    Stop stop_ = Stop::None;
    std::string stop_reason_;
};

} // namespace

std::unique_ptr<FrontEnd> open_terminal_front_end(std::string& error, bool& unsuitable, std::string& notice)
{
    unsuitable = false;
    const TerminalCapabilities capabilities = judge_terminal(read_terminal_environment());
    notice = capabilities.notice;
    // Without a terminal at all, taking over says so below.
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && !capabilities.refusal.empty()) {
        error = capabilities.refusal;
        unsuitable = true;
        return nullptr;
    }
    terminal_signals::install();
    std::unique_ptr<OwnedTerminal> terminal = OwnedTerminal::take_over(STDIN_FILENO, STDOUT_FILENO, error);
    if (!terminal) return nullptr;
    return std::make_unique<TerminalFrontEnd>(std::move(terminal), capabilities.colours);
}

} // namespace host
