#!/usr/bin/env python3
"""Writes a rectangle of the X screen in DISPLAY to standard output as a
binary PPM: screen_area.py LEFT TOP WIDTH HEIGHT.

One GetImage of the root window, and nothing else. xwd -root reads each
window that has a visual or colormap of its own (DOSBox's has) with a
GetImage of that window, from a list of windows made before; a window
resized in between (DOSBox changing its video mode) makes that request
fail with BadMatch. A GetImage of the root window fails only for a
rectangle that leaves the screen, whatever the windows on it do.
"""

import ctypes
import sys


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixel masks.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


Z_PIXMAP = 2
LSB_FIRST = 0
ALL_PLANES = ctypes.c_ulong(-1).value


def fail(message):
    sys.stderr.write(f"screen_area.py: {message}\n")
    sys.exit(1)


class XErrorEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("resourceid", ctypes.c_ulong),
        ("serial", ctypes.c_ulong),
        ("error_code", ctypes.c_ubyte),
        ("request_code", ctypes.c_ubyte),
        ("minor_code", ctypes.c_ubyte),
    ]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(XErrorEvent))


def main():
    if len(sys.argv) != 5:
        fail("usage: screen_area.py LEFT TOP WIDTH HEIGHT")
    left, top, width, height = (int(value) for value in sys.argv[1:])
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XSetErrorHandler.argtypes = [ERROR_HANDLER]

    display = xlib.XOpenDisplay(None)
    if not display:
        fail("cannot open the display")
    # Xlib's own handler would end the process on an error; this one keeps
    # it, so that the failed request is named.
    errors = []

    def note_error(_display, event):
        errors.append(f"error {event.contents.error_code} from request {event.contents.request_code}")
        return 0

    handler = ERROR_HANDLER(note_error)
    xlib.XSetErrorHandler(handler)
    image_pointer = xlib.XGetImage(display, xlib.XDefaultRootWindow(display), left, top, width, height,
                                   ALL_PLANES, Z_PIXMAP)
    if not image_pointer:
        fail(f"no picture of {width}x{height}+{left}+{top}: {', '.join(errors) or 'no reason given'}")
    image = image_pointer.contents
    if image.bits_per_pixel != 32 or image.byte_order != LSB_FIRST:
        fail(f"{image.bits_per_pixel} bits a pixel, byte order {image.byte_order}: not the 32-bit pixels read here")
    shifts = []
    for mask in (image.red_mask, image.green_mask, image.blue_mask):
        if mask not in (0xFF, 0xFF00, 0xFF0000):
            fail(f"colour mask {mask:#x}: not the 8-bit channels read here")
        shifts.append(mask.bit_length() // 8 - 1)
    raw = ctypes.string_at(image.data, image.bytes_per_line * height)
    rgb = bytearray(width * height * 3)
    for row in range(height):
        line = raw[row * image.bytes_per_line:row * image.bytes_per_line + width * 4]
        start = row * width * 3
        for channel, byte in enumerate(shifts):
            rgb[start + channel:start + width * 3:3] = line[byte::4]
    sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (width, height))
    sys.stdout.buffer.write(bytes(rgb))


main()
