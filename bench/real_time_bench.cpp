// What a person running cellview pays for it: the share of one core it
// uses while the menu's bar pulses and while a page scrolls, the bytes the
// terminal front end writes a frame, the time from exec to the first whole
// frame of the menu, and the time from a key to the frame that shows it.
// Each measure runs the real program in real time, the
// terminal front end in a pseudo-terminal that answers as a terminal does,
// the window front end on the X display in DISPLAY (keys sent with
// xdotool), or, with no display, on SDL's dummy video driver.
//
// The window at scale 3 needs an X screen of 2160x1200 or more at 24 bits:
// xvfb-run -s "-screen 0 2560x1440x24" gives one.
//
// Where DOSBox is installed and there is an X display, DOSBox running the
// DOS executable is measured first on the menu and scrolling, the same way,
// and every share of a core is printed beside DOSBox's, with the ratio.
// Where the X server is a process of this machine (Xvfb), its share of a
// core in the same time is printed too, for DOSBox and for the window, and
// the ratio of the two together. The terminal is measured in 24-bit colour
// and, as inside tmux, with the 256-colour palette; the window as it
// chooses its drawing (saying which), and through SDL's renderer forced.
// With CELLVIEW_BEFORE naming another cellview binary (a build of an
// earlier commit), every measure of cellview runs for it too, under
// before/, so that both come from the same run on the same machine.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

// CPU time the process's threads have used so far, in nanoseconds as the
// scheduler counts it: the clock ticks of /proc/PID/stat are too coarse
// for a share of a core under one per cent.
std::chrono::duration<double> cpu_time_of(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double nanoseconds = 0;
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr) return std::chrono::duration<double>(0);
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        double on_cpu = 0;
        if (schedstat >> on_cpu) nanoseconds += on_cpu;
    }
    closedir(folder);
    return std::chrono::duration<double>(nanoseconds / 1e9);
}

// cellview in a pseudo-terminal of 100x30 that speaks the kitty keyboard
// protocol.
class TerminalRun {
  public:
    explicit TerminalRun(const std::string& command, bool true_colour = true)
    {
        winsize size{};
        size.ws_col = 100;
        size.ws_row = 30;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            // A 24-bit-colour UTF-8 terminal, whatever the bench runs in.
            setenv("TERM", "xterm-256color", 1);
            if (true_colour) {
                setenv("COLORTERM", "truecolor", 1);
            } else {
                unsetenv("COLORTERM");
            }
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(command.c_str(), command.c_str(), static_cast<char*>(nullptr));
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

// The programs measured: this build, and the one CELLVIEW_BEFORE names.
struct Subject {
    std::string prefix; // of the measures' names
    std::string command;
};

std::vector<Subject> subjects()
{
    std::vector<Subject> all{{"", CELLVIEW_COMMAND}};
    if (const char* before = std::getenv("CELLVIEW_BEFORE"); before != nullptr && *before != '\0')
        all.push_back({"before/", before});
    return all;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// DOSBox's shares of a core, by situation, one per repetition.
std::map<std::string, std::vector<double>>& dosbox_shares()
{
    static std::map<std::string, std::vector<double>> shares;
    return shares;
}

// Those of the X server while DOSBox ran.
std::map<std::string, std::vector<double>>& dosbox_x_shares()
{
    static std::map<std::string, std::vector<double>> shares;
    return shares;
}

double report_share(benchmark::State& state, pid_t pid, std::chrono::duration<double> cpu_before,
                    Clock::time_point wall_before, const std::string& situation)
{
    const std::chrono::duration<double> cpu = cpu_time_of(pid) - cpu_before;
    const std::chrono::duration<double> wall = Clock::now() - wall_before;
    const double share = 100.0 * cpu.count() / wall.count();
    state.counters["cpu_percent_of_a_core"] = share;
    state.counters["seconds"] = wall.count();
    const auto dosbox = dosbox_shares().find(situation);
    if (dosbox != dosbox_shares().end() && !dosbox->second.empty()) {
        const double reference = median(dosbox->second);
        state.counters["dosbox_percent"] = reference;
        state.counters["ratio_to_dosbox"] = share / reference;
    }
    return share;
}

// The X server of DISPLAY where it runs on this machine as Xvfb: the
// process whose command line names the display; -1 when there is none.
pid_t x_server_pid()
{
    static const pid_t pid = [] {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr) return pid_t{-1};
        const std::string name(display);
        const std::string number = name.substr(name.find(':'));
        DIR* proc = opendir("/proc");
        if (proc == nullptr) return pid_t{-1};
        pid_t found = -1;
        while (const dirent* entry = readdir(proc)) {
            if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
            std::ifstream file(std::string("/proc/") + entry->d_name + "/cmdline");
            std::string argument;
            std::vector<std::string> arguments;
            while (std::getline(file, argument, '\0'))
                arguments.push_back(argument);
            if (arguments.empty() || arguments[0].find("Xvfb") == std::string::npos) continue;
            if (std::find(arguments.begin(), arguments.end(), number) != arguments.end()) {
                found = static_cast<pid_t>(std::stoi(entry->d_name));
                break;
            }
        }
        closedir(proc);
        return found;
    }();
    return pid;
}

bool x_keys_available()
{
    return std::getenv("DISPLAY") != nullptr && std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

void xdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "xdotool %s failed\n", arguments.c_str());
}

// What a command prints, trailing white space cut.
std::string output_of(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        text += buffer;
    pclose(pipe);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

void measure_terminal(benchmark::State& state, const std::string& command, bool scroll, bool true_colour)
{
    for (auto _ : state) {
        TerminalRun run(command, true_colour);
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
        report_share(state, run.pid(), cpu_before, wall_before, scroll ? "scroll" : "menu");
        const double frames =
            std::chrono::duration<double>(Clock::now() - wall_before).count() * FRAMES_PER_SECOND;
        state.counters["bytes_per_frame"] = static_cast<double>(run.bytes_read() - bytes_before) / frames;
        if (scroll) run.send(UP_RELEASE);
        run.send(ESC_TAP);
        run.read_for(300ms);
    }
}

// From exec to the first complete frame of the menu: its bottom line, the
// last the painter sends, has come in. Ten starts a measure.
void measure_terminal_start(benchmark::State& state, const std::string& command)
{
    constexpr int STARTS = 10;
    for (auto _ : state) {
        std::vector<double> times;
        for (int i = 0; i < STARTS; ++i) {
            const Clock::time_point started = Clock::now();
            TerminalRun run(command);
            const Clock::time_point shown = run.read_until("quit", 0);
            times.push_back(std::chrono::duration<double, std::milli>(shown - started).count());
            run.send(ESC_TAP);
            run.read_for(100ms);
        }
        state.counters["median_ms"] = median(times);
        state.counters["most_ms"] = *std::max_element(times.begin(), times.end());
    }
}

// Down and Up in turn on the menu: from the key's bytes to the first frame
// that writes into the row the bar moves to. The picture sits at rows 3-27
// of the 30-row terminal; the first two entries are on text rows 2 and 3.
void measure_terminal_key_to_frame(benchmark::State& state, const std::string& command)
{
    constexpr int PRESSES = 20;
    for (auto _ : state) {
        TerminalRun run(command);
        run.read_until("Editorial", 0);
        run.read_for(500ms);
        std::vector<double> times;
        for (int i = 0; i < PRESSES; ++i) {
            const bool down = i % 2 == 0;
            const size_t from = run.bytes_read();
            const Clock::time_point sent = Clock::now();
            run.send(down ? DOWN_PRESS : UP_PRESS);
            const Clock::time_point shown = run.read_until(down ? "\x1b[6;" : "\x1b[5;", from);
            times.push_back(std::chrono::duration<double, std::milli>(shown - sent).count());
            run.send(down ? DOWN_RELEASE : UP_RELEASE);
            run.read_for(250ms);
        }
        double total = 0;
        for (double ms : times)
            total += ms;
        state.counters["mean_ms"] = total / PRESSES;
        state.counters["median_ms"] = median(times);
        state.counters["most_ms"] = *std::max_element(times.begin(), times.end());
        state.counters["mean_frames"] = total / PRESSES / 1000.0 * FRAMES_PER_SECOND;
        run.send(ESC_TAP);
        run.read_for(300ms);
    }
}

// A child process ended when its run ends: politely, then for good.
class ChildRun {
  public:
    ChildRun() = default;
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;
    ~ChildRun()
    {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(20ms);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

  protected:
    pid_t pid_ = -1;
};

// cellview --window, on the display there is or on SDL's dummy driver.
class WindowRun : public ChildRun {
  public:
    WindowRun(const std::string& command, int scale, const char* drawing)
    {
        const std::string scale_text = std::to_string(scale);
        pid_ = fork();
        if (pid_ == 0) {
            if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (*drawing != '\0') setenv("CELLVIEW_WINDOW_DRAWING", drawing, 1);
            execl(command.c_str(), command.c_str(), "--window", "--scale", scale_text.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
};

// DOSBox running the DOS executable, with a HOME of its own; its output
// goes nowhere.
class DosboxRun : public ChildRun {
  public:
    DosboxRun()
    {
        char home[] = "/tmp/cellview-bench-dosbox-XXXXXX";
        if (mkdtemp(home) != nullptr) home_ = home;
        pid_ = fork();
        if (pid_ == 0) {
            setenv("HOME", home_.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            const int nowhere = open("/dev/null", O_RDWR);
            dup2(nowhere, STDIN_FILENO);
            dup2(nowhere, STDOUT_FILENO);
            dup2(nowhere, STDERR_FILENO);
            execl(RUN_DOS_COMMAND, RUN_DOS_COMMAND, DOS_FOLDER, static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 150 && window_.empty(); ++i) {
            std::this_thread::sleep_for(100ms);
            window_ = output_of("xdotool search --onlyvisible --class dosbox 2>/dev/null | tail -n 1");
        }
    }
    ~DosboxRun()
    {
        std::error_code ignored;
        if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
    }
    const std::string& window() const { return window_; }

  private:
    std::string home_;
    std::string window_;
};

bool dosbox_available()
{
    return x_keys_available() && std::system("command -v dosbox >/dev/null 2>&1") == 0 &&
           access(DOS_FOLDER "/CELLVIEW.EXE", R_OK) == 0;
}

// Keys for a window of the X display: focus, then the key down and up.
void tap_keys(const std::string& window, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        xdotool("windowfocus --sync " + window + " keydown " + key);
        std::this_thread::sleep_for(50ms);
        xdotool(std::string("keyup ") + key);
        std::this_thread::sleep_for(200ms);
    }
}

// With `window` on the menu: into the tallest page, Down held; then the
// measure, Down for half of it and Up for the other half.
// DOSBox's figures are kept as the reference for the rest.
enum class Kept { No, AsReference };

// The X server's share of a core from `cpu_before`, beside DOSBox's X
// server's, and the ratio of the program and its X server together to
// DOSBox and its.
void report_x_share(benchmark::State& state, std::chrono::duration<double> cpu_before,
                    Clock::time_point wall_before, double share, const std::string& situation, Kept kept)
{
    if (x_server_pid() <= 0) return;
    const std::chrono::duration<double> cpu = cpu_time_of(x_server_pid()) - cpu_before;
    const double x_share =
        100.0 * cpu.count() / std::chrono::duration<double>(Clock::now() - wall_before).count();
    state.counters["x_server_percent"] = x_share;
    if (kept == Kept::AsReference) {
        dosbox_x_shares()[situation].push_back(x_share);
        return;
    }
    const auto dosbox = dosbox_shares().find(situation);
    const auto dosbox_x = dosbox_x_shares().find(situation);
    if (dosbox == dosbox_shares().end() || dosbox_x == dosbox_x_shares().end() || dosbox_x->second.empty())
        return;
    const double reference_x = median(dosbox_x->second);
    state.counters["dosbox_x_server_percent"] = reference_x;
    state.counters["with_x_ratio_to_dosbox_with_x"] =
        (share + x_share) / (median(dosbox->second) + reference_x);
}

template <typename Run>
void measure_scrolling(benchmark::State& state, const Run& run, const std::string& window, Kept kept)
{
    tap_keys(window, {"Down", "Down", "Return"});
    std::this_thread::sleep_for(500ms);
    xdotool("windowfocus --sync " + window + " keydown Down");
    std::this_thread::sleep_for(200ms);
    const auto cpu_before = cpu_time_of(run.pid());
    const auto x_before = cpu_time_of(x_server_pid());
    const Clock::time_point wall_before = Clock::now();
    std::this_thread::sleep_for(MEASURED_TIME / 2);
    xdotool("keyup Down keydown Up");
    std::this_thread::sleep_for(MEASURED_TIME / 2);
    const double share =
        report_share(state, run.pid(), cpu_before, wall_before, kept == Kept::AsReference ? "" : "scroll");
    report_x_share(state, x_before, wall_before, share, "scroll", kept);
    xdotool("keyup Up");
    if (kept == Kept::AsReference) dosbox_shares()["scroll"].push_back(share);
}

template <typename Run> void measure_menu(benchmark::State& state, const Run& run, Kept kept)
{
    const auto cpu_before = cpu_time_of(run.pid());
    const auto x_before = cpu_time_of(x_server_pid());
    const Clock::time_point wall_before = Clock::now();
    std::this_thread::sleep_for(MEASURED_TIME);
    const double share =
        report_share(state, run.pid(), cpu_before, wall_before, kept == Kept::AsReference ? "" : "menu");
    report_x_share(state, x_before, wall_before, share, "menu", kept);
    if (kept == Kept::AsReference) dosbox_shares()["menu"].push_back(share);
}

void measure_dosbox(benchmark::State& state, bool scroll)
{
    if (!dosbox_available()) {
        state.SkipWithError("DOSBox, xdotool, an X display or the DOS executable is missing");
        return;
    }
    for (auto _ : state) {
        DosboxRun run;
        if (run.window().empty()) {
            state.SkipWithError("no DOSBox window appeared");
            return;
        }
        // DOSBox starts, runs the DOS prompt's commands, then the viewer.
        std::this_thread::sleep_for(2500ms);
        if (scroll) {
            measure_scrolling(state, run, run.window(), Kept::AsReference);
        } else {
            measure_menu(state, run, Kept::AsReference);
        }
    }
}

void measure_window(benchmark::State& state, const std::string& command, int scale, bool scroll,
                    const char* drawing)
{
    if (scroll && !x_keys_available()) {
        state.SkipWithError("scrolling in the window needs an X display and xdotool");
        return;
    }
    for (auto _ : state) {
        state.SetLabel(*drawing == '\0' ? "drawing as chosen" : "drawing through SDL's renderer");
        WindowRun run(command, scale, drawing);
        std::this_thread::sleep_for(1500ms);
        if (scroll) {
            const std::string window = output_of("xdotool search --sync --name '^cellview$' | tail -n 1");
            measure_scrolling(state, run, window, Kept::No);
        } else {
            measure_menu(state, run, Kept::No);
        }
    }
}

template <typename... Arguments>
void add_measure(const std::string& name, void (*measure)(benchmark::State&, Arguments...),
                 Arguments... arguments)
{
    benchmark::RegisterBenchmark(name.c_str(), measure, arguments...)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
}

// DOSBox first: every later share of a core is set beside its figures.
void register_measures()
{
    add_measure("dosbox_menu_pulse", measure_dosbox, false);
    add_measure("dosbox_page_scroll", measure_dosbox, true);
    for (const Subject& subject : subjects()) {
        const std::string& p = subject.prefix;
        const std::string c = subject.command;
        for (const bool true_colour : {true, false}) {
            const std::string colours = true_colour ? "" : "256_colour_";
            add_measure<const std::string&, bool, bool>(p + "terminal_" + colours + "menu_pulse",
                                                        measure_terminal, c, false, true_colour);
            add_measure<const std::string&, bool, bool>(p + "terminal_" + colours + "page_scroll",
                                                        measure_terminal, c, true, true_colour);
        }
        add_measure<const std::string&>(p + "terminal_start_to_menu", measure_terminal_start, c);
        add_measure<const std::string&>(p + "terminal_key_to_frame", measure_terminal_key_to_frame, c);
        // As the window chooses (which it says), then through SDL's
        // renderer whatever is behind it.
        for (const char* drawing : {"", "texture"}) {
            const std::string way = *drawing == '\0' ? "window_" : "window_texture_";
            add_measure<const std::string&, int, bool, const char*>(p + way + "scale_2_menu_pulse",
                                                                    measure_window, c, 2, false, drawing);
            add_measure<const std::string&, int, bool, const char*>(p + way + "scale_2_page_scroll",
                                                                    measure_window, c, 2, true, drawing);
            add_measure<const std::string&, int, bool, const char*>(p + way + "scale_3_page_scroll",
                                                                    measure_window, c, 3, true, drawing);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    register_measures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
