// The terminal the viewer runs in, taken over for the run and given back as
// it was on every way out.
//
// Taking over: raw keys (no echo, no line editing, no signals from Ctrl+C,
// reads that never wait), the terminal's title pushed on its title stack
// (xterm's, which most terminals share; one without it ignores the
// request), the alternate screen, the cursor hidden, and, on
// a terminal that answers the kitty keyboard protocol's query before its
// device attributes, that protocol's event reports pushed on its stack.
// Giving back undoes all of it in reverse: the protocol flags popped,
// colours reset, cursor shown, alternate screen left, the title popped,
// the terminal's modes restored. The bytes for it are prepared in advance, so that a signal
// handler can give the terminal back with one write.
#pragma once

#include "host/terminal/grid.h"

#include <memory>
#include <string>
#include <string_view>

namespace host {

class OwnedTerminal {
  public:
    // nullptr, with `error` set, when input and output are not a terminal.
    static std::unique_ptr<OwnedTerminal> take_over(int input, int output, std::string& error);
    ~OwnedTerminal();
    OwnedTerminal(const OwnedTerminal&) = delete;
    OwnedTerminal& operator=(const OwnedTerminal&) = delete;

    // Safe to call more than once.
    void give_back();
    // Takes the terminal over again after a suspend or a stop from outside,
    // whatever was done to it meanwhile; keyboard protocol flags still
    // pushed are replaced, not pushed a second time.
    void take_over_again();

    bool kitty_events() const { return kitty_events_; }
    TerminalSize size() const;
    int input() const { return input_; }

    // Key bytes that came in with the terminal's answers.
    std::string take_early_input();

    // Writes all of `bytes`; false when the terminal has gone away.
    bool write_all(std::string_view bytes) const;

  private:
    OwnedTerminal(int input, int output) : input_(input), output_(output) {}
    void enter_modes() const;
    void ask_keyboard_protocol();
    void push_kitty_flags() const;

    int input_;
    int output_;
    bool kitty_events_ = false;
    std::string early_input_;
};

// Gives the terminal back from a signal handler: async-signal-safe, does
// nothing once the terminal has been given back.
void give_back_terminal_from_signal();

} // namespace host
