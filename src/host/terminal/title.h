// The terminal's own title (its window's or its tab's) while the viewer
// runs: what the open page is, or the viewer's name on the menu. The title
// the terminal had is kept on its title stack meanwhile (owned_terminal.h).
#pragma once

#include <string>
#include <string_view>

namespace host {

// The bytes that set the terminal's title (OSC 2, ended by ST) to
// "cellview - CAPTION", or to "cellview" when `caption` is empty. Whatever
// `caption` holds, no byte of it can end the sequence early or start
// another one: its control bytes (BEL, ESC, the C1 controls raw or in
// UTF-8) are written out as \xNN.
std::string terminal_title(std::string_view caption);

} // namespace host
