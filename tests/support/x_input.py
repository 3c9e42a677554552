#!/usr/bin/env python3
"""A person at the keyboard and mouse of the X display that DISPLAY names,
played through the display's XTest extension: the X server delivers the
events to the window under the pointer or with the focus, as it delivers a
person's, with no window manager in between.

Usage: x_input.py action...
  click:X,Y   the pointer moved to (X, Y) of the screen, the left button
              pressed and released there
  key:NAME    a key by its keysym name (Return, Tab, Escape, F1, ...)
  text:TEXT   the keys of TEXT's characters (printable ASCII), Shift held
              for those that need it
"""
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                             ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XKeycodeToKeysym.restype = ctypes.c_ulong
x11.XKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

# The program sees each event before the next one comes, as it sees a
# person's.
PAUSE = 0.08


def settle(display):
    x11.XSync(display, 0)
    time.sleep(PAUSE)


def click(display, x, y):
    x11.XWarpPointer(display, 0, x11.XDefaultRootWindow(display), 0, 0, 0, 0, x, y)
    settle(display)
    for pressed in (1, 0):
        xtst.XTestFakeButtonEvent(display, 1, pressed, 0)
        settle(display)


def press(display, keysym):
    code = x11.XKeysymToKeycode(display, keysym)
    if not code:
        raise SystemExit("x_input: no key gives keysym 0x%x" % keysym)
    shift = x11.XKeycodeToKeysym(display, code, 0) != keysym
    shift_code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(b"Shift_L"))
    if shift:
        xtst.XTestFakeKeyEvent(display, shift_code, 1, 0)
    for pressed in (1, 0):
        xtst.XTestFakeKeyEvent(display, code, pressed, 0)
        settle(display)
    if shift:
        xtst.XTestFakeKeyEvent(display, shift_code, 0, 0)
        settle(display)


def main(actions):
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("x_input: the display cannot be opened")
    for action in actions:
        kind, _, value = action.partition(":")
        if kind == "click":
            x, y = (int(v) for v in value.split(","))
            click(display, x, y)
        elif kind == "key":
            keysym = x11.XStringToKeysym(value.encode())
            if not keysym:
                raise SystemExit("x_input: no keysym " + value)
            press(display, keysym)
        elif kind == "text":
            # Printable ASCII characters are their own keysyms.
            for c in value:
                press(display, ord(c))
        else:
            raise SystemExit("x_input: no action " + action)
    x11.XCloseDisplay(ctypes.c_void_p(display))


if __name__ == "__main__":
    main(sys.argv[1:])
