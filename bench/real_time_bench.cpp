// What a person running cellview pays for it: the share of one core it
// uses while the menu's bar pulses and while a page scrolls, the bytes the
// terminal front end writes a frame, and the time from a key to the frame
// that shows it. Each measure runs the real program in real time, the
// terminal front end in a pseudo-terminal that answers as a terminal does,
// the window front end on the X display in DISPLAY (keys sent with
// xdotool), or, with no display, on SDL's dummy video driver.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double FRAMES_PER_SECOND = 70.086;
constexpr auto MEASURED_TIME = 4s;

// Kitty protocol reports: presses and releases of the keys used here.
constexpr char DOWN_PRESS[] = "\x1b[B";
constexpr char DOWN_RELEASE[] = "\x1b[1;1:3B";
constexpr char UP_PRESS[] = "\x1b[A";
constexpr char UP_RELEASE[] = "\x1b[1;1:3A";
constexpr char ENTER_PRESS[] = "\x1b[13u";
constexpr char ENTER_RELEASE[] = "\x1b[13;1:3u";
constexpr char ESC_TAP[] = "\x1b[27u\x1b[27;1:3u";

// CPU time the process has used so far, user and system.
std::chrono::duration<double> cpu_time_of(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double user = 0;
    double system = 0;
    for (int number = 3; fields >> field; ++number) {
        if (number == 14) user = std::stod(field);
        if (number == 15) {
            system = std::stod(field);
            break;
        }
    }
    return std::chrono::duration<double>((user + system) / static_cast<double>(sysconf(_SC_CLK_TCK)));
}

// cellview in a pseudo-terminal of 100x30 that speaks the kitty keyboard
// protocol.
class TerminalRun {
  public:
    TerminalRun()
    {
        winsize size{};
        size.ws_col = 100;
        size.ws_row = 30;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            // A 24-bit-colour UTF-8 terminal, whatever the bench runs in.
            setenv("TERM", "xterm-256color", 1);
            setenv("COLORTERM", "truecolor", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(CELLVIEW_COMMAND, CELLVIEW_COMMAND, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~TerminalRun()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }

    pid_t pid() const { return pid_; }
    size_t bytes_read() const { return output_.size(); }
    const std::string& output() const { return output_; }
    void send(const char* bytes) const
    {
        if (write(master_, bytes, std::char_traits<char>::length(bytes)) < 0) std::perror("write");
    }

    void read_for(Clock::duration time)
    {
        const Clock::time_point until = Clock::now() + time;
        while (Clock::now() < until)
            read_some(1ms);
    }

    // Reads until `text` appears after `from`; when it was read.
    Clock::time_point read_until(const std::string& text, size_t from, Clock::duration limit = 3s)
    {
        const Clock::time_point give_up = Clock::now() + limit;
        while (output_.find(text, from) == std::string::npos && Clock::now() < give_up)
            read_some(1ms);
        return Clock::now();
    }

  private:
    void read_some(std::chrono::milliseconds wait)
    {
        pollfd input{master_, POLLIN, 0};
        if (poll(&input, 1, static_cast<int>(wait.count())) <= 0) return;
        char buffer[65536];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return;
        output_.append(buffer, static_cast<size_t>(got));
        if (!answered_ && output_.find("\x1b[c") != std::string::npos) {
            send("\x1b[?0u\x1b[?62;22c");
            answered_ = true;
        }
    }

    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
    bool answered_ = false;
};

void report_share(benchmark::State& state, pid_t pid, std::chrono::duration<double> cpu_before,
                  Clock::time_point wall_before)
{
    const std::chrono::duration<double> cpu = cpu_time_of(pid) - cpu_before;
    const std::chrono::duration<double> wall = Clock::now() - wall_before;
    state.counters["cpu_percent_of_a_core"] = 100.0 * cpu.count() / wall.count();
    state.counters["seconds"] = wall.count();
}

void measure_terminal(benchmark::State& state, bool scroll)
{
    for (auto _ : state) {
        TerminalRun run;
        run.read_until("Editorial", 0);
        run.read_for(500ms);
        if (scroll) {
            // To the third entry, the tallest page, and into it; each key
            // down for less than the menu's repeat delay.
            for (const auto& [press, release] :
                 {std::pair{DOWN_PRESS, DOWN_RELEASE}, std::pair{DOWN_PRESS, DOWN_RELEASE},
                  std::pair{ENTER_PRESS, ENTER_RELEASE}}) {
                run.send(press);
                run.read_for(50ms);
                run.send(release);
                run.read_for(150ms);
            }
            run.read_for(500ms);
            run.send(DOWN_PRESS);
            run.read_for(200ms);
        }
        const auto cpu_before = cpu_time_of(run.pid());
        const size_t bytes_before = run.bytes_read();
        const Clock::time_point wall_before = Clock::now();
        if (scroll) {
            // Down, then Up, so that the page never stops at an end.
            run.read_for(MEASURED_TIME / 2);
            run.send(DOWN_RELEASE);
            run.send(UP_PRESS);
            run.read_for(MEASURED_TIME / 2);
        } else {
            run.read_for(MEASURED_TIME);
        }
        report_share(state, run.pid(), cpu_before, wall_before);
        const double frames =
            std::chrono::duration<double>(Clock::now() - wall_before).count() * FRAMES_PER_SECOND;
        state.counters["bytes_per_frame"] = static_cast<double>(run.bytes_read() - bytes_before) / frames;
        if (scroll) run.send(UP_RELEASE);
        run.send(ESC_TAP);
        run.read_for(300ms);
    }
}

void terminal_menu_pulse(benchmark::State& state)
{
    measure_terminal(state, false);
}
BENCHMARK(terminal_menu_pulse)->Iterations(1)->Unit(benchmark::kSecond);

void terminal_page_scroll(benchmark::State& state)
{
    measure_terminal(state, true);
}
BENCHMARK(terminal_page_scroll)->Iterations(1)->Unit(benchmark::kSecond);

// Down and Up in turn on the menu: from the key's bytes to the first frame
// that writes into the row the bar moves to. The picture sits at rows 3-27
// of the 30-row terminal; the first two entries are on text rows 2 and 3.
void terminal_key_to_frame(benchmark::State& state)
{
    constexpr int PRESSES = 20;
    for (auto _ : state) {
        TerminalRun run;
        run.read_until("Editorial", 0);
        run.read_for(500ms);
        double total = 0;
        double most = 0;
        for (int i = 0; i < PRESSES; ++i) {
            const bool down = i % 2 == 0;
            const size_t from = run.bytes_read();
            const Clock::time_point sent = Clock::now();
            run.send(down ? DOWN_PRESS : UP_PRESS);
            const Clock::time_point shown = run.read_until(down ? "\x1b[6;" : "\x1b[5;", from);
            const double ms = std::chrono::duration<double, std::milli>(shown - sent).count();
            total += ms;
            most = std::max(most, ms);
            run.send(down ? DOWN_RELEASE : UP_RELEASE);
            run.read_for(250ms);
        }
        state.counters["mean_ms"] = total / PRESSES;
        state.counters["most_ms"] = most;
        state.counters["mean_frames"] = total / PRESSES / 1000.0 * FRAMES_PER_SECOND;
        run.send(ESC_TAP);
        run.read_for(300ms);
    }
}
BENCHMARK(terminal_key_to_frame)->Iterations(1)->Unit(benchmark::kSecond);

// cellview --window, on the display there is or on SDL's dummy driver.
class WindowRun {
  public:
    WindowRun()
    {
        pid_ = fork();
        if (pid_ == 0) {
            if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
            execl(CELLVIEW_COMMAND, CELLVIEW_COMMAND, "--window", "--scale", "2",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~WindowRun()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
};

bool x_keys_available()
{
    return std::getenv("DISPLAY") != nullptr && std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

void xdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "xdotool %s failed\n", arguments.c_str());
}

void measure_window(benchmark::State& state, bool scroll)
{
    if (scroll && !x_keys_available()) {
        state.SkipWithError("scrolling in the window needs an X display and xdotool");
        return;
    }
    for (auto _ : state) {
        WindowRun run;
        std::this_thread::sleep_for(1500ms);
        if (scroll) {
            xdotool("search --sync --name '^cellview$' windowfocus --sync");
            for (const char* key : {"Down", "Down", "Return"}) {
                xdotool(std::string("key ") + key);
                std::this_thread::sleep_for(200ms);
            }
            std::this_thread::sleep_for(500ms);
            xdotool("keydown Down");
            std::this_thread::sleep_for(200ms);
        }
        const auto cpu_before = cpu_time_of(run.pid());
        const Clock::time_point wall_before = Clock::now();
        if (scroll) {
            std::this_thread::sleep_for(MEASURED_TIME / 2);
            xdotool("keyup Down keydown Up");
            std::this_thread::sleep_for(MEASURED_TIME / 2);
        } else {
            std::this_thread::sleep_for(MEASURED_TIME);
        }
        report_share(state, run.pid(), cpu_before, wall_before);
        if (scroll) xdotool("keyup Up");
    }
}

void window_menu_pulse(benchmark::State& state)
{
    measure_window(state, false);
}
BENCHMARK(window_menu_pulse)->Iterations(1)->Unit(benchmark::kSecond);

void window_page_scroll(benchmark::State& state)
{
    measure_window(state, true);
}
BENCHMARK(window_page_scroll)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
