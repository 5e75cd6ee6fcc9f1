"""An X client of the benchmarks' own, which sends input as a device does and sees when a window's pixels change.

Programs such as xdotool are no use for timing input: each is a process to start, and `xdotool click` sleeps 100 ms
after the release, `xdotool key` 12 ms after each key event. Here one connection sends the input through XTEST and
then reads the window's pixels until they differ, so that what is timed is the window's answer.
"""

import ctypes
import os
import time

_X11 = ctypes.CDLL("libX11.so.6")
_XTEST = ctypes.CDLL("libXtst.so.6")

_X11.XOpenDisplay.restype = ctypes.c_void_p
_X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_X11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_X11.XFlush.argtypes = [ctypes.c_void_p]
_X11.XFree.argtypes = [ctypes.c_void_p]
_X11.XGetImage.restype = ctypes.c_void_p
_X11.XGetImage.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int
]
_X11.XStringToKeysym.restype = ctypes.c_ulong
_X11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_X11.XKeysymToKeycode.restype = ctypes.c_ubyte
_X11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_XTEST.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_XTEST.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2
LEFT_BUTTON = 1


class _Image(ctypes.Structure):
    """The head of Xlib's XImage, as far as the pixels."""

    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
    ]


class XClient:
    """A connection to the display that `variables` name (DISPLAY and XAUTHORITY), watching an area of a window:
    left, top, width and height in its pixels."""

    def __init__(self, variables, window, area):
        # Xlib reads them from the environment.
        saved = {name: os.environ.get(name) for name in variables}
        os.environ.update(variables)
        try:
            self._display = _X11.XOpenDisplay(None)
        finally:
            for name, value in saved.items():
                if value is None:
                    os.environ.pop(name)
                else:
                    os.environ[name] = value
        if not self._display:
            raise RuntimeError("the X display cannot be opened")
        self._window = window
        self._area = area

    def __enter__(self):
        return self

    def __exit__(self, *_):
        _X11.XCloseDisplay(self._display)

    def pixels(self):
        """The watched area's pixels as they are now."""
        left, top, width, height = self._area
        image = _X11.XGetImage(self._display, self._window, left, top, width, height, ALL_PLANES, Z_PIXMAP)
        if not image:
            raise RuntimeError("the window's pixels cannot be read")
        head = _Image.from_address(image)
        try:
            return ctypes.string_at(head.data, head.bytes_per_line * head.height)
        finally:
            _X11.XFree(head.data)
            _X11.XFree(image)

    def keys(self, *names):
        """Presses and releases each key in turn, by its X name such as "Alt_L" or "e"."""
        for name in names:
            code = _X11.XKeysymToKeycode(self._display, _X11.XStringToKeysym(name.encode()))
            _XTEST.XTestFakeKeyEvent(self._display, code, True, 0)
            _XTEST.XTestFakeKeyEvent(self._display, code, False, 0)
        _X11.XFlush(self._display)

    def click(self):
        """Presses and releases the left button where the pointer is."""
        _XTEST.XTestFakeButtonEvent(self._display, LEFT_BUTTON, True, 0)
        _XTEST.XTestFakeButtonEvent(self._display, LEFT_BUTTON, False, 0)
        _X11.XFlush(self._display)

    def seconds_to_change(self, act, limit=5):
        """How long after `act()` the watched area first shows other pixels."""
        before = self.pixels()
        started = time.perf_counter()
        act()
        while self.pixels() == before:
            if time.perf_counter() - started > limit:
                raise RuntimeError(f"the window did not change within {limit} s")
        return time.perf_counter() - started

    def wait_for(self, pixels, limit=5):
        """Waits until the watched area shows these pixels again."""
        deadline = time.monotonic() + limit
        while self.pixels() != pixels:
            if time.monotonic() > deadline:
                raise RuntimeError(f"the window did not come back within {limit} s")
