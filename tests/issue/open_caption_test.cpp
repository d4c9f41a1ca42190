// The caption of the page the simulated PC has open, looked up by the entry
// it shows: none on the menu or for a page without a SAUCE record, and the
// right one past the 256th entry.
#include "host/headless/headless.h"
#include "host/issue/open_caption.h"
#include "host/keys/key_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using host::issue::ArtFile;
using host::issue::BuiltIssue;

// A line of art with a SAUCE record of a title and an artist, or none.
ArtFile art(const std::string& name, const std::string& title)
{
    std::string bytes = name + "\r\n";
    if (!title.empty()) {
        std::string record = "SAUCE00";
        for (const auto& [field, length] :
             std::vector<std::pair<std::string, size_t>>{{title, 35}, {"Painter", 20}, {"", 20}, {"", 8}})
            record += field + std::string(length - field.size(), ' ');
        record += std::string(4, '\0') + "\x01\x01" + std::string(32, '\0');
        bytes += '\x1a' + record;
    }
    return ArtFile{name, std::vector<uint8_t>(bytes.begin(), bytes.end()), {}};
}

TEST(OpenPageCaption, IsTheCaptionOfTheEntryShownAndNoneOnTheMenu)
{
    std::vector<ArtFile> files;
    for (int number = 1; number <= 300; ++number) {
        const std::string name = "f" + std::to_string(1000 + number) + ".ans";
        files.push_back(art(name, number == 2 ? "" : "Page " + std::to_string(number)));
    }
    const BuiltIssue issue = host::issue::build_issue(files, "captions");
    ASSERT_EQ(issue.captions.size(), 300u);
    struct Case {
        const char* what;
        const char* keys;
        uint64_t frame;
        std::string caption;
    };
    const Case cases[] = {
        {"the menu", "", 60, ""},
        {"the first page", "Enter@5", 60, "Page 1 - Painter"},
        {"a page without a record", "Down@5 Enter@15", 60, ""},
        {"the menu back from a page", "Enter@5 Esc@40", 80, ""},
        {"the last of 300 entries", "End@5 Enter@15", 60, "Page 300 - Painter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string seen;
        bool sampled = false;
        host::HeadlessRun run;
        run.machine().trace().enabled = false;
        run.show_issue(&issue.content);
        run.add_keys(host::parse_key_script(c.keys).events);
        run.on_frame([&](const pc::Machine& m) {
            if (m.frame() != c.frame) return;
            seen = host::issue::open_page_caption(issue);
            sampled = true;
        });
        const host::RunOutcome outcome = run.run(c.frame + 1);
        ASSERT_TRUE(sampled) << outcome.stop_report;
        EXPECT_EQ(seen, c.caption);
    }
}

} // namespace
