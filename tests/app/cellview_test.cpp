// cellview as a person runs it: its command line, and the terminal given
// back as it was on every way out (the viewer's own end, Ctrl+C twice,
// SIGTERM, SIGHUP, a crash, a suspend), run in a pseudo-terminal.
#include "arj_fixture.h"
#include "command_run.h"
#include "pack_fixture.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The terminal's title is pushed on its title stack before anything else
// is sent, and popped back last.
constexpr char PUSH_TITLE[] = "\x1b[22;0t";
constexpr char POP_TITLE[] = "\x1b[23;0t";
constexpr char LEGACY_GIVE_BACK[] = "\x1b[0m\x1b[?25h\x1b[?1049l\x1b[23;0t";
constexpr char KITTY_GIVE_BACK[] = "\x1b[<u\x1b[0m\x1b[?25h\x1b[?1049l\x1b[23;0t";
// What the title says on the menu, and before the terminal's title.
constexpr char MENU_TITLE[] = "\x1b]2;cellview\x1b\\";
constexpr char TITLE_START[] = "\x1b]2;";
constexpr char DEVICE_ATTRIBUTES[] = "\x1b[?62;22c";
size_t count_of(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// How long a wait for something cellview writes, or for its end, may last
// before it counts as never: far beyond the moment it takes, as a busy
// machine may stretch that moment many times over.
constexpr std::chrono::milliseconds EVENT_LIMIT = 30000ms;

// With no terminal on either side: standard input is empty, and the output
// goes to a pipe.
test::CommandRun run_cellview(const std::vector<std::string>& arguments)
{
    return test::run_command(CELLVIEW_COMMAND, arguments);
}

// A bad command line gets one line, which stays on an 80x25 screen, and
// status 2; --help and --version take nothing beside them.
TEST(CellviewCommandLine, BadOptionsExitWithStatus2AndSayWhyInOneLine)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    const Case cases[] = {
        {{"--bogus"}, "cellview: unknown option --bogus; cellview --help lists the options\n"},
        {{"--aspect"},
         "cellview: --aspect and --scale are for --window; cellview --help lists the options\n"},
        {{"--window", "--terminal"},
         "cellview: --terminal and --window exclude each other; cellview --help lists the options\n"},
        {{"--window", "--scale", "0"},
         "cellview: --scale takes a whole number from 1 to 16, not '0'; "
         "cellview --help lists the options\n"},
        {{"--window", "--scale"}, "cellview: --scale needs a number; cellview --help lists the options\n"},
        {{"--version", "extra"},
         "cellview: --version takes nothing else on the command line; cellview --help lists the options\n"},
        {{"--help", "--bogus"},
         "cellview: --help takes nothing else on the command line; cellview --help lists the options\n"},
        {{"art.ans", "--version"},
         "cellview: --version takes nothing else on the command line; cellview --help lists the options\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        const test::CommandRun run = run_cellview(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, c.says);
    }
}

TEST(CellviewCommandLine, HelpDescribesTheFrontEndsAndExitsCleanly)
{
    const test::CommandRun run = run_cellview({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("--window"), std::string::npos);
    EXPECT_NE(run.output.find("Ctrl+C twice"), std::string::npos);
}

TEST(CellviewCommandLine, WithoutATerminalItSaysSoInsteadOfStarting)
{
    const test::CommandRun run = run_cellview({"--terminal"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("needs a terminal"), std::string::npos) << run.output;
}

// How cellview is started in the pseudo-terminal. By default the terminal
// says it is a 256-colour xterm that takes 24-bit colour, in a UTF-8 locale.
struct PtyStart {
    bool kitty = false;
    // Under a parent that waits for it and reports its status, as make does.
    bool under_parent = false;
    // "NAME=value" sets a variable, a bare "NAME" removes it.
    std::vector<std::string> environment;
    // The art to show; none: the shipped issue.
    std::vector<std::string> art_paths;
    unsigned short columns = 100;
    unsigned short rows = 30;
};

// Stands in for make: runs cellview as its child in the same process group
// and reports a failed status the way make does.
constexpr char PARENT_SCRIPT[] = "\"$0\" || { echo \"parent: *** Error $?\"; exit 2; }; echo 'parent: done'";

void set_environment(const std::vector<std::string>& settings)
{
    setenv("TERM", "xterm-256color", 1);
    setenv("COLORTERM", "truecolor", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    for (const std::string& setting : settings) {
        const size_t equals = setting.find('=');
        if (equals == std::string::npos) {
            unsetenv(setting.c_str());
        } else {
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
    }
}

// cellview on the far side of a pseudo-terminal (of 100x30 unless started
// otherwise), answering its
// question about the keyboard protocol as a terminal with or without the
// kitty protocol would.
class PtyRun {
  public:
    explicit PtyRun(bool kitty) : PtyRun(PtyStart{kitty, false, {}, {}}) {}

    explicit PtyRun(const PtyStart& start) : kitty_(start.kitty)
    {
        winsize size{};
        size.ws_col = start.columns;
        size.ws_row = start.rows;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        tcgetattr(slave_, &before_);
        pid_ = fork();
        if (pid_ == 0) {
            // A process group of its own, as a shell gives each job, so
            // that a suspend stops it as it stops a job.
            setpgid(0, 0);
            dup2(slave_, 0);
            dup2(slave_, 1);
            dup2(slave_, 2);
            close(master_);
            close(slave_);
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            set_environment(start.environment);
            if (start.under_parent)
                execl("/bin/sh", "sh", "-c", PARENT_SCRIPT, CELLVIEW_COMMAND, static_cast<char*>(nullptr));
            else {
                std::vector<char*> arguments{const_cast<char*>(CELLVIEW_COMMAND)};
                for (const std::string& art : start.art_paths)
                    arguments.push_back(const_cast<char*>(art.c_str()));
                arguments.push_back(nullptr);
                execv(CELLVIEW_COMMAND, arguments.data());
            }
            _exit(127);
        }
    }

    ~PtyRun()
    {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
        if (slave_ >= 0) close(slave_);
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    const std::string& output() const { return output_; }

    void send(const std::string& bytes) const
    {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ADD_FAILURE();
    }

    // Reads until `text` has been written after `from`, for at most `limit`.
    bool read_until(const std::string& text, std::chrono::milliseconds limit = EVENT_LIMIT, size_t from = 0)
    {
        const auto give_up = std::chrono::steady_clock::now() + limit;
        while (output_.find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            read_for(20ms);
        }
        return true;
    }

    // The first frame is on the screen.
    bool menu_shown() { return read_until("Editorial"); }

    // Reads what comes for `time`, as a terminal goes on reading.
    void wait(std::chrono::milliseconds time)
    {
        const auto until = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < until)
            read_for(10ms);
    }

    // Waits for the process to end, reading all it writes; its wait status.
    std::optional<int> wait_for_end(std::chrono::milliseconds limit = EVENT_LIMIT)
    {
        const auto give_up = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < give_up) {
            read_for(20ms);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                drain();
                return status;
            }
        }
        return std::nullopt;
    }

    // Waits for the process to stop, as a suspend stops it.
    bool wait_for_stop(std::chrono::milliseconds limit = EVENT_LIMIT)
    {
        const auto give_up = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < give_up) {
            read_for(20ms);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status)) {
                drain();
                return true;
            }
        }
        return false;
    }

    bool ends_giving_back() const
    {
        const std::string give_back = kitty_ ? KITTY_GIVE_BACK : LEGACY_GIVE_BACK;
        return output_.size() >= give_back.size() &&
               output_.compare(output_.size() - give_back.size(), give_back.size(), give_back) == 0;
    }

    // The terminal's settings are as they were before cellview started.
    bool settings_restored() const
    {
        termios now{};
        tcgetattr(slave_, &now);
        return now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag &&
               now.c_lflag == before_.c_lflag && now.c_cflag == before_.c_cflag &&
               std::memcmp(now.c_cc, before_.c_cc, sizeof now.c_cc) == 0;
    }

    // Puts the terminal's settings back as they were before cellview
    // started, as a shell does when a job stops.
    void restore_settings_as_a_shell_does() const { tcsetattr(slave_, TCSANOW, &before_); }

    // Keys reach the process one by one, unseen.
    bool in_raw_mode() const
    {
        termios now{};
        tcgetattr(slave_, &now);
        return (now.c_lflag & (ICANON | ECHO)) == 0;
    }

  private:
    // Reads what the process wrote before it ended or stopped.
    void drain()
    {
        while (read_for(50ms)) {
        }
    }

    // True when something was read.
    bool read_for(std::chrono::milliseconds wait)
    {
        pollfd input{master_, POLLIN, 0};
        if (poll(&input, 1, static_cast<int>(wait.count())) <= 0) return false;
        char buffer[65536];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        if (got <= 0) return false;
        output_.append(buffer, static_cast<size_t>(got));
        if (!answered_ && output_.find("\x1b[c") != std::string::npos) {
            send(kitty_ ? std::string("\x1b[?0u") + DEVICE_ATTRIBUTES : DEVICE_ATTRIBUTES);
            answered_ = true;
        }
        return true;
    }

    bool kitty_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    termios before_{};
    std::string output_;
    bool answered_ = false;
    bool exited_ = false;
};

struct ExitPath {
    const char* name;
    bool kitty;
    std::function<void(PtyRun&)> end;
    int exit_status; // for a process that exits
    int end_signal;  // for one that ends by a signal, else 0
};

void PrintTo(const ExitPath& path, std::ostream* out)
{
    *out << path.name;
}

class TerminalGivenBack : public ::testing::TestWithParam<ExitPath> {};

TEST_P(TerminalGivenBack, OnEveryWayOut)
{
    const ExitPath& path = GetParam();
    PtyRun run(path.kitty);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.menu_shown()) << testing::PrintToString(run.output());
    EXPECT_EQ(run.output().find("\x1b[>11u") != std::string::npos, path.kitty);

    path.end(run);
    const std::optional<int> status = run.wait_for_end();
    ASSERT_TRUE(status.has_value()) << "cellview did not end";
    if (path.end_signal != 0) {
        ASSERT_TRUE(WIFSIGNALED(*status));
        EXPECT_EQ(WTERMSIG(*status), path.end_signal);
    } else {
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), path.exit_status);
    }
    EXPECT_TRUE(run.ends_giving_back())
        << testing::PrintToString(run.output().substr(run.output().size() - 60));
    EXPECT_EQ(run.output().rfind(PUSH_TITLE, 0), 0u) << "the title is pushed first";
    EXPECT_EQ(count_of(run.output(), PUSH_TITLE), 1u);
    EXPECT_EQ(count_of(run.output(), POP_TITLE), 1u);
    EXPECT_TRUE(run.settings_restored());
}

INSTANTIATE_TEST_SUITE_P(
    Cellview, TerminalGivenBack,
    ::testing::Values(
        ExitPath{"EscKeysOpenAPageLeaveItAndQuit", false,
                 [](PtyRun& run) {
                     // Each key once the screen shows what the one before did.
                     size_t before = run.output().size();
                     run.send("\r");
                     EXPECT_TRUE(run.read_until("Welcome", EVENT_LIMIT, before)) << "the page opens";
                     before = run.output().size();
                     run.send("\x1b");
                     EXPECT_TRUE(run.read_until("Editorial", EVENT_LIMIT, before)) << "the menu is back";
                     run.send("\x1b");
                 },
                 0, 0},
        ExitPath{"EscPressAndReleaseReportedByTheKittyProtocol", true,
                 [](PtyRun& run) { run.send("\x1b[27u\x1b[27;1:3u"); }, 0, 0},
        ExitPath{"CtrlCTwice", false,
                 [](PtyRun& run) {
                     const size_t before = run.output().size();
                     run.send("\x03");
                     EXPECT_TRUE(run.read_until("press Ctrl+C again to quit", 3000ms, before));
                     run.send("\x03");
                 },
                 0, 0},
        ExitPath{"Sigterm", false, [](PtyRun& run) { kill(run.pid(), SIGTERM); }, 0, SIGTERM},
        ExitPath{"Sighup", true, [](PtyRun& run) { kill(run.pid(), SIGHUP); }, 0, SIGHUP},
        ExitPath{"SigabrtAsInACrash", false, [](PtyRun& run) { kill(run.pid(), SIGABRT); }, 0, SIGABRT},
        ExitPath{"SigsegvAsInACrash", true, [](PtyRun& run) { kill(run.pid(), SIGSEGV); }, 0, SIGSEGV}),
    [](const ::testing::TestParamInfo<ExitPath>& info) { return std::string(info.param.name); });

TEST(TerminalGivenBackWhileSuspended, ASuspendGivesTheTerminalBackAndAContinueTakesItAgain)
{
    PtyRun run(false);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.menu_shown());
    kill(run.pid(), SIGTSTP);
    ASSERT_TRUE(run.wait_for_stop());
    EXPECT_TRUE(run.ends_giving_back());
    EXPECT_TRUE(run.settings_restored());

    const size_t before = run.output().size();
    kill(run.pid(), SIGCONT);
    EXPECT_TRUE(run.read_until("Editorial", 3000ms, before)) << "the screen is sent again";
    EXPECT_NE(run.output().find(MENU_TITLE, before), std::string::npos) << "the title is set again";
    kill(run.pid(), SIGTERM);
    const std::optional<int> status = run.wait_for_end();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(run.ends_giving_back());
    // Pushed and popped once for each time the terminal was taken.
    EXPECT_EQ(count_of(run.output(), PUSH_TITLE), 2u);
    EXPECT_EQ(count_of(run.output(), POP_TITLE), 2u);
    EXPECT_TRUE(run.settings_restored());
}

// Under a parent that waits for it, as under `make run`: Ctrl+Z must stop
// the parent too, or the shell never gets the terminal back.
TEST(CellviewUnderAParent, CtrlZStopsTheWholeJobAndAContinueOfTheJobResumesIt)
{
    PtyRun run(PtyStart{false, true, {}, {}});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.menu_shown());
    run.send("\x1a");
    ASSERT_TRUE(run.wait_for_stop()) << "the parent did not stop";
    EXPECT_TRUE(run.ends_giving_back());
    EXPECT_TRUE(run.settings_restored());

    const size_t before = run.output().size();
    kill(-run.pid(), SIGCONT);
    EXPECT_TRUE(run.read_until("Editorial", 3000ms, before)) << "the screen is sent again";
    run.send("\x1b");
    const std::optional<int> status = run.wait_for_end();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST(CellviewUnderAParent, CtrlCTwiceIsADeliberateQuitThatTheParentTakesForSuccess)
{
    PtyRun run(PtyStart{false, true, {}, {}});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.menu_shown());
    const size_t before = run.output().size();
    run.send("\x03");
    ASSERT_TRUE(run.read_until("press Ctrl+C again to quit", 3000ms, before));
    run.send("\x03");
    const std::optional<int> status = run.wait_for_end();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_NE(run.output().find("parent: done"), std::string::npos) << run.output();
    EXPECT_EQ(run.output().find("Error"), std::string::npos);
}

// A terminal that cannot show the viewer gets one line that says why and
// what to do instead, status 2, and nothing drawn.
class CellviewRefusesTheTerminal : public test::ScratchFolderTest {};

TEST_F(CellviewRefusesTheTerminal, WithoutCursorAddressingOrUtf8)
{
    // A terminfo entry of a terminal that can print but not place the cursor.
    const std::string source = path("nocup.ti");
    {
        std::ofstream out(source);
        out << "cellview-nocup|a printing terminal,\n\tam, cols#80, bel=^G, cr=\\r, cud1=\\n,\n";
    }
    ASSERT_EQ(std::system(("tic -o " + path("terminfo") + " " + source).c_str()), 0);

    struct Case {
        const char* name;
        std::vector<std::string> environment;
        const char* says;
    };
    const Case cases[] = {
        {"dumb", {"TERM=dumb"}, "TERM=dumb"},
        {"no TERM", {"TERM"}, "TERM is not set"},
        {"no cup in terminfo",
         {"TERM=cellview-nocup", "TERMINFO=" + path("terminfo")},
         "TERM=cellview-nocup"},
        {"C locale", {"LC_ALL=C"}, "not UTF-8"},
        {"LC_CTYPE over LANG", {"LC_ALL", "LANG=C.UTF-8", "LC_CTYPE=C"}, "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyRun run(PtyStart{false, false, c.environment, {}});
        ASSERT_TRUE(run.started());
        const std::optional<int> status = run.wait_for_end();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2);
        EXPECT_NE(run.output().find(c.says), std::string::npos) << run.output();
        EXPECT_NE(run.output().find("cellview --window"), std::string::npos);
        EXPECT_EQ(std::count(run.output().begin(), run.output().end(), '\n'), 1) << run.output();
        EXPECT_EQ(run.output().find('\x1b'), std::string::npos) << "nothing drawn";
    }
}

// With no locale set at all, as in a fresh system or a container, the
// terminal is sent UTF-8 (the menu's block characters among it), and once
// it is given back one line says how to set a locale. A locale set to
// another character set on purpose is refused, above.
TEST(CellviewLocale, WithNoLocaleSetItShowsTheArtInUtf8AndSaysHowToSetOneAfterwards)
{
    PtyRun run(PtyStart{false, false, {"LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE"}, {}});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.menu_shown()) << run.output();
    EXPECT_NE(run.output().find("\u2588"), std::string::npos) << "a full block, in UTF-8";
    const size_t shown = run.output().size();
    EXPECT_EQ(run.output().find("no locale set"), std::string::npos) << "nothing said while it runs";
    run.send("\x03");
    ASSERT_TRUE(run.read_until("press Ctrl+C again to quit", 3000ms, shown));
    run.send("\x03");
    const std::optional<int> status = run.wait_for_end();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    const std::string give_back = LEGACY_GIVE_BACK;
    const size_t given_back = run.output().rfind(give_back);
    ASSERT_NE(given_back, std::string::npos);
    EXPECT_EQ(run.output().substr(given_back + give_back.size()),
              "cellview: no locale set, so UTF-8 was sent; to set one: export LANG=C.UTF-8\r\n");
}

// 24-bit colour only where COLORTERM says the terminal takes it; elsewhere
// the 256-colour palette, in which the menu's bar goes on pulsing: with no
// key pressed, cells are sent again because their nearest colour changed.
TEST(CellviewColours, TwentyFourBitWhereColortermSaysSoElseThe256ColourPalette)
{
    struct Case {
        std::vector<std::string> environment;
        bool true_colour;
    };
    const Case cases[] = {
        {{"COLORTERM=truecolor"}, true},
        {{"COLORTERM=24bit"}, true},
        {{"COLORTERM"}, false},
        {{"COLORTERM=yes", "TERM=xterm"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.front());
        PtyRun run(PtyStart{false, false, c.environment, {}});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.menu_shown());
        const size_t first_frame = run.output().size();
        // The pulse comes in its own time, later on a busy machine.
        EXPECT_TRUE(run.read_until(c.true_colour ? "48;2;" : "48;5;", EVENT_LIMIT, first_frame))
            << "the bar pulses";
        EXPECT_EQ(run.output().find("8;2;") != std::string::npos, c.true_colour);
        EXPECT_EQ(run.output().find("8;5;") != std::string::npos, !c.true_colour);
        kill(run.pid(), SIGTERM);
        ASSERT_TRUE(run.wait_for_end().has_value());
    }
}

// A stop from outside (kill -STOP) is seen by no handler; the shell then
// sets the terminal back to line mode. The continue must take it again, or
// typed keys echo and wait for Enter.
TEST(TerminalTakenAgainAfterAnOutsideStop, AContinueTakesTheTerminalAgainAndKeysArriveWithoutEnter)
{
    for (const bool kitty : {false, true}) {
        SCOPED_TRACE(kitty ? "kitty protocol" : "legacy input");
        PtyRun run(kitty);
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.menu_shown());
        kill(run.pid(), SIGSTOP);
        ASSERT_TRUE(run.wait_for_stop());
        run.restore_settings_as_a_shell_does();

        const size_t before = run.output().size();
        kill(run.pid(), SIGCONT);
        const std::string taken_again = kitty ? "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J\x1b[<u\x1b[>11u"
                                              : "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
        EXPECT_TRUE(run.read_until(taken_again, 3000ms, before))
            << testing::PrintToString(run.output().substr(before));
        EXPECT_TRUE(run.read_until("Editorial", 3000ms, before)) << "the screen is sent again";
        EXPECT_TRUE(run.in_raw_mode());

        run.send(kitty ? "\x1b[27u\x1b[27;1:3u" : "\x1b"); // Esc on the menu, no Enter after it
        const std::optional<int> status = run.wait_for_end();
        ASSERT_TRUE(status.has_value()) << "the key did not reach the viewer";
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        EXPECT_TRUE(run.ends_giving_back());
        // The terminal was never given back meanwhile: its title was
        // pushed once, not again on the continue.
        EXPECT_EQ(count_of(run.output(), PUSH_TITLE), 1u);
        EXPECT_EQ(count_of(run.output(), POP_TITLE), 1u);
        EXPECT_TRUE(run.settings_restored());
    }
}

// The window's module, and SDL2 with the display's libraries it brings,
// stay out of a run in the terminal.
TEST(CellviewInATerminal, LoadsNothingOfTheWindow)
{
    PtyRun run(false);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.menu_shown());
    const std::string maps = test::read_file("/proc/" + std::to_string(run.pid()) + "/maps");
    EXPECT_NE(maps.find("libstdc++"), std::string::npos) << "the maps were read";
    EXPECT_EQ(maps.find("libSDL2"), std::string::npos);
    EXPECT_EQ(maps.find("cellview-window"), std::string::npos);
    kill(run.pid(), SIGTERM);
    EXPECT_TRUE(run.wait_for_end().has_value());
}

// A cellview copied somewhere without its window module still runs in the
// terminal, and for --window says what it needs and where it looked.
class CellviewAlone : public test::ScratchFolderTest {};

TEST_F(CellviewAlone, AskedForAWindowItNamesTheMissingModuleAndWhereItLooked)
{
    const std::string copy = path("cellview");
    std::filesystem::copy_file(CELLVIEW_COMMAND, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const test::CommandRun run = test::run_command(copy, {"--window"});
#ifdef CELLVIEW_WINDOW
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("needs the window module cellview-window.so"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(path("cellview-window.so")), std::string::npos) << run.output;
#else
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("built without SDL2"), std::string::npos) << run.output;
#endif
}

} // namespace

class CellviewOwnArt : public test::ScratchFolderTest {};

// The art that opens is shown; a file that is not art is said once the
// terminal is given back, and the run succeeds.
TEST_F(CellviewOwnArt, OneOddFileIsListedAfterTheTerminalIsGivenBack)
{
    std::ofstream(path("a_good.ans"), std::ios::binary) << "\x1b[1;33mGood art\r\n";
    std::ofstream(path("b_tune.ans"), std::ios::binary)
        << std::string(1080, ' ') << "M.K." << std::string(64, '\0');
    PtyRun run(PtyStart{false, false, {}, {path("a_good.ans"), path("b_tune.ans")}});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.read_until("a_good.ans")) << testing::PrintToString(run.output());
    EXPECT_TRUE(run.read_until("1 left out"));
    run.send("\x1b");
    const std::optional<int> status = run.wait_for_end();
    ASSERT_TRUE(status.has_value()) << "cellview did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    const size_t given_back = run.output().rfind(LEGACY_GIVE_BACK);
    const size_t said = run.output().find("cellview: " + path("b_tune.ans") + ": is a MOD music module");
    ASSERT_NE(given_back, std::string::npos);
    ASSERT_NE(said, std::string::npos) << testing::PrintToString(run.output().substr(given_back));
    EXPECT_GT(said, given_back);
}

// Esc back to the menu, once it shows `label` again, and Esc to quit: the
// run ends with status 0 and the terminal given back.
void leave_the_page_and_quit(PtyRun& run, const std::string& label)
{
    const size_t before_menu = run.output().size();
    run.send("\x1b");
    EXPECT_TRUE(run.read_until(label, EVENT_LIMIT, before_menu)) << "the menu is back";
    run.send("\x1b");
    const std::optional<int> status = run.wait_for_end();
    ASSERT_TRUE(status.has_value()) << "cellview did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(run.ends_giving_back());
}

// A .zip of art opens as a menu of its members, its FILE_ID.DIZ first,
// and a member opens as a page, read from the pack with nothing unpacked.
TEST_F(CellviewOwnArt, AZipOfArtOpensAsAMenuOfItsMembers)
{
    const std::vector<uint8_t> zip =
        test::pack_of(ARCHIVE_FORMAT_ZIP, {{"sunny.ans", "\x1b[1;33mSunny zipped art\r\n"},
                                           {"FILE_ID.DIZ", "A pack of our own\r\n"},
                                           {"second.asc", "Second member\r\n"}});
    std::ofstream(path("pack.zip"), std::ios::binary)
        .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
    PtyRun run(PtyStart{false, false, {}, {path("pack.zip")}});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.read_until("pack.zip/sunny.ans")) << testing::PrintToString(run.output());
    const std::string menu = run.output();
    const size_t description = menu.find("pack.zip/FILE_ID.DIZ");
    ASSERT_NE(description, std::string::npos);
    EXPECT_LT(description, menu.find("pack.zip/second.asc"));
    EXPECT_LT(menu.find("pack.zip/second.asc"), menu.find("pack.zip/sunny.ans"));
    // Down twice, on the third entry, and Enter.
    run.send("\x1b[B");
    run.wait(200ms);
    run.send("\x1b[B");
    run.wait(200ms);
    const size_t before_page = run.output().size();
    run.send("\r");
    EXPECT_TRUE(run.read_until("Sunny zipped art", 3000ms, before_page))
        << testing::PrintToString(run.output().substr(before_page));
    leave_the_page_and_quit(run, "pack.zip/sunny.ans");
}

// An .arj of art, which libarchive does not read, opens as a .zip does:
// a menu of its members, and a member as a page.
TEST_F(CellviewOwnArt, AnArjOfArtOpensAsAMenuOfItsMembers)
{
    if (!test::arj_is_installed()) GTEST_SKIP() << test::NO_ARJ;
    const std::vector<uint8_t> arj = test::arj_of(
        {{"FILE_ID.DIZ", "An ARJ pack of our own\r\n"}, {"art/sunny.ans", "\x1b[1;33mSunny packed art\r\n"}},
        "-m1");
    ASSERT_FALSE(arj.empty());
    std::ofstream(path("pack.arj"), std::ios::binary)
        .write(reinterpret_cast<const char*>(arj.data()), static_cast<std::streamsize>(arj.size()));
    PtyRun run(PtyStart{false, false, {}, {path("pack.arj")}});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.read_until("pack.arj/art/sunny.ans")) << testing::PrintToString(run.output());
    EXPECT_NE(run.output().find("pack.arj/FILE_ID.DIZ"), std::string::npos);
    // The description is the first entry, under the bar.
    const size_t before_page = run.output().size();
    run.send("\r");
    EXPECT_TRUE(run.read_until("An ARJ pack of our own", EVENT_LIMIT, before_page))
        << testing::PrintToString(run.output().substr(before_page));
    leave_the_page_and_quit(run, "pack.arj/art/sunny.ans");
}

// The open page's SAUCE title, artist, group and date in the terminal's
// title while the page is open, on a terminal of any size, and on the
// status line under the picture too where the terminal has a row to
// spare; a page without a record leaves the title as it says on the menu.
TEST_F(CellviewOwnArt, TheOpenPagesSauceRecordIsInTheTitleAndWhereARowIsSpareOnTheStatusLine)
{
    std::string record = "\x1aSAUCE00";
    for (const auto& [field, bytes] : std::vector<std::pair<std::string, size_t>>{
             {"Captioned page", 35}, {"Painter", 20}, {"Our group", 20}, {"20261224", 8}})
        record += field + std::string(bytes - field.size(), ' ');
    record += std::string(4, '\0') + "\x01\x01" + std::string(32, '\0');
    std::ofstream(path("captioned.ans"), std::ios::binary) << "\x1b[1;32mCaptioned art\r\n" << record;
    std::ofstream(path("plain.asc"), std::ios::binary) << "Plain art\r\n";
    const std::string caption = "Captioned page - Painter, Our group, 2026-12-24";
    const std::string page_title = std::string(TITLE_START) + "cellview - " + caption + "\x1b\\";

    struct Case {
        const char* what;
        unsigned short columns, rows;
        std::string art;
        bool captioned;
        bool status_line;
    };
    const Case cases[] = {
        {"80x25, no row to spare", 80, 25, "captioned.ans", true, false},
        {"100x30, rows below the picture", 100, 30, "captioned.ans", true, true},
        {"80x25, a page without a record", 80, 25, "plain.asc", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One file opens at once as its page.
        PtyRun run(PtyStart{false, false, {}, {path(c.art)}, c.columns, c.rows});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.read_until(c.captioned ? "Captioned art" : "Plain art"))
            << testing::PrintToString(run.output());
        if (c.captioned) {
            ASSERT_TRUE(run.read_until(page_title)) << testing::PrintToString(run.output());
            const size_t titled = run.output().find(page_title);
            EXPECT_LT(run.output().find(PUSH_TITLE), titled);
            if (c.status_line) {
                EXPECT_TRUE(run.read_until(caption, EVENT_LIMIT, titled + page_title.size()))
                    << "the status line says it too";
            }
            // Back on the menu the title says the viewer's name again.
            run.send("\x1b");
            ASSERT_TRUE(run.read_until(MENU_TITLE, EVENT_LIMIT, titled)) << "the title goes with the page";
            const size_t page_end = run.output().find(MENU_TITLE, titled);
            EXPECT_EQ(count_of(run.output().substr(0, page_end), caption), c.status_line ? 2u : 1u)
                << "on the status line only where a row is spare";
        } else {
            const size_t page_end = run.output().size();
            run.send("\x1b");
            ASSERT_TRUE(run.read_until(c.art, EVENT_LIMIT, page_end)) << "the menu is shown";
        }
        run.send("\x1b");
        const std::optional<int> status = run.wait_for_end();
        ASSERT_TRUE(status.has_value()) << "cellview did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
        const std::string& output = run.output();
        EXPECT_TRUE(run.ends_giving_back());
        EXPECT_GT(output.rfind(POP_TITLE), output.rfind(TITLE_START)) << "popped after the last title";
        // The title never says more of a page than its record does.
        std::vector<std::string> titles;
        for (size_t at = output.find(TITLE_START); at != std::string::npos;
             at = output.find(TITLE_START, at + 1))
            titles.push_back(output.substr(at, output.find("\x1b\\", at) + 2 - at));
        const std::vector<std::string> expected =
            c.captioned ? std::vector<std::string>{MENU_TITLE, page_title, MENU_TITLE}
                        : std::vector<std::string>{MENU_TITLE};
        EXPECT_EQ(titles, expected) << testing::PrintToString(titles);
    }
}

TEST(CellviewCommandLine, ArtThatCannotBeShownIsRefusedOneLineEachWithStatus2)
{
    const std::string missing = "/nonexistent/cellview-test/missing.ans";
    const test::CommandRun run = run_cellview({missing, CELLVIEW_COMMAND});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("cellview: " + missing + ": no such file or folder\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(std::string("cellview: ") + CELLVIEW_COMMAND + ": is an executable (ELF)"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("\x1b["), std::string::npos) << "nothing was drawn";
}
