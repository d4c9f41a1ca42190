#include "host/terminal/front_end.h"

#include "host/keys/real_time_clock.h"
#include "host/terminal/capabilities.h"
#include "host/terminal/glyph_shapes.h"
#include "host/terminal/grid.h"
#include "host/terminal/keyboard.h"
#include "host/terminal/owned_terminal.h"
#include "host/terminal/painter.h"
#include "host/terminal/screen.h"
#include "host/terminal/signals.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds QUIT_CONFIRM_TIME{2};
constexpr char QUIT_HINT[] = "press Ctrl+C again to quit";
// Ctrl+C twice is a deliberate quit, as Esc on the menu is: success, so
// that make and scripts around the viewer do not report a failure.
constexpr int EXIT_QUIT_BY_CTRL_C = 0;
constexpr int EXIT_TERMINAL_LOST = 1;

timespec as_timespec(Clock::duration duration)
{
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(duration, {})).count();
    return timespec{static_cast<time_t>(nanoseconds / 1'000'000'000),
                    static_cast<long>(nanoseconds % 1'000'000'000)};
}

class TerminalFrontEnd final : public FrontEnd {
  public:
    TerminalFrontEnd(std::unique_ptr<OwnedTerminal> terminal, ColourDepth colours)
        : terminal_(std::move(terminal)), keyboard_(terminal_->kitty_events()), size_(terminal_->size()),
          painter_(colours)
    {
        keyboard_.feed(terminal_->take_early_input(), Clock::now());
    }

    void attach(pc::Machine& machine) override
    {
        machine_ = &machine;
        machine.set_pacer([this](pc::Tick target) { pace(target); });
        machine.set_frame_callback([this](const pc::Machine& shown) { show_frame(shown); });
    }

    void close() override { terminal_->give_back(); }
    bool stopped_the_run() const override { return stop_ != Stop::None; }

    int stop_status() override
    {
        if (stop_ == Stop::Signal) terminal_signals::end_by(terminal_signals::termination());
        return stop_ == Stop::Interrupted ? EXIT_QUIT_BY_CTRL_C : EXIT_TERMINAL_LOST;
    }

  private:
    enum class Stop { None, Interrupted, Signal, TerminalLost };

    // Sleeps until the wall clock reaches `target`, reading keys as they come.
    void pace(pc::Tick target)
    {
        const Clock::time_point due = clock_.deadline(target, Clock::now());
        for (;;) {
            const Clock::time_point now = Clock::now();
            service(now);
            if (stop_ != Stop::None || now >= due) return;
            const auto keyboard_due = keyboard_.deadline();
            wait_for_input(keyboard_due ? std::min(due, *keyboard_due) : due);
        }
    }

    void show_frame(const pc::Machine& shown)
    {
        service(Clock::now());
        if (stop_ != Stop::None) return;
        if (screen_.size() != size_) screen_.reset(size_);
        const RowSpan picture = compose_terminal_screen(shown.vga(), shown.memory(), shown.frame(),
                                                        quit_hint_until_ ? QUIT_HINT : "", shapes_, screen_);
        output_.clear();
        painter_.paint(screen_, output_, picture);
        if (!output_.empty() && !terminal_->write_all(output_))
            stop(Stop::TerminalLost, "the terminal went away");
    }

    // Signals, keys and the time-outs of the keyboard, as of `now`.
    void service(Clock::time_point now)
    {
        if (terminal_signals::termination() != 0) {
            stop(Stop::Signal, "ended by signal " + std::to_string(terminal_signals::termination()));
            return;
        }
        if (terminal_signals::take_suspend()) suspend();
        if (terminal_signals::take_continue()) resume();
        if (terminal_signals::take_redraw()) {
            size_ = terminal_->size();
            painter_.forget();
        }
        read_keys(now);
        keyboard_.advance(now);
        for (uint8_t byte : keyboard_.take_scan_codes())
            machine_->press_key_now(byte);
        if (quit_hint_until_ && now > *quit_hint_until_) quit_hint_until_.reset();
        for (unsigned n = keyboard_.take_interrupts(); n > 0; --n) {
            if (quit_hint_until_) {
                stop(Stop::Interrupted, "interrupted from the keyboard");
                return;
            }
            quit_hint_until_ = now + QUIT_CONFIRM_TIME;
        }
        if (keyboard_.take_suspends() > 0) suspend();
    }

    // Reads only what poll says is there: the terminal may be in line mode
    // for a moment (set so from outside while the process was stopped),
    // where a read would wait for a whole line.
    void read_keys(Clock::time_point now)
    {
        char bytes[512];
        for (;;) {
            pollfd input{terminal_->input(), POLLIN, 0};
            const int ready = poll(&input, 1, 0);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0 || (input.revents & POLLIN) == 0) return;
            const ssize_t got = read(terminal_->input(), bytes, sizeof bytes);
            if (got > 0) {
                keyboard_.feed(std::string_view(bytes, static_cast<size_t>(got)), now);
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && errno != EAGAIN) stop(Stop::TerminalLost, "the terminal went away");
            return;
        }
    }

    void wait_for_input(Clock::time_point until)
    {
        pollfd input{terminal_->input(), POLLIN, 0};
        const timespec timeout = as_timespec(until - Clock::now());
        if (ppoll(&input, 1, &timeout, nullptr) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
            stop(Stop::TerminalLost, "the terminal went away");
    }

    void suspend()
    {
        release_keys();
        terminal_->give_back();
        terminal_signals::suspend_process();
        terminal_signals::take_continue();
        take_terminal_again();
    }

    // After a stop from outside (SIGSTOP, which no handler sees): the keys
    // held before it were let go meanwhile, and whoever had the terminal
    // may have set it back to line mode with the cursor shown.
    void resume()
    {
        release_keys();
        take_terminal_again();
    }

    void release_keys()
    {
        keyboard_.release_all(Clock::now());
        for (uint8_t byte : keyboard_.take_scan_codes())
            machine_->press_key_now(byte);
    }

    void take_terminal_again()
    {
        terminal_->take_over_again();
        size_ = terminal_->size();
        painter_.forget();
        clock_.restart(machine_->now(), Clock::now());
    }

    void stop(Stop why, const std::string& reason)
    {
        if (stop_ != Stop::None) return;
        stop_ = why;
        machine_->request_stop(reason);
    }

    std::unique_ptr<OwnedTerminal> terminal_;
    TerminalKeyboard keyboard_;
    TerminalSize size_;
    RealTimeClock clock_;
    GlyphShapes shapes_;
    TerminalGrid screen_;
    TerminalPainter painter_;
    std::string output_;
    std::optional<Clock::time_point> quit_hint_until_;
    pc::Machine* machine_ = nullptr;
    Stop stop_ = Stop::None;
};

} // namespace

std::unique_ptr<FrontEnd> open_terminal_front_end(std::string& error, bool& unsuitable)
{
    unsuitable = false;
    const TerminalCapabilities capabilities = judge_terminal(read_terminal_environment());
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
