// What a page's SAUCE record says of it, for a status line or a window's
// title while the page is open.
#pragma once

#include "art/art_view.h"

#include <string>

namespace host::issue {

// "title - artist, group, CCYY-MM-DD" of what `look` gives, in UTF-8 and
// safe to print, named `name` where it gives no title; `part` follows the
// title (a part of a tall file). Empty when the record gives none of them.
std::string caption_of(const cellview::ansi::ArtLook& look, const std::string& name,
                       const std::string& part = std::string());

} // namespace host::issue
