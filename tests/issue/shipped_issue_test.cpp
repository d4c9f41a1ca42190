// The shipped issue as a reader meets it, held to its issue folder: each
// entry opens in the text mode its manifest line asks for, with blink or
// bright backgrounds as the manifest or the art's SAUCE record asks, and
// End goes to the manifest's last entry. The program's facts about its
// content are typed into its item table; here they are checked against
// what the folder says and what the screen shows, not against themselves.
#include "art/art_view.h"
#include "command_run.h"
#include "host/issue/manifest.h"
#include "sim_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string FOLDER = CONTENT_FOLDER;

struct Opened {
    int selected_before; // the entry the bar is on just before Enter
    unsigned rows;       // text rows while the page is up
    bool blink;          // attribute bit 7 blinks, rather than brightening the background
};

// Moves the bar down `item` times, ten frames apart, opens the entry and
// looks at the screen once the page is up.
Opened open_entry(size_t item)
{
    std::string keys;
    uint64_t frame = 10;
    for (size_t i = 0; i < item; ++i, frame += 10)
        keys += "Down@" + std::to_string(frame) + " ";
    keys += "Enter@" + std::to_string(frame);
    host::HeadlessRun run;
    run.add_keys(test::script(keys.c_str()));
    Opened opened{-1, 0, true};
    run.on_frame([&](const pc::Machine& m) {
        if (m.frame() == frame - 1) opened.selected_before = test::selected_entry(m);
        if (m.frame() == frame + 40) {
            opened.rows = m.vga().text_rows();
            opened.blink = (m.vga().attribute[pc::ATTR_MODE_CONTROL] & pc::ATTR_MODE_BLINK) != 0;
        }
    });
    run.run(frame + 41);
    return opened;
}

host::issue::Manifest shipped_manifest()
{
    const host::issue::ParsedManifest parsed =
        host::issue::parse_manifest(test::read_file(FOLDER + "/issue.manifest"), "issue.manifest");
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    return parsed.manifest;
}

TEST(ShippedIssue, OpensEachEntryInTheTextModeAndColoursItsFolderAsks)
{
    const host::issue::Manifest manifest = shipped_manifest();
    ASSERT_FALSE(manifest.entries.empty());
    for (size_t item = 0; item < manifest.entries.size(); ++item) {
        const host::issue::ManifestEntry& entry = manifest.entries[item];
        SCOPED_TRACE(entry.file);
        const std::string art = test::read_file(FOLDER + "/" + entry.file);
        const bool ice = entry.ice_colours.value_or(
            cellview::ansi::view_art(std::vector<uint8_t>(art.begin(), art.end()), entry.file)
                .look.ice_colours);
        const Opened opened = open_entry(item);
        ASSERT_EQ(opened.selected_before, static_cast<int>(item));
        EXPECT_EQ(opened.rows, entry.lines_50 ? 50u : 25u);
        EXPECT_EQ(opened.blink, !ice);
    }
}

TEST(ShippedIssue, EndGoesToTheLastEntryOfItsManifest)
{
    const host::issue::Manifest manifest = shipped_manifest();
    host::HeadlessRun run;
    run.add_keys(test::script("End@10"));
    int selected = -1;
    run.on_frame([&](const pc::Machine& m) {
        if (m.frame() == 30) selected = test::selected_entry(m);
    });
    run.run(31);
    EXPECT_EQ(selected, static_cast<int>(manifest.entries.size()) - 1);
}

} // namespace
