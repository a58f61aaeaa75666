#!/usr/bin/python3
# Reads a window's _NET_WM_ICON as `xprop -notype 32c` prints it and says
# which sizes it holds, one "WxH" a line in the property's order. Given PNG
# files too, it checks that the image of each one's size has the file's
# pixels and exits 1 with the first difference when one does not: Qt keeps
# a window icon premultiplied, so a colour may stray by what that rounding
# loses at the pixel's opacity (nothing where it is opaque).
#   window_icon.py XPROP_OUTPUT [PNG...]
import sys

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402


def images(text):
    _, _, values = text.partition("=")
    numbers = [int(v) for v in values.replace(",", " ").split()]
    found, at = {}, 0
    while at + 2 <= len(numbers):
        width, height = numbers[at], numbers[at + 1]
        found.setdefault((width, height), numbers[at + 2:at + 2 + width * height])
        print(f"{width}x{height}")
        at += 2 + width * height
    return found


def differs(path, argb):
    png = GdkPixbuf.Pixbuf.new_from_file(path)
    width, height, stride = png.get_width(), png.get_height(), png.get_rowstride()
    data, channels = png.get_pixels(), png.get_n_channels()
    if len(argb) != width * height:
        return f"{path}: the window has no {width}x{height} image"
    for y in range(height):
        for x in range(width):
            at = y * stride + x * channels
            want = list(data[at:at + 3]) + [data[at + 3] if channels == 4 else 255]
            pixel = argb[y * width + x]
            have = [(pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255, pixel >> 24]
            slack = 0 if want[3] == 255 else (256 if want[3] == 0 else 255 // want[3] + 1)
            if have[3] != want[3] or any(abs(h - w) > slack for h, w in zip(have[:3], want[:3])):
                return f"{path}: pixel {x},{y} is {have} (R,G,B,A) in the window, {want} in the file"
    return None


found = images(open(sys.argv[1]).read())
for path in sys.argv[2:]:
    png = GdkPixbuf.Pixbuf.new_from_file(path)
    why = differs(path, found.get((png.get_width(), png.get_height()), []))
    if why:
        print(why, file=sys.stderr)
        sys.exit(1)
