// How the window is to show the picture.
#pragma once

namespace host {

struct WindowOptions {
    bool aspect = false; // at 4:3, as a VGA monitor shows 720x400
    unsigned scale = 0;  // window pixels per VGA pixel; 0: as large as fits
};

} // namespace host
