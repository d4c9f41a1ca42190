// What the terminal the viewer was started in can show, by the conventions
// terminal programs follow: TERM names the terminal, and its terminfo entry
// says whether it can place the cursor; COLORTERM says whether it takes
// 24-bit colours ("truecolor" or "24bit"), else the 256-colour palette is
// used; the locale's character set says whether the terminal is sent UTF-8.
//
// The viewer's characters are CP437's pictures, sent as Unicode: a locale
// set to a character set that is not UTF-8 has no faithful way to send most
// of them, so such a terminal is refused with a message that says how to
// start the viewer instead, as one without cursor addressing (TERM=dumb, or
// no TERM) is. Where no locale is set at all (a fresh system, a container,
// a chroot), nobody chose that character set: the terminal is sent UTF-8,
// which terminal emulators and tmux read, and a notice says how to set the
// locale once the terminal is given back.
#pragma once

#include "host/terminal/palette256.h"

#include <optional>
#include <string>

namespace host {

struct TerminalEnvironment {
    std::optional<std::string> term;
    std::optional<std::string> colorterm;
    std::string codeset;    // the locale's character set, as nl_langinfo(CODESET) names it
    bool locale_set = true; // whether LC_ALL, LC_CTYPE or LANG names a locale
    // From the terminfo entry of `term`; nullopt when it has none, and then
    // the terminal is taken to be one of the many that can.
    std::optional<bool> cursor_addressing;
};

struct TerminalCapabilities {
    ColourDepth colours = ColourDepth::TrueColour;
    std::string refusal; // why the viewer cannot run in it; empty when it can
    std::string notice;  // what to say once the terminal is given back; empty: nothing
};

TerminalCapabilities judge_terminal(const TerminalEnvironment& environment);

// This process's environment and locale (set from LANG, LC_ALL and the
// like), and the terminfo database.
TerminalEnvironment read_terminal_environment();

} // namespace host
