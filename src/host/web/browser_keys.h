// The keys a browser names in KeyboardEvent.code, as the set-1 scan codes
// of the same keys on a PC keyboard. The browser names a key by its place
// on a US keyboard, whatever the layout, as a PC's scan codes do.
#pragma once

#include "host/keys/key_script.h"

#include <optional>
#include <string_view>

namespace host {

std::optional<KeyCode> pc_key_for_browser_code(std::string_view code);

} // namespace host
