// cellview --exe: a DOS executable of art files or an issue folder.
#pragma once

#include "host/issue/issue_builder.h"

#include <ostream>
#include <string>
#include <vector>

namespace host {

// Builds the issue, checks every limit, then writes the executable whole;
// what it wrote and what is left of the PC's memory go to `out`, warnings
// and errors to `err`. Returns the exit status: 0 written, 1 the file could
// not be written, 2 nothing written because of the art or a limit.
int write_dos_executable(const std::string& output, const std::vector<std::string>& paths, bool force,
                         std::ostream& out, std::ostream& err, const issue::ViewOptions& view = {});

} // namespace host
