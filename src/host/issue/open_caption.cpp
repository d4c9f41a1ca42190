/*
 * Gives the open entry's caption, or an empty string when no entry is open or its index is past
 * the captions.
 */
#include "host/issue/open_caption.h"

#include "sim/binding.h"

#include <optional>

namespace host::issue {

std::string open_page_caption(const BuiltIssue& issue)
{
    const std::optional<uint16_t> open = cellview::sim::open_entry();
    return open && *open < issue.captions.size() ? issue.captions[*open] : std::string();
}

} // namespace host::issue
