/*
 * Derives from the program's item table what the converter needs: the image heights in storage
 * order and the menu's bars. It also compares an issue built from a folder with that table. The
 * comparison gathers its findings as text lines, and an empty list means that the two agree.
 */
#include "content_layout.h"

#include "program/menu_items.h"

#include <cstring>

namespace cellview::ansi2image {
// The item table checks its own rules at compile time (program/menu_items.cpp).

std::vector<ImageFormat> content_images()
{
    // The order is a contract with main, which matches files to formats by index and appends the
    // cells in this order.
    std::vector<ImageFormat> images{{MENU_IMAGE_ROWS, true}};
    for (uint8_t rows : PAGE_ROWS)
        images.push_back({rows, false});
    return images;
}

std::vector<ansi::MenuBar> menu_bars()
{
    std::vector<ansi::MenuBar> bars;
    for (const MenuItem& item : menu_items)
        bars.push_back({item.col, item.row, item.width});
    return bars;
}

std::vector<std::string> differences_from_item_table(const cellview::mzexe::IssueImage& issue)
{
    std::vector<std::string> differences;
    // A wrong count ends the comparison at once, since the loop below indexes issue.items up to
    // ITEM_COUNT.
    if (issue.items.size() != ITEM_COUNT) {
        differences.push_back("the manifest lists " + std::to_string(issue.items.size()) +
                              " entries, the item table " + std::to_string(ITEM_COUNT));
        return differences;
    }
    for (uint8_t i = 0; i < ITEM_COUNT; ++i) {
        const MenuItem expected = cellview::mzexe::counted_from_the_images(menu_items[i]);
        const MenuItem& built = issue.items[i];
        // The whole struct is compared, so a difference in a member that the message does not
        // print still gives a line.
        if (std::memcmp(&expected, &built, sizeof(MenuItem)) != 0) {
            // Columns and rows count from 0 in the table and from 1 in the message: col 4, row 9
            // is shown as "5 10".
            differences.push_back("entry " + std::to_string(i) + ": the manifest gives bar " +
                                  std::to_string(built.col + 1) + " " + std::to_string(built.row + 1) + " " +
                                  std::to_string(built.width) + ", rows " + std::to_string(built.rows) +
                                  "; the item table bar " + std::to_string(expected.col + 1) + " " +
                                  std::to_string(expected.row + 1) + " " + std::to_string(expected.width) +
                                  ", rows " + std::to_string(expected.rows));
        }
    }
    if (std::memcmp(&issue.facts, &content_facts, sizeof(ContentFacts)) != 0)
        differences.push_back("the manifest's 80x50 or iCE entries differ from the program's facts");
    // The program is compiled with no look table for its own pages.
    for (size_t i = 0; i < issue.looks.size(); ++i) {
        if (issue.looks[i].flags != 0)
            differences.push_back("entry " + std::to_string(i) +
                                  ": its page brings a font, palette or 8-dot characters of its own, "
                                  "which the shipped issue's pages do not have");
    }
    return differences;
}

} // namespace cellview::ansi2image
