/*
 * Joins the given images with the compiled-in item table and facts, rebasing each page segment;
 * the look table stays empty.
 */
#include "exe/shipped_issue.h"

#include "program/menu_items.h"

#include <utility>

namespace cellview::mzexe {

IssueImage shipped_issue(std::vector<uint8_t> images)
{
    IssueImage issue;
    issue.images = std::move(images);
    for (const cellview::MenuItem& item : cellview::menu_items)
        issue.items.push_back(counted_from_the_images(item));
    issue.facts = cellview::content_facts;
    return issue;
}

} // namespace cellview::mzexe
