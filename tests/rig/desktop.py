"""A graphical program on a display, worked with a real keyboard and pointer."""

import subprocess
import tempfile

from .common import PATIENCE, RigError, wait_until

# The theme's accent, which fills the main button of a page or dialog.
MAIN_BUTTON = "#2f6fe0"
# It tells a button from a menu title, a chip or a progress bar, which have its colour.
BUTTON_HEIGHT = 28


class DesktopProgram:
    """Runs `argv` until the context is left. Input goes to `window`, the one that was last waited for."""

    def __init__(self, argv, env, display, cwd=None):
        self.display = display
        self.window = None
        self._log = tempfile.NamedTemporaryFile()
        self.process = subprocess.Popen(
            argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log
        )

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.process.kill()
        self.process.wait()
        self._log.close()

    def output(self):
        """What the program has written to its standard output and error."""
        with open(self._log.name, errors="replace") as file:
            return file.read()

    def xdotool(self, *arguments):
        return self.display.run("xdotool", *arguments, timeout=PATIENCE)

    def windows(self):
        """The titles of the display's windows by their ids, oldest first."""
        listing = self.display.run("xprop", "-root", "_NET_CLIENT_LIST").partition("#")[2]
        ids = listing.replace(",", " ").split()
        try:
            return {window: self.xdotool("getwindowname", window).rstrip("\n") for window in ids}
        except RigError:
            # One of them has closed in the meantime.
            return self.windows()

    def wait_for_window(self, title=""):
        """Waits for a window whose title contains `title`, gives it the focus and returns its id."""

        def find():
            if self.process.poll() is not None:
                raise RigError(f"the program ended with {self.process.returncode}:\n{self.output()}")
            return [window for window, name in self.windows().items() if title in name]

        self.window = wait_until(find, lambda: f"a window {title!r} among {self.windows()}")[-1]
        self.xdotool("windowactivate", "--sync", self.window)
        return self.window

    def type(self, text):
        """Types text, in which a line feed stands for the Return key."""
        self.xdotool("type", "--", text.replace("\n", "\r"))

    def press(self, *keys):
        """Presses keys or chords by their X names, such as "Return" and "ctrl+shift+t"."""
        self.xdotool("key", *keys)

    def click(self, x, y, button=1):
        """Clicks at a pixel of the window."""
        self.xdotool("mousemove", "--window", self.window, x, y, "click", button)

    def close_window(self):
        """Asks the window to close, as its close button does."""
        self.press("alt+F4")

    def screenshot(self, path):
        return self.display.screenshot(path, self.window or "root")

    def wait_for_exit(self):
        return self.process.wait(PATIENCE)
