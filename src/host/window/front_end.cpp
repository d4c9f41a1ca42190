#include "host/window/front_end.h"

#include "host/keys/real_time_clock.h"
#include "host/keys/scan_code_queue.h"
#include "host/window/picture.h"
#include "host/window/sdl_keys.h"
#include "pc/renderer.h"
#include "pc/screen_view.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

int fitting_scale(int width, int height)
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / width, usable.h / height));
}

class WindowFrontEnd final : public FrontEnd {
  public:
    explicit WindowFrontEnd(bool aspect) : picture_(aspect) {}
    ~WindowFrontEnd() override { close(); }

    bool open(const CellviewOptions& options, std::string& error)
    {
        // The window's own pixels, not a texture: drawing a changed part
        // costs that part only, with or without a graphics card.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Only the display that is named is tried: with DISPLAY alone, X11,
        // so that a display that does not answer is reported as such, not
        // by libwayland's complaints on the way to the next driver.
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool x11_only =
            std::getenv("SDL_VIDEODRIVER") == nullptr && (wayland == nullptr || wayland[0] == '\0');
        if (x11_only) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            const char* display = std::getenv("DISPLAY");
            error = x11_only ? std::string("cannot open a window: no X display answers at DISPLAY=") +
                                   (display != nullptr ? display : "")
                             : std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        sdl_started_ = true;
        // Without a display SDL falls back to a driver that shows nothing;
        // that is only wanted when asked for by name.
        const std::string driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
            error = "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return false;
        }
        const int height = options.aspect ? ASPECT_PICTURE_HEIGHT : VGA_PICTURE_HEIGHT;
        const int scale =
            options.scale != 0 ? static_cast<int>(options.scale) : fitting_scale(VGA_PICTURE_WIDTH, height);
        window_ = SDL_CreateWindow("cellview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   VGA_PICTURE_WIDTH * scale, height * scale, SDL_WINDOW_RESIZABLE);
        if (window_ == nullptr) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        return true;
    }

    void attach(pc::Machine& machine) override
    {
        machine_ = &machine;
        machine.set_pacer([this](pc::Tick target) { pace(target); });
        machine.set_frame_callback([this](const pc::Machine& shown) { show_frame(shown); });
    }

    void close() override
    {
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (sdl_started_) SDL_Quit();
        sdl_started_ = false;
    }

    bool stopped_the_run() const override { return stopped_; }
    int stop_status() override { return 0; }

  private:
    // The window's title names the open page by what its SAUCE record says.
    void show_caption(const std::string& caption)
    {
        if (caption == caption_) return;
        caption_ = caption;
        SDL_SetWindowTitle(window_, caption.empty() ? "cellview" : ("cellview - " + caption).c_str());
    }

    // The window's events are read after each sleep, once a frame unless a
    // key's release is due sooner; a key comes in at most a frame late.
    void pace(pc::Tick target)
    {
        const Clock::time_point due = clock_.deadline(paced_tick(target), Clock::now());
        while (!stopped_ && Clock::now() < due) {
            const auto key_due = keys_.deadline();
            std::this_thread::sleep_until(key_due ? std::min(due, *key_due) : due);
            take_events();
        }
    }

    // The frame is rendered from the state at its start, only the cells
    // that differ from the last frame shown, then that part goes to the
    // screen in one update. A frame whose view is the last one's shows
    // nothing new.
    void show_frame(const pc::Machine& shown)
    {
        if (stopped_) return;
        show_caption(open_page_caption());
        pc::view_screen_into(shown.vga(), shown.memory(), shown.frame(), viewing_);
        if (viewing_ == shown_ && !exposed_) return;
        const pc::PictureArea area = pc::changed_area(shown_, viewing_);
        std::swap(viewing_, shown_);
        pc::render_area_into(shown_, area, rendered_);
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        const SDL_Rect changed = picture_.draw_area(rendered_, *surface, area, exposed_);
        exposed_ = false;
        if (changed.w > 0 && changed.h > 0) SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    }

    void take_events()
    {
        take_events_from_sdl();
        std::vector<uint8_t> due;
        keys_.take_due(Clock::now(), due);
        for (uint8_t byte : due)
            machine_->press_key_now(byte);
    }

    // One look at the display connection; SDL_PollEvent would look again
    // for every event it returns.
    void take_events_from_sdl()
    {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            switch (event.type) {
            case SDL_QUIT:
                stop("the window was closed");
                break;
            case SDL_KEYDOWN:
                key(event.key.keysym.scancode, true);
                break;
            case SDL_KEYUP:
                key(event.key.keysym.scancode, false);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all();
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    exposed_ = true;
                break;
            default:
                break;
            }
        }
    }

    void key(SDL_Scancode scancode, bool down)
    {
        const auto code = pc_key_for(scancode);
        if (!code) return;
        const auto held = std::find(held_.begin(), held_.end(), scancode);
        if (down && held == held_.end()) held_.push_back(scancode);
        if (!down && held != held_.end()) held_.erase(held);
        if (down) {
            keys_.press(*code, Clock::now());
        } else {
            keys_.release(*code, Clock::now());
        }
    }

    // Keys held when the window loses the keyboard would never come up.
    void release_all()
    {
        const std::vector<SDL_Scancode> held = held_;
        for (SDL_Scancode scancode : held)
            key(scancode, false);
    }

    void stop(const std::string& reason)
    {
        if (stopped_) return;
        stopped_ = true;
        machine_->request_stop(reason);
    }

    bool sdl_started_ = false;
    SDL_Window* window_ = nullptr;
    WindowPicture picture_;
    pc::RgbImage rendered_;
    pc::ScreenView viewing_;
    pc::ScreenView shown_;
    bool exposed_ = false;
    std::string caption_; // what the title says of the open page
    RealTimeClock clock_;
    ScanCodeQueue keys_;
    std::vector<SDL_Scancode> held_;
    pc::Machine* machine_ = nullptr;
    bool stopped_ = false;
};

} // namespace

std::unique_ptr<FrontEnd> open_window_front_end(const CellviewOptions& options, std::string& error)
{
    auto front_end = std::make_unique<WindowFrontEnd>(options.aspect);
    if (!front_end->open(options, error)) return nullptr;
    return front_end;
}

} // namespace host
