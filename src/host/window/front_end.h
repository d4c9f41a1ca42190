// The simulated PC in a window of its own (SDL2): the VGA picture at
// 720x400, scaled by a whole number, optionally stretched to 4:3 as a VGA
// monitor shows it, shrunk to fit a smaller window (see window_layout).
// Each frame that differs from the last is rendered from the state at the
// frame's start, only the cells that changed, and shown in one update of
// the window, so a half-row scroll never shows torn.
//
// Where SDL's renderer has a graphics card behind it, the picture goes to
// a texture at its own size, only where it changed, and the card scales it
// (WindowTexture). Without one (no card, or an OpenGL that draws on the
// CPU), the changed part is scaled into the window's own pixels and only
// that rectangle is sent (WindowPicture), which costs the CPU and the
// display server less than scaling the whole window on the CPU every
// frame. On X11 those pixels are kept in a shared-memory image of our own
// twice the window's height (XScrollImage): a page that scrolls is shown
// by starting the image's view further on, and only the lines that came in
// are drawn. CELLVIEW_WINDOW_DRAWING=texture or =surface makes the choice,
// and =surface-copies draws into SDL's surface on X11 too, copying the
// lines a page moved within it.
//
// Keys go to the PC as set-1 make and break codes as they go down and up;
// a key held sends its make code again with every repeat, like a PC
// keyboard.
#pragma once

#include "host/real_time/front_end.h"
#include "host/window/window_options.h"

#include <memory>
#include <string>

namespace host {

// nullptr, with `error` set, when no window can be opened.
std::unique_ptr<FrontEnd> open_window_front_end(const WindowOptions& options, std::string& error);

} // namespace host
