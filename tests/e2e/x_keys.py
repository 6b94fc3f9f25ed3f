#!/usr/bin/env python3
"""x_keys.py COUNT KEY: types KEY (an X keysym name, e.g. 1 or Down) COUNT
times through the XTest extension, from one connection, as fast as the X
server takes them (xdotool takes a thousand times longer); ends once the
server has handled every one. Says on standard output how many it has
handled, at every 10,000."""
import ctypes
import ctypes.util
import sys


def main(argv):
    count, key = int(argv[1]), argv[2]
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    # Xvfb turns a connection away now and then while others come and go.
    display = next((d for d in (x11.XOpenDisplay(None) for _ in range(3)) if d), None)
    if not display:
        print("cannot open the display", file=sys.stderr)
        return 1
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(key.encode()))
    if not code:
        print("no key for %s" % key, file=sys.stderr)
        return 1
    for i in range(count):
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
        xtst.XTestFakeKeyEvent(display, code, 0, 0)
        if i % 500 == 499:
            x11.XSync(display, 0)
        if i % 10000 == 9999:
            print(i + 1, flush=True)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
