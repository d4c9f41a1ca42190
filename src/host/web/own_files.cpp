/*
 * Sorts the visitor's files into loose ones and packs, builds an issue from them, and keeps it in
 * one pointer that own_issue hands out. Only a build without errors replaces the issue held; after
 * a failed one the earlier issue stays, and the errors go back as messages. The two refusals word
 * their messages in the same style but touch no state.
 */
#include "host/web/own_files.h"

#include "host/issue/message_text.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace host {
namespace {

// A pointer got from own_issue() is good until the next successful open_own_files, which destroys
// the issue it points to.
std::unique_ptr<issue::BuiltIssue> opened;

// The lines as the command prints them on its standard error.
std::string as_command_says(const std::vector<std::string>& lines)
{
    std::string said;
    for (const std::string& line : lines) {
        if (!said.empty()) said += '\n';
        said += "cellview: " + line;
    }
    return said;
}

} // namespace

bool open_own_files(const std::vector<OwnFile>& files, std::string& messages)
{
    // Files as they came, and the members of each pack under its name, in
    // the order the page gave them.
    issue::ReadArt read;
    std::vector<std::string> names;
    std::vector<std::vector<issue::PackMember>> packs;
    for (const OwnFile& file : files) {
        // Only the first slash splits: "a.zip/b/c.ans" is member "b/c.ans" of "a.zip". Without a
        // slash, substr(0, npos) keeps the whole name.
        const size_t slash = file.name.find('/');
        const std::string dropped = file.name.substr(0, slash);
        const auto known = std::find(names.begin(), names.end(), dropped);
        // For a new name this is names.size() before the push, the slot that emplace_back then
        // fills, so names and packs stay in step.
        const size_t index = static_cast<size_t>(known - names.begin());
        if (known == names.end()) {
            names.push_back(dropped);
            packs.emplace_back();
        }
        if (slash == std::string::npos) {
            read.files.push_back(file);
        } else {
            packs[index].push_back(issue::PackMember{file.name.substr(slash + 1), file.bytes});
        }
    }
    for (size_t i = 0; i < names.size(); ++i) {
        // A loose file has a name here too, for the heading, but its pack is empty.
        if (!packs[i].empty()) issue::take_pack_members(names[i], names[i], std::move(packs[i]), read);
    }
    auto built = std::make_unique<issue::BuiltIssue>(issue::build_issue(
        read.files, issue::menu_heading(names, read.files.size() + read.errors.size()), read.errors));
    if (!built->errors.empty()) {
        messages = as_command_says(built->errors);
        return false;
    }
    std::vector<std::string> said = built->warnings;
    said.insert(said.end(), built->not_opened.begin(), built->not_opened.end());
    messages = as_command_says(said);
    opened = std::move(built);
    return true;
}

std::string refusal_of_large_file(const std::string& name)
{
    return as_command_says({issue::message_text(issue::file_too_large(name, issue::LARGEST_ART_FILE_BYTES))});
}

std::string refusal_of_files_together(uint64_t bytes)
{
    constexpr uint64_t MIB = 1u << 20;
    // Rounds up, so one byte over 256 MiB reads as 257 MiB, not as the limit itself.
    return as_command_says({"the files take " + std::to_string((bytes + MIB - 1) / MIB) +
                            " MiB together; the page reads at most " +
                            issue::size_in_words(LARGEST_OWN_FILES_BYTES) + " of files at once"});
}

const issue::BuiltIssue* own_issue()
{
    return opened.get();
}

} // namespace host
