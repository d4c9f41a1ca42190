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
#include "host/issue/open_caption.h"
#include "host/keys/key_script.h"
#include "host/keys/scan_code_queue.h"
#include "host/real_time/driver.h"
#include "host/real_time/front_end.h"
#include "host/web/browser_keys.h"
#include "host/web/own_files.h"
#include "host/web/page_calls.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/renderer.h"
#include "pc/screen_changes.h"
#include "sim/binding.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned RGB_BYTES = 3;
constexpr unsigned RGBA_BYTES = 4;
constexpr uint8_t OPAQUE = 0xFF;

// A page that was hidden (the browser paints it no more, so the PC does
// not run) catches up this many frames at most, then goes on from there.
constexpr unsigned MOST_CATCH_UP_FRAMES = 3;

// The picture of a frame as canvas pixels, handed to the page: only the
// cells that changed since the view shown before (on the menu, the bar's
// as it pulses) are rendered, converted and put on the canvas again. The
// canvas pixels are a ring of the picture's lines, so that when the
// picture only moved, as a page scrolls, the ring's start moves instead of
// the lines, and only those that came in are rendered and converted; the
// canvas is then put whole from the ring, in two parts. The rendered
// picture (RGB) is read only where it was rendered for the same frame, so
// it is not moved either.
class PagePicture {
  public:
    void show(const pc::ScreenView& view, uint64_t frame)
    {
        changes_.compare(shown_, view);
        changes_.find_move(shown_, view);
        pc::PictureArea area = pc::changed_area(changes_, view);
        pc::PictureArea put = area;
        const unsigned width = view.picture_width();
        const unsigned height = view.scan_lines;
        const size_t picture_bytes = size_t{width} * height * RGBA_BYTES;
        const bool same_shape = shown_any_ && width == rendered_.width && height == rendered_.height &&
                                rgba_.size() == picture_bytes;
        const int moved = same_shape ? changes_.lines_moved() : 0;
        if (!same_shape) {
            area = put = pc::whole_picture(view);
            ring_start_ = 0;
        } else if (moved != 0) {
            area = pc::lines_moved_in(view, moved, changes_.rows_changed_in_move());
            put = pc::whole_picture(view);
            // Line y is now what line y + moved was.
            const int lines = static_cast<int>(height);
            const int start = (static_cast<int>(ring_start_) + moved) % lines;
            ring_start_ = static_cast<unsigned>(start < 0 ? start + lines : start);
        }
        shown_any_ = true;
        changes_.bring_up_to_date(shown_, view);
        screen_renderer_.render_area_into(shown_, area, rendered_);
        if (rgba_.size() != picture_bytes) rgba_.assign(picture_bytes, OPAQUE);
        area.right = std::min(area.right, width);
        area.bottom = std::min(area.bottom, height);
        for (unsigned line = area.top; line < area.bottom; ++line) {
            const unsigned row = (ring_start_ + line) % height;
            const uint8_t* rgb = &rendered_.rgb[(size_t{line} * width + area.left) * RGB_BYTES];
            uint8_t* rgba = &rgba_[(size_t{row} * width + area.left) * RGBA_BYTES];
            for (unsigned x = area.left; x < area.right; ++x, rgb += RGB_BYTES, rgba += RGBA_BYTES) {
                rgba[0] = rgb[0];
                rgba[1] = rgb[1];
                rgba[2] = rgb[2];
            }
        }
        put.right = std::min(put.right, width);
        put.bottom = std::min(put.bottom, height);
        if (put.empty()) put = pc::PictureArea{};
        cellview_page_show(rgba_.data(), width, height, ring_start_, put.left, put.top, put.right, put.bottom,
                           static_cast<double>(frame));
    }

  private:
    bool shown_any_ = false;
    unsigned ring_start_ = 0; // the row of rgba_ that holds the picture's top line
    pc::ScreenView shown_;
    pc::ScreenRenderer screen_renderer_;
    pc::ScreenChanges changes_;
    pc::RgbImage rendered_;
    std::vector<uint8_t> rgba_;
};

// The page as a front end of the real-time driver: waiting for input is
// waiting for the browser's next paint, and the last frame started before
// it is the one the paint shows. Keys come in from the page between paints.
class PageFrontEnd final : public host::FrontEnd {
  public:
    void key(host::KeyCode code, bool down) { keys_.push_back(Key{code, down}); }

    void wait_for_input_until(Clock::time_point) override
    {
        if (frame_waiting_) {
            picture_.show(waiting_, waiting_frame_);
            show_caption(waiting_caption_);
        }
        frame_waiting_ = false;
        frames_since_paint_ = 0;
        cellview_page_wait_for_paint();
    }

    bool take_events(Clock::time_point, host::KeyFeed& keys) override
    {
        for (const Key& key : keys_) {
            if (key.down) {
                keys.press(key.code);
            } else {
                keys.release(key.code);
            }
        }
        keys_.clear();
        return false;
    }

    void show_frame(const pc::ScreenView& view, uint64_t frame) override
    {
        waiting_ = view;
        waiting_frame_ = frame;
        waiting_caption_ = open_page_caption();
        frame_waiting_ = true;
        // A PC behind the wall clock does not wait; the page still gives
        // the browser its paint, and the visitor's keys their turn, every
        // few frames, as a page that was hidden catches up.
        if (++frames_since_paint_ >= MOST_CATCH_UP_FRAMES) wait_for_input_until(Clock::now());
    }

    void close() override {}
    bool stopped_the_run() const override { return false; }
    std::string stop_reason() const override { return ""; }
    int stop_status() override { return 0; }

  private:
    struct Key {
        host::KeyCode code;
        bool down;
    };

    // The page's caption line says what the picture shown is, and changes
    // with it.
    void show_caption(const std::string& caption)
    {
        if (caption == shown_caption_) return;
        shown_caption_ = caption;
        cellview_page_caption(caption.c_str());
    }

    std::vector<Key> keys_;
    pc::ScreenView waiting_;
    uint64_t waiting_frame_ = 0;
    std::string waiting_caption_;
    std::string shown_caption_; // empty, as the page's caption line starts
    bool frame_waiting_ = false;
    unsigned frames_since_paint_ = 0;
    PagePicture picture_;
};

// The page's front end and the driver that runs the PC under it.
struct RealTimePage {
    explicit RealTimePage(pc::Machine& machine)
        : driver(machine, front_end,
                 std::chrono::duration_cast<host::FrontEnd::Clock::duration>(
                     std::chrono::duration<double>(MOST_CATCH_UP_FRAMES / pc::FRAMES_PER_SECOND)))
    {
    }

    PageFrontEnd front_end;
    host::RealTimeDriver driver;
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
    // Looked up again each frame: the issue is the one open_own_files
    // keeps, not a copy.
    real_time_page->front_end.caption_pages([]() {
        const host::issue::BuiltIssue* own = host::own_issue();
        return own ? host::issue::open_page_caption(*own) : std::string();
    });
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
        picture.show(pc::view_screen(machine.vga(), machine.memory(), machine.frame()), machine.frame());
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
    if (real_time_page) real_time_page->front_end.key(*key, down != 0);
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
