// cellview: the viewer on a simulated PC, in real time, in this terminal or
// in a window; the shipped issue, or one built from art files.
#include "host/app/exe_command.h"
#include "host/app/options.h"
#include "host/issue/art_packs.h"
#include "host/issue/issue_builder.h"
#include "host/issue/message_text.h"
#include "host/issue/open_caption.h"
#include "host/keys/key_script.h"
#include "host/real_time/driver.h"
#include "host/terminal/front_end.h"
#include "host/window/loader.h"
#include "pc/machine.h"
#include "sim/binding.h"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>

namespace {

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

// One line of a message: whatever it quotes from outside is printed with
// its control bytes escaped.
void say(const std::string& line)
{
    std::cerr << "cellview: " << host::issue::message_text(line) << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    const host::ParsedCellviewOptions parsed =
        host::parse_cellview_options(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::cout << host::CELLVIEW_USAGE;
        return 0;
    }
    if (parsed.version) {
        std::cout << "cellview " << CELLVIEW_VERSION << '\n';
        return 0;
    }
    if (!parsed.error.empty()) {
        // One line, which stays on the screen; the help is a command away.
        say(parsed.error + "; cellview --help lists the options");
        return EXIT_USAGE;
    }
    const host::CellviewOptions& options = parsed.options;
    if (!options.exe_path.empty())
        return host::write_dos_executable(options.exe_path, options.art_paths, options.force, std::cout,
                                          std::cerr, host::issue::ViewOptions{options.width});
    const bool window = options.display == host::CellviewOptions::Display::Window;

    // Everything is read, converted and checked against the simulated PC's
    // memory before the front end takes over the terminal, so that an error
    // shows nothing half-way; what was left out is said once the terminal is
    // given back.
    std::optional<host::issue::BuiltIssue> issue;
    if (!options.art_paths.empty()) {
        issue = host::issue::build_issue_to_view(options.art_paths, host::issue::read_pack,
                                                 host::issue::ViewOptions{options.width});
        for (const std::string& line : issue->errors)
            say(line);
        if (!issue->errors.empty()) return EXIT_USAGE;
    }

    std::string error;
    bool unsuitable_terminal = false;
    std::string notice;
    // Art drawn for a CRT's taller pixels is shown at 4:3 in the window.
    host::CellviewOptions shown = options;
    if (issue && issue->legacy_aspect) shown.aspect = true;
    const std::unique_ptr<host::FrontEnd> front_end =
        window ? host::load_window_front_end(host::WindowOptions{shown.aspect, shown.scale}, error)
               : host::open_terminal_front_end(error, unsuitable_terminal, notice);
    if (!front_end) {
        say(error);
        // Asking a build without SDL2 for a window, or a terminal that cannot
        // show the viewer, is a usage error.
        return (window && !host::window_front_end_built()) || unsuitable_terminal ? EXIT_USAGE : EXIT_FAILED;
    }

    pc::Machine machine;
    machine.trace().enabled = false;
    const host::RealTimeDriver driver(machine, *front_end);
    if (issue && !issue->captions.empty())
        front_end->caption_pages([&built = *issue]() { return host::issue::open_page_caption(built); });
    if (issue && issue->opens_first_page) {
        for (const host::KeyEvent& event : host::keys_opening_the_first_entry())
            machine.schedule_key_at_frame(event.frame, event.byte);
    }
    std::string failure;
    try {
        cellview::sim::run_program(machine, issue ? &issue->content : nullptr);
    } catch (const pc::RunStopped& stopped) {
        if (!front_end->stopped_the_run()) failure = stopped.what();
    } catch (const std::exception& broken) {
        failure = broken.what();
    }
    front_end->close();
    if (!notice.empty()) say(notice);
    if (issue) {
        for (const std::string& line : issue->warnings)
            say(line);
        for (const std::string& line : issue->not_opened)
            say(line);
    }
    if (!failure.empty()) {
        say(failure);
        return EXIT_FAILED;
    }
    if (front_end->stopped_the_run()) return front_end->stop_status();
    return machine.exit_code().value_or(0);
}
