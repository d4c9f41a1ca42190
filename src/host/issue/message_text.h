// Text from outside (file names, manifest words, command-line words) as it
// may go into a message for a terminal: a control byte in it would be
// obeyed by the terminal (a title set, the screen cleared), so each one is
// written out as \xNN instead.
#pragma once

#include <string>
#include <string_view>

namespace host::issue {

// `text` with every byte below 20h, 7Fh, every C1 control (U+0080 to
// U+009F) and every byte that is not part of a UTF-8 sequence written as
// \xNN; the rest of UTF-8 is kept. Text that has been through it comes
// through again unchanged.
std::string message_text(std::string_view text);

// Whether `text` could be printed to a terminal as it is.
bool is_message_text(std::string_view text);

} // namespace host::issue
