// SDL's key positions as the set-1 scan codes of the same keys on a PC
// keyboard.
#pragma once

#include "host/keys/key_script.h"

#include <SDL_scancode.h>

#include <optional>

namespace host {

std::optional<KeyCode> pc_key_for(SDL_Scancode scancode);

} // namespace host
