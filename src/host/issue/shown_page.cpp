/*
 * Art of at most TEXT_COLUMNS keeps its row count and is at most copied into an image of the
 * default width, while wider art gets an even, capped width and at least screen_rows rows.
 */
#include "host/issue/shown_page.h"

#include "program/menu_items.h"

#include <algorithm>

namespace host::issue {

cellview::ansi::CellImage shown_page(const cellview::ansi::CellImage& art, int screen_rows,
                                     const std::string& name, std::vector<std::string>& warnings)
{
    if (art.columns() <= cellview::TEXT_COLUMNS) {
        if (art.columns() == cellview::TEXT_COLUMNS) return art;
        cellview::ansi::CellImage image(art.rows());
        for (int row = 0; row < art.rows(); ++row) {
            for (int column = 0; column < art.columns(); ++column)
                image.set(row, column, art.at(row, column));
        }
        return image;
    }
    // An odd width gains one column before the cap is applied, so 81 becomes 82.
    int columns = std::min<int>(art.columns() + art.columns() % 2, cellview::PAGE_COLUMNS_MAX);
    if (art.columns() > cellview::PAGE_COLUMNS_MAX) {
        warnings.push_back(name + ": " + std::to_string(art.columns()) +
                           " columns wide; shown cut at column " +
                           std::to_string(cellview::PAGE_COLUMNS_MAX));
    }
    cellview::ansi::CellImage image(std::max(art.rows(), screen_rows), columns);
    for (int row = 0; row < art.rows(); ++row) {
        // Stops at the art's last column where one was added, and at the cap where the art is
        // wider.
        for (int column = 0; column < std::min(columns, art.columns()); ++column)
            image.set(row, column, art.at(row, column));
    }
    return image;
}

} // namespace host::issue
