// The simulated PC in a window of its own (SDL2): the VGA picture at
// 720x400, scaled by a whole number, optionally stretched to 4:3 as a VGA
// monitor shows it (see WindowPicture). Each frame that differs from the
// last is rendered whole from the state at the frame's start and sent to
// the screen in one update of the window, so a half-row scroll never shows
// torn; the update covers only what changed, which keeps the pulsing menu
// cheap where there is no graphics card to do the copying.
//
// Keys go to the PC as set-1 make and break codes as they go down and up;
// a key held sends its make code again with every repeat, like a PC
// keyboard.
#pragma once

#include "host/app/front_end.h"
#include "host/app/options.h"

#include <memory>
#include <string>

namespace host {

// nullptr, with `error` set, when no window can be opened.
std::unique_ptr<FrontEnd> open_window_front_end(const CellviewOptions& options, std::string& error);

} // namespace host
