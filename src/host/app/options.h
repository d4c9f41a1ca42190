// The command line of cellview.
#pragma once

#include <string>
#include <vector>

namespace host {

struct CellviewOptions {
    enum class Display { Terminal, Window };
    Display display = Display::Terminal;
    bool aspect = false;                // the window at 4:3, as a VGA monitor shows 720x400
    unsigned scale = 0;                 // window pixels per VGA pixel; 0: as large as fits
    std::vector<std::string> art_paths; // art files and folders to show; none: the shipped issue
    std::string exe_path;               // not empty: write a DOS executable of art_paths there instead
    bool force = false;                 // the executable may replace an existing file
    int width = 0;                      // columns to read art in that does not say; 0: its own default
};

struct ParsedCellviewOptions {
    CellviewOptions options;
    bool help = false;
    bool version = false;
    std::string error; // empty when the command line was good
};

ParsedCellviewOptions parse_cellview_options(const std::vector<std::string>& arguments);

extern const char CELLVIEW_USAGE[];

} // namespace host
