#include "host/window/front_end.h"

#include "host/keys/scan_code_queue.h"
#include "host/real_time/real_time_clock.h"
#include "host/window/picture.h"
#include "host/window/sdl_keys.h"
#include "host/window/texture.h"
#include "host/window/x_scroll_image.h"
#include "pc/renderer.h"
#include "pc/screen_changes.h"
#include "pc/screen_view.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <utility>
#include <vector>

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// However quiet the display connection, SDL looks at it this often: it
// keeps the screen saver held off as it goes.
constexpr std::chrono::seconds LONGEST_WITHOUT_EVENTS{1};

// The X display connection's socket, or -1 on another video driver.
int x_connection(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
}

int fitting_scale(int width, int height)
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / width, usable.h / height));
}

enum class Drawing { Chosen, Texture, Surface, SurfaceCopies };

Drawing asked_drawing()
{
    const char* asked = std::getenv("CELLVIEW_WINDOW_DRAWING");
    if (asked == nullptr) return Drawing::Chosen;
    if (std::strcmp(asked, "texture") == 0) return Drawing::Texture;
    if (std::strcmp(asked, "surface") == 0) return Drawing::Surface;
    if (std::strcmp(asked, "surface-copies") == 0) return Drawing::SurfaceCopies;
    return Drawing::Chosen;
}

class WindowFrontEnd final : public FrontEnd {
  public:
    explicit WindowFrontEnd(bool aspect) : aspect_(aspect), picture_(aspect) {}
    ~WindowFrontEnd() override { close(); }

    bool open(const WindowOptions& options, std::string& error)
    {
        // The window's own pixels, where they are drawn into, are the
        // window system's, not a texture of SDL's: sending a changed part
        // costs that part only.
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
        choose_drawing();
        x_connection_ = x_connection(window_);
        return true;
    }

    void close() override
    {
        x_image_.reset();
        texture_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (sdl_started_) SDL_Quit();
        sdl_started_ = false;
    }

    bool stopped_the_run() const override { return stopped_; }
    std::string stop_reason() const override { return stop_reason_; }
    int stop_status() override { return 0; }

    // On X the wait watches the display connection and ends when it has
    // something to read; elsewhere the window's events are taken after
    // each wait, and a key comes in at most a frame late.
    void wait_for_input_until(Clock::time_point until) override
    {
        if (x_connection_ < 0) {
            std::this_thread::sleep_until(until);
            return;
        }
        pollfd connection{x_connection_, POLLIN, 0};
        const timespec timeout = as_timespec(until - Clock::now());
        if (ppoll(&connection, 1, &timeout, nullptr) != 0) events_may_wait_ = true;
        waited_this_frame_ = true;
    }

    // SDL is asked for events only where some may wait: the connection had
    // something to read, or the window spoke to the X server since SDL
    // last looked (a reply read then may have brought events with it, and
    // what was asked may still wait to be sent), or the frame did not wait
    // (a PC behind the wall clock), or it has been long. A frame on the
    // menu asks once, after the frame before it was shown.
    bool take_events(Clock::time_point now, KeyFeed& keys) override
    {
        const bool may_wait = x_connection_ < 0 || events_may_wait_ || !waited_this_frame_ ||
                              now - last_events_ >= LONGEST_WITHOUT_EVENTS;
        if (!may_wait) return false;
        events_may_wait_ = false;
        last_events_ = now;
        take_events_from_sdl(keys);
        return false;
    }

    // The frame is rendered, only the cells that differ from the last
    // frame shown, then that part goes to the screen in one update. A
    // frame whose view is the last one's shows nothing new.
    void show_frame(const pc::ScreenView& view, uint64_t) override
    {
        waited_this_frame_ = false;
        if (stopped_) return;
        show_caption(open_page_caption());
        changes_.compare(shown_, view);
        changes_.find_move(shown_, view);
        if (changes_.none() && !exposed_) return;
        events_may_wait_ = true;
        pc::PictureArea area = pc::changed_area(changes_, view);
        const bool everything = exposed_;
        exposed_ = false;
        // A page that scrolls moves the picture: the lines rendered before
        // are moved, and only those that came in are rendered.
        const int moved = everything ? 0 : changes_.lines_moved();
        changes_.bring_up_to_date(shown_, view);
        if (moved != 0) {
            area =
                screen_renderer_.render_moved_into(shown_, moved, changes_.rows_changed_in_move(), rendered_);
        } else {
            screen_renderer_.render_area_into(shown_, area, rendered_);
        }
        if (texture_) {
            std::string error;
            if (!texture_->show(rendered_, moved != 0 ? pc::whole_picture(shown_) : area, everything, error))
                stop(error);
            return;
        }
        if (x_image_) {
            int width = 0;
            int height = 0;
            SDL_GetWindowSize(window_, &width, &height);
            SDL_Surface* view = x_image_->view(width, height);
            if (view != nullptr) {
                show_in_x_image(*view, moved, area, everything);
                return;
            }
            // No image of our own: SDL's pixels from the next frame on,
            // drawn whole.
            x_image_.reset();
            exposed_ = true;
            return;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        const SDL_Rect changed = moved != 0 ? picture_.draw_moved(rendered_, *surface, moved, area)
                                            : picture_.draw_area(rendered_, *surface, area, everything);
        if (changed.w > 0 && changed.h > 0) SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    }

  private:
    // A picture moved by whole lines is shown by starting the image's view
    // further on; only what came in is drawn.
    void show_in_x_image(SDL_Surface& view, int moved, pc::PictureArea area, bool everything)
    {
        const int rows = moved != 0 ? picture_.rows_to_scroll(rendered_, view, moved) : 0;
        if (rows != 0) {
            x_image_->scroll(rows);
            picture_.draw_scrolled(rendered_, view, moved, area, sent_);
        } else {
            const SDL_Rect changed = moved != 0 ? picture_.draw_moved(rendered_, view, moved, area)
                                                : picture_.draw_area(rendered_, view, area, everything);
            sent_.assign(1, changed);
        }
        x_image_->send(sent_.data(), static_cast<int>(sent_.size()));
    }

    // The window's title names the open page by what its SAUCE record says.
    void show_caption(const std::string& caption)
    {
        if (caption == caption_) return;
        caption_ = caption;
        events_may_wait_ = true;
        SDL_SetWindowTitle(window_, caption.empty() ? "cellview" : ("cellview - " + caption).c_str());
    }

    // A texture where SDL's renderer has a graphics card behind it, else
    // the window's own pixels: on X11 in an image of our own that a
    // scrolling page moves the view of (unless asked for surface-copies,
    // SDL's surface, within which the lines are copied). The renderer is
    // tried on a hidden window of its own first: one made for the shown
    // window and dropped would leave that window set up for OpenGL, which
    // costs the display server more for every update of its own pixels.
    void choose_drawing()
    {
        const Drawing asked = asked_drawing();
        if (asked == Drawing::Texture || (asked == Drawing::Chosen && graphics_card_behind_renderer())) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            if (renderer_ != nullptr) texture_ = std::make_unique<WindowTexture>(*renderer_, aspect_);
        }
        if (!texture_ && asked != Drawing::SurfaceCopies) x_image_ = XScrollImage::for_window(*window_);
    }

    static bool graphics_card_behind_renderer()
    {
        SDL_Window* probe = SDL_CreateWindow("cellview renderer probe", SDL_WINDOWPOS_UNDEFINED,
                                             SDL_WINDOWPOS_UNDEFINED, 1, 1, SDL_WINDOW_HIDDEN);
        if (probe == nullptr) return false;
        SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED);
        const bool card = renderer != nullptr && renderer_has_graphics_card(*renderer);
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(probe);
        return card;
    }

    // One look at the display connection; SDL_PollEvent would look again
    // for every event it returns.
    void take_events_from_sdl(KeyFeed& keys)
    {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            switch (event.type) {
            case SDL_QUIT:
                stop("the window was closed");
                break;
            case SDL_KEYDOWN:
                key(event.key.keysym.scancode, true, keys);
                break;
            case SDL_KEYUP:
                key(event.key.keysym.scancode, false, keys);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all(keys);
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    exposed_ = true;
                break;
            default:
                break;
            }
        }
    }

    void key(SDL_Scancode scancode, bool down, KeyFeed& keys)
    {
        const auto code = pc_key_for(scancode);
        if (!code) return;
        const auto held = std::find(held_.begin(), held_.end(), scancode);
        if (down && held == held_.end()) held_.push_back(scancode);
        if (!down && held != held_.end()) held_.erase(held);
        if (down) {
            keys.press(*code);
        } else {
            keys.release(*code);
        }
    }

    // Keys held when the window loses the keyboard would never come up.
    void release_all(KeyFeed& keys)
    {
        const std::vector<SDL_Scancode> held = held_;
        for (SDL_Scancode scancode : held)
            key(scancode, false, keys);
    }

    void stop(const std::string& reason)
    {
        if (stopped_) return;
        stopped_ = true;
        stop_reason_ = reason;
    }

    bool aspect_;
    bool sdl_started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<WindowTexture> texture_;
    std::unique_ptr<XScrollImage> x_image_; // on X11, the window's own pixels
    std::vector<SDL_Rect> sent_;            // what a frame sends of them
    WindowPicture picture_;
    pc::RgbImage rendered_;
    pc::ScreenRenderer screen_renderer_;
    pc::ScreenChanges changes_;
    pc::ScreenView shown_;
    bool exposed_ = false;
    int x_connection_ = -1;
    bool events_may_wait_ = true;    // since SDL last looked for events
    bool waited_this_frame_ = false; // the frame's wait watched the connection
    Clock::time_point last_events_{};
    std::string caption_; // what the title says of the open page
    std::vector<SDL_Scancode> held_;
    bool stopped_ = false;
    std::string stop_reason_;
};

} // namespace

std::unique_ptr<FrontEnd> open_window_front_end(const WindowOptions& options, std::string& error)
{
    auto front_end = std::make_unique<WindowFrontEnd>(options.aspect);
    if (!front_end->open(options, error)) return nullptr;
    return front_end;
}

} // namespace host
