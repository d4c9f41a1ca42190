// The web page's side of the module: the same program on the same
// simulated PC as the host build, shown on the page's canvas and fed the
// page's keys. What the page calls is the handful of functions in the
// extern "C" block at the end; what it is called back with is declared in
// page_calls.h and written in page_library.js.
//
// The program's code is one long loop of polls, as on a PC, so the run is
// suspended (Asyncify) wherever the simulated PC would sleep until the
// wall clock catches up, and resumed when the browser next paints.
#include "host/headless/headless.h"
#include "host/keys/key_script.h"
#include "host/keys/scan_code_queue.h"
#include "host/web/browser_keys.h"
#include "host/web/frame_schedule.h"
#include "host/web/own_files.h"
#include "host/web/page_calls.h"
#include "pc/machine.h"
#include "pc/renderer.h"
#include "sim/binding.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned RGBA_BYTES = 4;
constexpr uint8_t OPAQUE = 0xFF;

// Whether two lines of pixels are the same, compared a word at a time:
// WebAssembly's byte loops would cost more than the rendering.
bool same_line(const uint8_t* a, const uint8_t* b, size_t bytes)
{
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= bytes; i += sizeof(uint64_t)) {
        uint64_t word_a = 0;
        uint64_t word_b = 0;
        std::memcpy(&word_a, a + i, sizeof word_a);
        std::memcpy(&word_b, b + i, sizeof word_b);
        if (word_a != word_b) return false;
    }
    for (; i < bytes; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// The picture of one frame as canvas pixels, handed to the page: only the
// lines that changed since the picture before (on the menu, the bar's as
// it pulses) are converted and drawn again.
class PagePicture {
  public:
    void show(const pc::Machine& machine)
    {
        pc::render_screen_into(machine.vga(), machine.memory(), machine.frame(), rendered_);
        const unsigned width = rendered_.width;
        const unsigned height = rendered_.height;
        const size_t rgb_line = static_cast<size_t>(width) * 3;
        const size_t rgba_line = static_cast<size_t>(width) * RGBA_BYTES;
        const bool new_size = previous_.size() != rendered_.rgb.size();
        if (new_size) {
            previous_.assign(rendered_.rgb.size(), 0);
            rgba_.assign(rgba_line * height, 0);
        }
        unsigned first_changed = height;
        unsigned end_changed = 0;
        for (unsigned line = 0; line < height; ++line) {
            const uint8_t* rgb = &rendered_.rgb[line * rgb_line];
            uint8_t* before = &previous_[line * rgb_line];
            if (!new_size && same_line(rgb, before, rgb_line)) continue;
            std::memcpy(before, rgb, rgb_line);
            uint8_t* rgba = &rgba_[line * rgba_line];
            for (unsigned x = 0; x < width; ++x, rgb += 3, rgba += RGBA_BYTES) {
                rgba[0] = rgb[0];
                rgba[1] = rgb[1];
                rgba[2] = rgb[2];
                rgba[3] = OPAQUE;
            }
            first_changed = std::min(first_changed, line);
            end_changed = line + 1;
        }
        cellview_page_show(rgba_.data(), width, height, first_changed, end_changed,
                           static_cast<double>(machine.frame()));
    }

  private:
    pc::RgbImage rendered_;
    std::vector<uint8_t> previous_; // the picture last shown, as rendered
    std::vector<uint8_t> rgba_;
};

// The simulated PC held to the browser's painting: each time the browser
// paints, the PC runs the whole frames the wall clock allows and the page
// shows the last of them.
//
// Keys are timed in simulated time: a key comes in while the PC waits for
// the next paint and goes to it at that moment; its release waits until
// the PC has run the shortest press past it. So a tap whose release came
// in before a late paint is still seen for the frames of a tap, not lost
// between two looks at the key table.
class RealTimePage {
  public:
    explicit RealTimePage(pc::Machine& machine) : machine_(machine)
    {
        machine.set_pacer([this](pc::Tick target) { pace(target); });
        machine.set_frame_callback([this](const pc::Machine& shown) {
            if (shown.frame() >= due_) picture_.show(shown);
        });
    }

    void key(host::KeyCode code, bool down)
    {
        const auto now = simulated_now();
        if (down) {
            keys_.press(code, now);
        } else {
            keys_.release(code, now);
        }
    }

  private:
    void pace(pc::Tick target)
    {
        deliver_keys();
        while (target > pc::frame_start(due_)) {
            cellview_page_wait_for_paint();
            due_ = schedule_.frame_due(emscripten_get_now(), machine_.frame());
            deliver_keys();
        }
    }

    host::ScanCodeQueue::Clock::time_point simulated_now() const
    {
        using Clock = host::ScanCodeQueue::Clock;
        const std::chrono::duration<double> since_power_on(static_cast<double>(machine_.now()) /
                                                           pc::TICKS_PER_SECOND);
        return Clock::time_point(std::chrono::duration_cast<Clock::duration>(since_power_on));
    }

    void deliver_keys()
    {
        due_bytes_.clear();
        keys_.take_due(simulated_now(), due_bytes_);
        for (uint8_t byte : due_bytes_)
            machine_.press_key_now(byte);
    }

    pc::Machine& machine_;
    host::FrameSchedule schedule_;
    uint64_t due_ = 0;
    host::ScanCodeQueue keys_;
    std::vector<uint8_t> due_bytes_;
    PagePicture picture_;
};

std::unique_ptr<RealTimePage> real_time_page;
std::vector<host::OwnFile> own_files;

void say(const std::string& message)
{
    cellview_page_say(message.c_str());
}

} // namespace

extern "C" {

// Runs the program in real time until it ends, then tells the page: on
// the visitor's own files when they were opened, else on the built-in
// issue. One file opens at once as its page, as the command does it.
void cellview_run_real_time()
{
    auto machine = std::make_unique<pc::Machine>();
    machine->trace().enabled = false;
    real_time_page = std::make_unique<RealTimePage>(*machine);
    const host::issue::BuiltIssue* issue = host::own_issue();
    if (issue && issue->opens_first_page) {
        for (const host::KeyEvent& event : host::keys_opening_the_first_entry())
            machine->schedule_key_at_frame(event.frame, event.byte);
    }
    cellview::sim::run_program(*machine, issue ? &issue->content : nullptr);
    real_time_page.reset();
    cellview_page_ended(machine->exit_code().value_or(0));
}

// Runs the program with no one watching, pressing the keys of `key_script`
// at their frames, shows frame `frame` and stays there: the page holds
// that one picture for good.
void cellview_run_to_frame(uint32_t frame, const char* key_script)
{
    const host::ParsedScript script = host::parse_key_script(key_script);
    if (!script.error.empty()) {
        say("bad key script: " + script.error);
        return;
    }
    // The snapshot command's bound: a run to any frame past it would keep
    // the tab busy for minutes.
    if (frame < 1 || frame > host::LAST_SCRIPT_FRAME) {
        say("the frame must be a whole number from 1 to " + std::to_string(host::LAST_SCRIPT_FRAME));
        return;
    }
    auto run = std::make_unique<host::HeadlessRun>();
    run->machine().trace().enabled = false;
    run->add_keys(script.events);
    PagePicture picture;
    run->on_frame([&picture, frame](const pc::Machine& machine) {
        if (machine.frame() != frame) return;
        picture.show(machine);
        cellview_page_hold();
    });
    const host::RunOutcome outcome = run->run(frame);
    say("the program ended at frame " + std::to_string(outcome.frames) + ", before frame " +
        std::to_string(frame));
}

// A key of the page's keyboard went down or up; true when it is a PC key,
// which the page then keeps from the browser.
int cellview_key(const char* code, int down)
{
    const std::optional<host::KeyCode> key = host::pc_key_for_browser_code(code);
    if (!key) return 0;
    if (real_time_page) real_time_page->key(*key, down != 0);
    return 1;
}

// Whether a file of `bytes` (a double: a file may be larger than 4 GiB)
// is too large to be read, as cellview refuses it; the message is shown.
int cellview_refuse_large_file(const char* name, double bytes)
{
    if (bytes <= static_cast<double>(host::issue::LARGEST_ART_FILE_BYTES)) return 0;
    say(host::refusal_of_large_file(name));
    return 1;
}

// Whether files of `bytes` in all are more than the page holds at once (it
// reads every file before it builds, where cellview reads only what it
// shows); the message is shown.
int cellview_refuse_files_together(double bytes)
{
    if (bytes <= static_cast<double>(host::LARGEST_OWN_FILES_BYTES)) return 0;
    say(host::refusal_of_files_together(static_cast<uint64_t>(bytes)));
    return 1;
}

void cellview_add_file(const char* name, const uint8_t* bytes, uint32_t length)
{
    own_files.push_back(host::OwnFile{name, std::vector<uint8_t>(bytes, bytes + length), {}});
}

// Opens the files added so far as an issue of their own for the next run;
// false, with the messages shown on the page, when they make none.
int cellview_open_own_files()
{
    std::string messages;
    const std::vector<host::OwnFile> files = std::move(own_files);
    own_files.clear();
    const bool opened = host::open_own_files(files, messages);
    if (!messages.empty()) say(messages);
    return opened ? 1 : 0;
}

// Whether the issue opened last is art drawn for the stretched pixels of
// a CRT, to be shown at 4:3 unless the visitor says otherwise.
int cellview_own_files_legacy_aspect()
{
    const host::issue::BuiltIssue* issue = host::own_issue();
    return issue && issue->legacy_aspect ? 1 : 0;
}

} // extern "C"
