#include "host/web/own_files.h"

namespace host {

// This build has no converter of art files nor a menu built from them, so
// the page can show the built-in issue only; the visitor is told so.
bool own_files_supported()
{
    return false;
}

bool open_own_files(const std::vector<OwnFile>& files, std::string& messages)
{
    (void)files;
    messages = "Opening your own files is not available in this build of the page: it shows the "
               "built-in issue only.";
    return false;
}

} // namespace host
