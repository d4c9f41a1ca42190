/*
 * Builds the title sequence around a caption; only the caption passes through message_text, as the
 * sequence's own ESC bytes must reach the terminal unchanged.
 */
#include "host/terminal/title.h"

#include "host/issue/message_text.h"

namespace host {

namespace {

constexpr char SET_TITLE[] = "\x1b]2;";
constexpr char STRING_TERMINATOR[] = "\x1b\\";
constexpr char VIEWER_NAME[] = "cellview";

} // namespace

std::string terminal_title(std::string_view caption)
{
    std::string title = VIEWER_NAME;
    if (!caption.empty()) title += " - " + issue::message_text(caption);
    return SET_TITLE + title + STRING_TERMINATOR;
}

} // namespace host
