#include "host/web/own_files.h"

#include "host/issue/message_text.h"

#include <memory>
#include <utility>

namespace host {
namespace {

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
    std::vector<std::string> names;
    for (const OwnFile& file : files)
        names.push_back(file.name);
    auto built = std::make_unique<issue::BuiltIssue>(
        issue::build_issue(files, issue::menu_heading(names, files.size())));
    if (!built->errors.empty()) {
        messages = as_command_says(built->errors);
        return false;
    }
    messages = as_command_says(built->warnings);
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
    return as_command_says({"the files take " + std::to_string((bytes + MIB - 1) / MIB) +
                            " MiB together; the page reads at most " +
                            issue::size_in_words(LARGEST_OWN_FILES_BYTES) + " of files at once"});
}

const issue::BuiltIssue* own_issue()
{
    return opened.get();
}

} // namespace host
