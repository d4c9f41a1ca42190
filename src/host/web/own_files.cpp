#include "host/web/own_files.h"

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
    std::vector<std::string> said = built->warnings;
    said.insert(said.end(), built->not_opened.begin(), built->not_opened.end());
    messages = as_command_says(said);
    opened = std::move(built);
    return true;
}

const issue::BuiltIssue* own_issue()
{
    return opened.get();
}

} // namespace host
