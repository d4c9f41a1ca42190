// A page's image at the width the viewer shows: a whole number of cell
// pairs for the CRTC offset register, at most PAGE_COLUMNS_MAX (what is cut
// is said in `warnings`), and a wide page at least `screen_rows` tall, so
// that every cell panned over is the page's own.
#pragma once

#include "art/cell_image.h"

#include <string>
#include <vector>

namespace host::issue {

cellview::ansi::CellImage shown_page(const cellview::ansi::CellImage& art, int screen_rows,
                                     const std::string& name, std::vector<std::string>& warnings);

} // namespace host::issue
