// Converts the bytes of one .ans file into an image of a fixed height,
// with every fault of the file that concerns any image.
#pragma once

#include "art/ansi.h"
#include "art/cell_image.h"
#include "art/diagnostic.h"
#include "art/menu_rules.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cellview::ansi {

// Past this many, a file's faults are summed up in one last line: a file
// that is wrong everywhere would otherwise bury the first, useful ones.
constexpr size_t FAULTS_SHOWN_PER_FILE = 20;

struct ImageResult {
    CellImage image;
    std::vector<Diagnostic> faults;

    bool ok() const { return faults.empty(); }
};

// `rows` counts the final row, which must stay zero cells; at least 1.
ImageResult convert_ansi_image(const std::vector<uint8_t>& file, int rows);

// The same with the interpreter's options: a page with iCE colours may set
// attribute bit 7, which then shows a bright background. `options.rows` >= 1.
ImageResult convert_ansi_image(const std::vector<uint8_t>& file, const AnsiOptions& options);

// The same for the menu image, which also keeps the rules of its `bars`.
ImageResult convert_ansi_menu(const std::vector<uint8_t>& file, int rows, const std::vector<MenuBar>& bars);

} // namespace cellview::ansi
