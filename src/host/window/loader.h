// The window front end, loaded at run time from its module,
// cellview-window.so: first from the folder the cellview executable is in
// (the build folder), then from where an install puts it, found from the
// executable's folder (so under any prefix) and then under the prefix the
// build was configured for. Nothing of SDL2 is loaded until
// a window is asked for.
#pragma once

#include "host/real_time/front_end.h"
#include "host/window/window_options.h"

#include <memory>
#include <string>

// What the module gives: a front end the caller owns, or nullptr with
// `error` set.
extern "C" host::FrontEnd* cellview_open_window_front_end(const host::WindowOptions& options,
                                                          std::string& error);

namespace host {

// False when this cellview was built without SDL2, so without the module.
bool window_front_end_built();

// nullptr, with `error` set, when the module cannot be loaded or no window
// can be opened.
std::unique_ptr<FrontEnd> load_window_front_end(const WindowOptions& options, std::string& error);

} // namespace host
