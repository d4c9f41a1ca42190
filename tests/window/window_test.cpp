// The window front end: the VGA picture in a window's pixels, scaled by
// whole numbers, stretched to 4:3 on request, only the part that changed
// drawn again; and cellview in a window on SDL's dummy video driver.
#include "command_run.h"
#include "host/window/picture.h"
#include "host/window/texture.h"

#include <SDL_render.h>

#include <SDL_surface.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

using SurfacePointer = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePointer make_surface(int width, int height)
{
    return SurfacePointer(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888),
                          &SDL_FreeSurface);
}

Uint32 pixel_at(const SDL_Surface& surface, int x, int y)
{
    return static_cast<const Uint32*>(surface.pixels)[y * surface.pitch / 4 + x];
}

// Pixels in which two surfaces of one size differ.
int pixels_differing(const SDL_Surface& a, const SDL_Surface& b)
{
    int differing = 0;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x)
            differing += pixel_at(a, x, y) != pixel_at(b, x, y);
    }
    return differing;
}

// Each pixel a colour of its own, from its position; 640 wide for 8-dot text.
pc::RgbImage numbered_picture(unsigned width = host::VGA_PICTURE_WIDTH)
{
    pc::RgbImage picture;
    picture.width = width;
    picture.height = host::VGA_PICTURE_HEIGHT;
    picture.rgb.resize(size_t{picture.width} * picture.height * 3);
    for (unsigned y = 0; y < picture.height; ++y) {
        for (unsigned x = 0; x < picture.width; ++x) {
            uint8_t* p = &picture.rgb[(y * picture.width + x) * 3];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(x >> 8 | y << 2);
            p[2] = static_cast<uint8_t>(y);
        }
    }
    return picture;
}

Uint32 colour_of(const pc::RgbImage& picture, unsigned x, unsigned y)
{
    const uint8_t* p = &picture.rgb[(y * picture.width + x) * 3];
    return Uint32{p[0]} << 16 | Uint32{p[1]} << 8 | p[2];
}

TEST(WindowPicture, EachPixelBecomesASquareOfTheWholeNumberScaleThatFits)
{
    const SurfacePointer surface = make_surface(1500, 850); // room for twice 720x400, centred
    host::WindowPicture window(false);
    const pc::RgbImage picture = numbered_picture();
    const SDL_Rect drawn = window.draw(picture, *surface, true);
    EXPECT_EQ(drawn.w, 1500);
    EXPECT_EQ(drawn.h, 850);
    const int left = (1500 - 1440) / 2;
    const int top = (850 - 800) / 2;
    struct Case {
        unsigned x, y;
    };
    for (const Case& c : {Case{0, 0}, Case{719, 0}, Case{300, 200}, Case{719, 399}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx)
                EXPECT_EQ(pixel_at(*surface, left + 2 * c.x + dx, top + 2 * c.y + dy),
                          colour_of(picture, c.x, c.y));
        }
    }
    EXPECT_EQ(pixel_at(*surface, left - 1, top), 0u) << "black around the picture";
}

TEST(WindowPicture, AChangedCellIsTheOnlyPartDrawnAndSentAgain)
{
    const SurfacePointer surface = make_surface(1440, 800);
    host::WindowPicture window(false);
    pc::RgbImage picture = numbered_picture();
    window.draw(picture, *surface, true);
    EXPECT_EQ(window.draw(picture, *surface, false).w, 0) << "nothing changed";

    // The cell at column 10, row 5: 9 pixels by 16 lines.
    for (unsigned y = 80; y < 96; ++y) {
        for (unsigned x = 90; x < 99; ++x)
            picture.rgb[(y * picture.width + x) * 3] ^= 0xFF;
    }
    const SDL_Rect changed = window.draw(picture, *surface, false);
    EXPECT_EQ(changed.x, 180);
    EXPECT_EQ(changed.y, 160);
    EXPECT_EQ(changed.w, 18);
    EXPECT_EQ(changed.h, 32);
    EXPECT_EQ(pixel_at(*surface, 181, 161), colour_of(picture, 90, 80));
    EXPECT_EQ(pixel_at(*surface, 197, 191), colour_of(picture, 98, 95));
}

TEST(WindowPicture, FourThirdsStretchesTheFourHundredLinesOverFiveHundredAndForty)
{
    const SurfacePointer surface = make_surface(720, 540);
    host::WindowPicture window(true);
    const pc::RgbImage picture = numbered_picture();
    window.draw(picture, *surface, true);
    for (int y = 0; y < 540; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(pixel_at(*surface, 5, y), colour_of(picture, 5, static_cast<unsigned>(y * 400 / 540)));
    }
    EXPECT_EQ(pixel_at(*surface, 5, 539), colour_of(picture, 5, 399));
}

// 8-dot text, 640 dots a line, at 4:3: 480 lines, in a window that has room
// for one scale of it.
TEST(WindowPicture, FourThirdsOf640DotsIs480Lines)
{
    const SurfacePointer surface = make_surface(700, 500);
    host::WindowPicture window(true);
    const pc::RgbImage picture = numbered_picture(640);
    window.draw(picture, *surface, true);
    const int left = (700 - 640) / 2;
    const int top = (500 - 480) / 2;
    for (int y = 0; y < 480; y += 7) {
        SCOPED_TRACE(y);
        EXPECT_EQ(pixel_at(*surface, left + 639, top + y),
                  colour_of(picture, 639, static_cast<unsigned>(y * 400 / 480)));
    }
    EXPECT_EQ(pixel_at(*surface, left + 5, top - 1), 0u) << "black above the picture";
    EXPECT_EQ(pixel_at(*surface, left + 5, top + 480), 0u) << "and below it";
}

// 28 rows of a 14-line font are 392 lines: drawn unstretched where the
// 400 lines' picture would start, the last 8 lines black.
TEST(WindowPicture, A392LinePictureIsNotStretchedOverThe400Lines)
{
    const SurfacePointer surface = make_surface(1280, 800);
    host::WindowPicture window(false);
    pc::RgbImage picture = numbered_picture(640);
    picture.height = 392;
    picture.rgb.resize(size_t{picture.width} * picture.height * 3);
    window.draw(picture, *surface, true);
    for (int y = 0; y < 784; y += 5) {
        SCOPED_TRACE(y);
        EXPECT_EQ(pixel_at(*surface, 1279, y), colour_of(picture, 639, static_cast<unsigned>(y / 2)));
    }
    for (int y = 784; y < 800; ++y)
        EXPECT_EQ(pixel_at(*surface, 700, y), 0u) << "line " << y << " is below the picture";
}

// Windows narrower or shorter than the picture, down to one pixel: the
// picture shrunk to fit with its shape kept, and every changed rectangle
// inside the surface, which the window system requires of an update.
TEST(WindowPicture, AWindowSmallerThanThePictureShowsItShrunkAndUpdatesOnlyInsideIt)
{
    struct Case {
        int width, height;
        SDL_Rect shown; // where the shrunk picture lies
    };
    const Case cases[] = {
        {719, 400, {0, 0, 719, 399}}, {512, 400, {0, 58, 512, 284}}, {1500, 100, {660, 0, 180, 100}},
        {513, 31, {229, 0, 55, 30}},  {100, 31, {22, 0, 55, 30}},    {720, 1, {359, 0, 1, 1}},
        {1, 400, {0, 199, 1, 1}},     {1, 1, {0, 0, 1, 1}},
    };
    host::WindowPicture window(false);
    pc::RgbImage picture = numbered_picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const SurfacePointer surface = make_surface(c.width, c.height);
        const SDL_Rect whole = window.draw(picture, *surface, false);
        EXPECT_EQ(whole.w, c.width);
        EXPECT_EQ(whole.h, c.height);
        // The picture's corners at the corners of where it is shown, black
        // around it.
        EXPECT_EQ(pixel_at(*surface, c.shown.x + c.shown.w - 1, c.shown.y + c.shown.h - 1),
                  colour_of(picture, static_cast<unsigned>((c.shown.w - 1) * 720 / c.shown.w),
                            static_cast<unsigned>((c.shown.h - 1) * 400 / c.shown.h)));
        if (c.shown.x > 0) {
            EXPECT_EQ(pixel_at(*surface, c.shown.x - 1, c.shown.y), 0u);
        }
        if (c.shown.y > 0) {
            EXPECT_EQ(pixel_at(*surface, c.shown.x, c.shown.y - 1), 0u);
        }

        // A change in the last cell of the last row, then in the first.
        for (unsigned top : {384u, 0u}) {
            for (unsigned y = top; y < top + 16; ++y) {
                for (unsigned x = top == 0 ? 0 : 711; x < (top == 0 ? 9u : 720u); ++x)
                    picture.rgb[(y * picture.width + x) * 3] ^= 0xFF;
            }
            const SDL_Rect changed = window.draw(picture, *surface, false);
            SCOPED_TRACE(testing::Message() << "change at line " << top << ": " << changed.x << ","
                                            << changed.y << " " << changed.w << "x" << changed.h);
            EXPECT_GE(changed.x, 0);
            EXPECT_GE(changed.y, 0);
            EXPECT_LE(changed.x + changed.w, c.width);
            EXPECT_LE(changed.y + changed.h, c.height);
        }
    }
}

// Through SDL's renderer (here its software one, drawing into a surface)
// the texture is scaled to the very pixels the window's own pixels get at
// every whole-number scale. (At 4:3 and shrunk, a renderer samples each
// pixel's centre, so which lines repeat may differ by one.)
// A page scrolled: the picture drawn last moved by some lines, new lines
// coming in at the edge. Drawn as moved, the window's pixels are those of
// the new picture drawn whole into a fresh window, at every scale, at 4:3
// and shrunk (which draw every line again), up and down, and where black
// bands leave some lines as they were.
TEST(WindowPicture, APictureThatMovedIsDrawnAsTheNewPictureWhole)
{
    struct Case {
        const char* what;
        int width, height;
        bool aspect;
        int lines;
        bool banded;
    };
    const Case cases[] = {
        {"scale 1, up", 720, 400, false, 8, false},
        {"scale 2, up", 1500, 850, false, 8, false},
        {"scale 3, down", 2160, 1200, false, -8, false},
        {"scale 2, a whole row down", 1440, 800, false, -16, false},
        {"4:3 at scale 1", 720, 540, true, 8, false},
        {"shrunk", 500, 300, false, -8, false},
        {"scale 2, black bands, up", 1440, 800, false, 8, true},
        {"scale 3, black bands, down", 2160, 1200, false, -8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::RgbImage before = numbered_picture();
        for (unsigned y = 0; y < before.height && c.banded; ++y) {
            if (y % 40 < 20) std::fill_n(&before.rgb[y * before.width * 3], before.width * 3, uint8_t{0});
        }
        pc::RgbImage now = before;
        const size_t line_bytes = size_t{now.width} * 3;
        const unsigned by = static_cast<unsigned>(std::abs(c.lines));
        pc::move_lines(now.rgb.data(), line_bytes, line_bytes, now.height, c.lines);
        const pc::PictureArea came_in = c.lines > 0
                                            ? pc::PictureArea{0, now.height - by, now.width, now.height}
                                            : pc::PictureArea{0, 0, now.width, by};
        for (unsigned y = came_in.top; y < came_in.bottom; ++y) {
            for (size_t i = 0; i < line_bytes; ++i)
                now.rgb[y * line_bytes + i] = static_cast<uint8_t>(i * 7 + y);
        }

        const SurfacePointer moved = make_surface(c.width, c.height);
        host::WindowPicture window(c.aspect);
        window.draw(before, *moved, true);
        const SDL_Rect sent = window.draw_moved(now, *moved, c.lines, came_in);
        const SurfacePointer whole = make_surface(c.width, c.height);
        host::WindowPicture fresh(c.aspect);
        fresh.draw(now, *whole, true);
        EXPECT_EQ(pixels_differing(*moved, *whole), 0);
        if (c.banded) continue;
        // Every line moved: the whole picture is sent, and no more.
        const host::WindowLayout layout = host::window_layout(720, 400, c.aspect, c.width, c.height);
        EXPECT_EQ(sent.x, layout.left);
        EXPECT_EQ(sent.y, layout.top);
        EXPECT_EQ(sent.w, layout.width);
        EXPECT_EQ(sent.h, layout.height);
    }
}

// The window as the window system holds it: updates put rectangles of
// the surface into it.
void put(SDL_Surface& window, const SDL_Surface& surface, const SDL_Rect& rect)
{
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        for (int x = rect.x; x < rect.x + rect.w; ++x)
            static_cast<Uint32*>(window.pixels)[y * window.pitch / 4 + x] = pixel_at(surface, x, y);
    }
}

// Lines [top, bottom) of `picture` turned to other colours from column
// `left` to `right`, each line from a little further right than the one
// before, four by four.
void change(pc::RgbImage& picture, unsigned top, unsigned bottom, unsigned left, unsigned right)
{
    for (unsigned y = top; y < bottom; ++y) {
        for (unsigned x = left + y % 4 * 3; x < right; ++x)
            picture.rgb[(y * picture.width + x) * 3 + 1] ^= 0x5A;
    }
}

// `rows` rows of `image` from row `first` on, as a surface of their own.
SurfacePointer view_of(SDL_Surface& image, int first, int rows)
{
    return SurfacePointer(
        SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint32*>(image.pixels) + first * image.pitch / 4,
                                           image.w, rows, 32, image.pitch, SDL_PIXELFORMAT_RGB888),
        &SDL_FreeSurface);
}

// Pages scrolled in a view of a taller image, the rest of which holds
// other pixels: each frame the view starts as many rows further on (or
// back) as the picture moved, and what is drawn and sent then must make
// both the view and the window show the picture drawn whole: the lines
// that came in, changed only in part, the black around the picture, a row
// that changed in the move, and a frame that only changes two lines; in a
// picture whose every line differs, and in one of black bands whose lines
// are black right of a column that differs from line to line, where only
// part of what moved shows something else.
TEST(WindowPicture, APictureScrolledByMovingTheViewIsTheNewPictureWhole)
{
    struct Frame {
        const char* what;
        int lines; // 0: not moved, two lines changed
        bool row_changed;
    };
    const Frame frames[] = {
        {"down", -8, false},
        {"up, a row changed in the move", 8, true},
        {"two lines far apart", 0, false},
        {"up a whole row", 16, false},
        {"down again, a row changed", -8, true},
    };
    for (const auto& [scale, sparse] : {std::pair{1, false}, std::pair{2, false}, std::pair{3, false},
                                        std::pair{1, true}, std::pair{3, true}}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << (sparse ? ", black bands" : ""));
        const int width = 720 * scale + 10;
        const int height = 400 * scale + 6; // three rows of black above and below
        const SurfacePointer image = make_surface(width, 3 * height);
        for (int y = 0; y < image->h; ++y) {
            for (int x = 0; x < width; ++x)
                static_cast<Uint32*>(image->pixels)[y * image->pitch / 4 + x] =
                    static_cast<Uint32>(x * 31 + y);
        }
        int first_row = height;
        SurfacePointer view = view_of(*image, first_row, height);
        const SurfacePointer window = make_surface(width, height);
        host::WindowPicture drawn(false);
        pc::RgbImage picture = numbered_picture();
        for (unsigned y = 0; y < picture.height && sparse; ++y) {
            const unsigned black_from = y % 40 < 20 ? 0 : 200 + y % 7 * 50;
            std::fill(&picture.rgb[(y * picture.width + black_from) * 3],
                      &picture.rgb[(y + 1) * picture.width * 3], uint8_t{0});
        }
        put(*window, *view, drawn.draw(picture, *view, true));
        for (const Frame& f : frames) {
            SCOPED_TRACE(f.what);
            std::vector<SDL_Rect> sent;
            if (f.lines == 0) {
                change(picture, 10, 11, 5, 20);
                change(picture, 390, 391, 700, 710);
                sent.push_back(drawn.draw_area(picture, *view, pc::PictureArea{0, 0, 720, 400}, false));
            } else {
                // What came in is what was there before, changed in part.
                const size_t line_bytes = size_t{picture.width} * 3;
                const unsigned by = static_cast<unsigned>(std::abs(f.lines));
                pc::move_lines(picture.rgb.data(), line_bytes, line_bytes, picture.height, f.lines);
                pc::PictureArea area =
                    f.lines > 0 ? pc::PictureArea{0, 400 - by, 720, 400} : pc::PictureArea{0, 0, 720, by};
                change(picture, area.top, area.bottom, 100, 300);
                if (f.row_changed) {
                    change(picture, 192, 208, 50, 80);
                    area.top = std::min(area.top, 192u);
                    area.bottom = std::max(area.bottom, 208u);
                }
                const int rows = drawn.rows_to_scroll(picture, *view, f.lines);
                ASSERT_EQ(rows, f.lines * scale);
                first_row += rows;
                view = view_of(*image, first_row, height);
                drawn.draw_scrolled(picture, *view, f.lines, area, sent);
            }
            for (const SDL_Rect& rect : sent)
                put(*window, *view, rect);
            const SurfacePointer whole = make_surface(width, height);
            host::WindowPicture fresh(false);
            fresh.draw(picture, *whole, true);
            EXPECT_EQ(pixels_differing(*view, *whole), 0) << "in the view";
            EXPECT_EQ(pixels_differing(*window, *whole), 0) << "in the window";
        }
    }
}

// Where moving the view cannot show the picture moved, it is not moved:
// a 4:3 picture repeats some lines more often than others, a shrunk one
// leaves some out, and a window of another size draws the picture whole.
TEST(WindowPicture, TheViewIsNotMovedWhereLinesAreNotDrawnAtOneWholeScale)
{
    struct Case {
        const char* what;
        bool aspect;
        int width, height;         // drawn in
        int now_width, now_height; // then scrolled in
        int rows;
    };
    const Case cases[] = {
        {"scale 2", false, 1440, 800, 1440, 800, 16},
        {"4:3", true, 720, 540, 720, 540, 0},
        {"shrunk", false, 500, 300, 500, 300, 0},
        {"resized", false, 1440, 800, 1500, 850, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SurfacePointer before = make_surface(c.width, c.height);
        host::WindowPicture drawn(c.aspect);
        const pc::RgbImage picture = numbered_picture();
        drawn.draw(picture, *before, true);
        const SurfacePointer now = make_surface(c.now_width, c.now_height);
        EXPECT_EQ(drawn.rows_to_scroll(picture, *now, 8), c.rows);
    }
}

TEST(WindowTexture, ShowsTheSamePixelsAsTheWindowsOwnPixelsAndOnlyTheChangeIsNew)
{
    struct Case {
        int width, height;
        bool aspect;
    };
    for (const Case& c : {Case{720, 400, false}, Case{1440, 800, false}, Case{1500, 850, false},
                          Case{2160, 1200, false}, Case{3000, 1300, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.aspect ? " 4:3" : ""));
        pc::RgbImage picture = numbered_picture();
        const SurfacePointer own = make_surface(c.width, c.height);
        host::WindowPicture window(c.aspect);
        window.draw(picture, *own, true);

        const SurfacePointer target = make_surface(c.width, c.height);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        {
            host::WindowTexture texture(*renderer, c.aspect);
            std::string error;
            ASSERT_TRUE(texture.show(picture, pc::PictureArea{}, true, error)) << error;
            // A changed cell only: the rest of the texture is kept.
            for (unsigned y = 80; y < 96; ++y) {
                for (unsigned x = 90; x < 99; ++x)
                    picture.rgb[(y * picture.width + x) * 3 + 1] ^= 0x55;
            }
            ASSERT_TRUE(texture.show(picture, pc::PictureArea{90, 80, 99, 96}, false, error)) << error;
            window.draw(picture, *own, false);
        }
        SDL_DestroyRenderer(renderer);
        int differing = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x)
                differing += (pixel_at(*own, x, y) & 0xFFFFFF) != (pixel_at(*target, x, y) & 0xFFFFFF);
        }
        EXPECT_EQ(differing, 0);
    }
}

using namespace std::chrono_literals;

TEST(CellviewWindow, RunsOnSdlsDummyDriverUntilAskedToEnd)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(CELLVIEW_COMMAND, CELLVIEW_COMMAND, "--window", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(500ms);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the window front end ended by itself";
    kill(pid, SIGTERM);
    const auto give_up = std::chrono::steady_clock::now() + 3s;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < give_up) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        std::this_thread::sleep_for(10ms);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status)) << "SDL turns SIGTERM into a request to close the window";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Without a display SDL would run on a driver that shows nothing: the
// viewer says so instead of running unseen, in its own one line, with
// nothing from the libraries before it (libwayland speaks up when
// XDG_RUNTIME_DIR is not set, as in a container). A display named that
// does not answer is named in the line.
TEST(CellviewWindow, WithoutADisplayItSaysSoInOneLineInsteadOfRunningUnseen)
{
    struct Case {
        std::vector<std::string> environment;
        const char* says;
    };
    const Case cases[] = {
        {{},
         "cellview: there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"},
        {{"DISPLAY=:no-such-display"},
         "cellview: cannot open a window: no X display answers at "
         "DISPLAY=:no-such-display\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.empty() ? "no display" : c.environment.front());
        // SDL's X11 video, giving up, leaves libdbus's buffer behind for a
        // sanitizer build to report.
        const std::string leaks =
            std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + LEAK_SUPPRESSIONS;
        std::vector<std::string> arguments = {"-u", "DISPLAY",        "-u", "WAYLAND_DISPLAY",
                                              "-u", "SDL_VIDEODRIVER"};
        arguments.insert(arguments.end(), {"-u", "XDG_RUNTIME_DIR", leaks});
        arguments.insert(arguments.end(), c.environment.begin(), c.environment.end());
        arguments.insert(arguments.end(), {CELLVIEW_COMMAND, "--window"});
        const test::CommandRun run = test::run_command("env", arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, c.says);
    }
}

} // namespace
