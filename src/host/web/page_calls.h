// What the module calls on the page (written in page_library.js).
#pragma once

#include <cstdint>

extern "C" {

// Draws a picture of RGBA pixels on the page's canvas: the rectangle of
// columns [left, right) and lines [top, bottom) is new (none when it is
// empty), the rest as last drawn. `rgba` holds the picture's lines as a
// ring, row after row: line y of the picture is row (start + y) mod
// height, so that a picture that moved by whole lines is held without
// moving them.
void cellview_page_show(const uint8_t* rgba, unsigned width, unsigned height, unsigned start, unsigned left,
                        unsigned top, unsigned right, unsigned bottom, double frame);
// Suspends the run until the browser next paints, or 50 ms at the most.
void cellview_page_wait_for_paint();
// Suspends the run for good: the page keeps what it shows.
void cellview_page_hold();
// A message for the visitor, in the page's message area.
void cellview_page_say(const char* message);
// What the page shown is (its title, artist, group and date), in UTF-8,
// for the caption line under the canvas; empty on the menu. Called when it
// changes, with the frame that shows the change.
void cellview_page_caption(const char* caption);
// The program ended with `exit_code`.
void cellview_page_ended(int exit_code);
}
