// Stands in for the window front end in a build without SDL2.
#include "host/window/front_end.h"

namespace host {

bool window_front_end_built()
{
    return false;
}

std::unique_ptr<FrontEnd> open_window_front_end(const CellviewOptions&, std::string& error)
{
    error = "--window is not built in: this cellview was built without SDL2";
    return nullptr;
}

} // namespace host
