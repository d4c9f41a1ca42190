// The keys a browser names in KeyboardEvent.code, as the set-1 scan codes
// of the same keys on a PC keyboard. The browser's names stand for USB key
// positions, which are SDL's scan codes too, so the window's table of PC
// keys serves the page as well.
#pragma once

#include "host/keys/key_script.h"

#include <optional>
#include <string_view>

namespace host {

std::optional<KeyCode> pc_key_for_browser_code(std::string_view code);

} // namespace host
