#include "host/terminal/owned_terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace host {

namespace {

// The terminal's title (and icon name) pushed on its title stack, so that
// the titles the viewer sets are undone when it gives the terminal back.
constexpr char PUSH_TITLE[] = "\x1b[22;0t";
constexpr char ENTER_SCREEN[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
// The kitty protocol's flags, then the primary device attributes, which
// every terminal answers.
constexpr char ASK_KEYBOARD_PROTOCOL[] = "\x1b[?u\x1b[c";
// Disambiguate (1), report event types (2), report all keys as escapes (8).
constexpr char PUSH_KITTY_FLAGS[] = "\x1b[>11u";
constexpr char POP_KITTY_FLAGS[] = "\x1b[<u";
// Colours reset, cursor shown, alternate screen left, the terminal's own
// title popped back; first the kitty flags popped where they were pushed.
constexpr char LEAVE_SCREEN[] = "\x1b[0m\x1b[?25h\x1b[?1049l\x1b[23;0t";
constexpr char POP_KITTY_FLAGS_AND_LEAVE_SCREEN[] = "\x1b[<u\x1b[0m\x1b[?25h\x1b[?1049l\x1b[23;0t";

constexpr std::chrono::milliseconds ANSWER_WAIT{500};

// What gives the terminal back, where a signal handler can reach it: the
// settings to restore and which bytes to write.
struct GiveBack {
    volatile sig_atomic_t armed = 0;
    volatile sig_atomic_t kitty_pushed = 0;
    int input = -1;
    int output = -1;
    termios saved{};
};

GiveBack give_back_state;

// Async-signal-safe; false when the terminal has gone away.
bool write_fully(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// The answers in `buffer` to ASK_KEYBOARD_PROTOCOL are taken out; anything
// else is kept for the keyboard.
struct Answers {
    bool kitty = false;
    bool device_attributes = false;
};

void take_answers(std::string& buffer, std::string& other, Answers& answers)
{
    constexpr std::string_view ANSWER_START = "\x1b[?";
    size_t position = 0;
    while (position < buffer.size()) {
        const std::string_view rest = std::string_view(buffer).substr(position);
        if (rest.substr(0, ANSWER_START.size()) != ANSWER_START) {
            if (rest.size() < ANSWER_START.size() && ANSWER_START.substr(0, rest.size()) == rest) break;
            other += buffer[position++];
            continue;
        }
        size_t end = ANSWER_START.size();
        while (end < rest.size() && (rest[end] < 0x40 || rest[end] > 0x7E))
            ++end;
        if (end == rest.size()) break;
        if (rest[end] == 'u') answers.kitty = true;
        if (rest[end] == 'c') answers.device_attributes = true;
        position += end + 1;
    }
    buffer.erase(0, position);
}

} // namespace

void give_back_terminal_from_signal()
{
    if (!give_back_state.armed) return;
    give_back_state.armed = 0;
    if (give_back_state.kitty_pushed) {
        write_fully(give_back_state.output, POP_KITTY_FLAGS_AND_LEAVE_SCREEN,
                    sizeof POP_KITTY_FLAGS_AND_LEAVE_SCREEN - 1);
    } else {
        write_fully(give_back_state.output, LEAVE_SCREEN, sizeof LEAVE_SCREEN - 1);
    }
    tcsetattr(give_back_state.input, TCSANOW, &give_back_state.saved);
}

std::unique_ptr<OwnedTerminal> OwnedTerminal::take_over(int input, int output, std::string& error)
{
    if (!isatty(input) || !isatty(output)) {
        error = "the terminal front end needs a terminal on standard input and output";
        return nullptr;
    }
    termios saved{};
    if (tcgetattr(input, &saved) != 0) {
        error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<OwnedTerminal> terminal(new OwnedTerminal(input, output));
    give_back_state.input = input;
    give_back_state.output = output;
    give_back_state.saved = saved;
    terminal->enter_modes();
    terminal->ask_keyboard_protocol();
    if (terminal->kitty_events_) terminal->push_kitty_flags();
    return terminal;
}

OwnedTerminal::~OwnedTerminal()
{
    give_back();
}

void OwnedTerminal::enter_modes() const
{
    termios raw = give_back_state.saved;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(input_, TCSANOW, &raw);
    // Taken again after a stop from outside, the terminal was never given
    // back: its title is still on the stack, pushed once.
    const bool title_pushed = give_back_state.armed;
    give_back_state.kitty_pushed = 0;
    give_back_state.armed = 1;
    if (!title_pushed) write_all(PUSH_TITLE);
    write_all(ENTER_SCREEN);
}

void OwnedTerminal::ask_keyboard_protocol()
{
    write_all(ASK_KEYBOARD_PROTOCOL);
    const auto give_up = std::chrono::steady_clock::now() + ANSWER_WAIT;
    std::string buffer;
    Answers answers;
    while (!answers.device_attributes) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wait{input_, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
        if ((wait.revents & POLLIN) == 0) break;
        char bytes[256];
        const ssize_t got = read(input_, bytes, sizeof bytes);
        if (got <= 0) continue;
        buffer.append(bytes, static_cast<size_t>(got));
        take_answers(buffer, early_input_, answers);
    }
    early_input_ += buffer;
    kitty_events_ = answers.kitty;
}

void OwnedTerminal::give_back()
{
    give_back_terminal_from_signal();
}

void OwnedTerminal::take_over_again()
{
    const bool flags_still_pushed = give_back_state.armed && give_back_state.kitty_pushed;
    enter_modes();
    if (!kitty_events_) return;
    if (flags_still_pushed) write_all(POP_KITTY_FLAGS);
    push_kitty_flags();
}

// Noted before it is sent: popping flags never pushed does no harm.
void OwnedTerminal::push_kitty_flags() const
{
    give_back_state.kitty_pushed = 1;
    write_all(PUSH_KITTY_FLAGS);
}

TerminalSize OwnedTerminal::size() const
{
    winsize window{};
    if (ioctl(output_, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 || window.ws_row == 0)
        return TerminalSize{80, 25};
    return TerminalSize{window.ws_col, window.ws_row};
}

std::string OwnedTerminal::take_early_input()
{
    std::string taken;
    taken.swap(early_input_);
    return taken;
}

bool OwnedTerminal::write_all(std::string_view bytes) const
{
    return write_fully(output_, bytes.data(), bytes.size());
}

} // namespace host
