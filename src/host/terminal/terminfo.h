// The one thing the viewer asks of the terminfo database: whether the
// terminal named by TERM can move the cursor to a row and column
// (the cursor_address capability, "cup"). Read straight from the compiled
// entry, in ncurses' file format, so the build needs no curses library.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

// Where entries are looked for, first to last: $TERMINFO, ~/.terminfo,
// $TERMINFO_DIRS (an empty part standing for the system's folders), then
// the system's folders.
std::vector<std::string> terminfo_folders();

// Whether the entry for `term` has cursor addressing; nullopt when no
// folder holds a readable entry for it.
std::optional<bool> terminfo_can_address_cursor(const std::string& term,
                                                const std::vector<std::string>& folders);

} // namespace host
