#include "host/window/loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace host {

#ifdef CELLVIEW_WINDOW_MODULE

namespace {

bool set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// The folder of the running executable, from the kernel's link to it.
std::string executable_folder()
{
    std::vector<char> path(PATH_MAX);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return "";
    const std::string executable(path.data(), static_cast<size_t>(length));
    return executable.substr(0, executable.rfind('/'));
}

} // namespace

bool window_front_end_built()
{
    return true;
}

std::unique_ptr<FrontEnd> load_window_front_end(const WindowOptions& options, std::string& error)
{
    const std::string folder = executable_folder();
    const std::string beside = folder + "/" + CELLVIEW_WINDOW_MODULE;
    // Only where the executable is: a copy elsewhere never takes the module
    // of another installation, which may be of another version.
    const std::string installed_here =
        folder + "/" + CELLVIEW_WINDOW_MODULE_FROM_BIN + "/" + CELLVIEW_WINDOW_MODULE;
    std::string reasons;
    for (const std::string& path : {beside, installed_here}) {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            reasons += std::string("\n  ") + dlerror();
            continue;
        }
        // The module stays loaded for the rest of the run: the front end's
        // code is in it.
        const auto open = reinterpret_cast<decltype(&cellview_open_window_front_end)>(
            dlsym(module, "cellview_open_window_front_end"));
        if (open == nullptr) {
            reasons += "\n  " + path + " is not cellview's window module";
            continue;
        }
        // With no display named, SDL would try each of its video drivers
        // in turn, and the libraries behind them print their own
        // complaints (libwayland's about XDG_RUNTIME_DIR) before it gives
        // up. A driver asked for by name is still tried.
        if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
            error = "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return nullptr;
        }
        return std::unique_ptr<FrontEnd>(open(options, error));
    }
    error = std::string("--window needs the window module ") + CELLVIEW_WINDOW_MODULE +
            " beside the cellview executable or in " + CELLVIEW_WINDOW_MODULE_FROM_BIN +
            " from it:" + reasons;
    return nullptr;
}

#else

bool window_front_end_built()
{
    return false;
}

std::unique_ptr<FrontEnd> load_window_front_end(const WindowOptions&, std::string& error)
{
    error = "--window is not built in: this cellview was built without SDL2";
    return nullptr;
}

#endif

} // namespace host
