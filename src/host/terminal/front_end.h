// The simulated PC in the terminal it was started from.
//
// Each frame, the screen is composed as terminal cells and only the cells
// that changed are sent, in one write. Keys are read whenever the PC waits
// and at every frame, and pushed into its keyboard as set-1 scan codes.
// Ctrl+C does not reach the PC: the first shows "press Ctrl+C again to
// quit" on a status line, a second within two seconds ends the run.
// The open page's caption is the terminal's title, and also on the status
// line where the terminal has a row below the picture.
// Ctrl+Z suspends it, and the job it runs in, with the terminal given back.
// Colours are 24-bit or the 256-colour palette's, as the terminal says.
#pragma once

#include "host/real_time/front_end.h"

#include <memory>
#include <string>

namespace host {

// nullptr, with `error` set, when there is no terminal to run in, or
// when the terminal cannot show the viewer (then `unsuitable` is set).
// `notice` is what to say once the terminal is given back, if anything.
std::unique_ptr<FrontEnd> open_terminal_front_end(std::string& error, bool& unsuitable, std::string& notice);

} // namespace host
