/*
 * Packs the image bytes, the menu items and the content facts into one IssueImage.
 */
#include "shipped_issue.h"

#include "content/menu_items.h"

#include <utility>

namespace cellview::mzexe {

host::issue::IssueImage shipped_issue(std::vector<uint8_t> images)
{
    host::issue::IssueImage issue;
    issue.images = std::move(images);
    for (cellview::MenuItem item : cellview::menu_items) {
        // Changes the loop's copy, not the table: a page at CONTENT_SEGMENT gets segment 0.
        item.page.segment = static_cast<uint16_t>(item.page.segment - cellview::CONTENT_SEGMENT);
        issue.items.push_back(item);
    }
    issue.facts = cellview::content_facts;
    return issue;
}

} // namespace cellview::mzexe
