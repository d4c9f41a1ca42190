// cellview: the viewer on a simulated PC, in real time, in this terminal or
// in a window.
#include "host/app/options.h"
#include "host/terminal/front_end.h"
#include "host/window/loader.h"
#include "pc/machine.h"
#include "platform/sim/binding.h"

#include <exception>
#include <iostream>
#include <memory>

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

} // namespace

int main(int argc, char** argv)
{
    const host::ParsedCellviewOptions parsed =
        host::parse_cellview_options(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::cout << host::CELLVIEW_USAGE;
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "cellview: " << parsed.error << '\n' << host::CELLVIEW_USAGE;
        return EXIT_USAGE;
    }
    const host::CellviewOptions& options = parsed.options;
    if (options.display == host::CellviewOptions::Display::Window && !host::window_front_end_built()) {
        std::cerr << "cellview: --window is not built in: this cellview was built without SDL2\n";
        return EXIT_USAGE;
    }

    std::string error;
    const std::unique_ptr<host::FrontEnd> front_end =
        options.display == host::CellviewOptions::Display::Window
            ? host::load_window_front_end(options, error)
            : host::open_terminal_front_end(error);
    if (!front_end) {
        std::cerr << "cellview: " << error << '\n';
        return EXIT_FAILED;
    }

    pc::Machine machine;
    machine.trace().enabled = false;
    front_end->attach(machine);
    std::string failure;
    try {
        cellview::sim::run_program(machine);
    } catch (const pc::RunStopped& stopped) {
        if (!front_end->stopped_the_run()) failure = stopped.what();
    } catch (const std::exception& broken) {
        failure = broken.what();
    }
    front_end->close();
    if (!failure.empty()) {
        std::cerr << "cellview: " << failure << '\n';
        return EXIT_FAILED;
    }
    if (front_end->stopped_the_run()) return front_end->stop_status();
    return machine.exit_code().value_or(0);
}
