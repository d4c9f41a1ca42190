// What a front end says of the page the program has open: its caption from
// BuiltIssue::captions, looked up by the entry the simulated PC shows.
#pragma once

#include "host/issue/issue_builder.h"

#include <string>

namespace host::issue {

// The caption of the page open now; empty on the menu, before anything is
// shown, and for a page without one.
std::string open_page_caption(const BuiltIssue& issue);

} // namespace host::issue
