// The shipped issue as the executable writer takes it: the images that
// ansi2image made of src/content, and the item table and facts the program
// is compiled with.
#pragma once

#include "exe/cellview_exe.h"

#include <cstdint>
#include <vector>

namespace cellview::mzexe {

// `images` as ansi2image wrote them; the pages counted from the images.
IssueImage shipped_issue(std::vector<uint8_t> images);

} // namespace cellview::mzexe
