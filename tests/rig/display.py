"""An X display that nobody sees."""

import secrets

from .common import PATIENCE, SYSTEM_PATH, output_of
from .peer import Peer

# Xvfb picks a free display and reports it once it takes clients. The first key that xdotool sends makes the
# server change the core keyboard's map, and Openbox would then take its key grabs anew while that key and the
# next ones arrive: a first Alt+F4 could reach the window instead. So a key goes first, with nobody to see it.
# Openbox then says when it manages windows.
SCRIPT = """
mkfifo number
Xvfb -displayfd 3 -screen 0 "$1" -dpi "$2" -auth "$XAUTHORITY" -nolisten tcp -noreset 3>number &
read -r number <number || exit
rm number
DISPLAY=":$number" xdotool key shift || exit
DISPLAY=":$number" exec openbox --sm-disable --startup "sh -c 'echo :$number >$3'"
"""


class Display(Peer):
    """Xvfb with the window manager Openbox."""

    def __init__(self, width=1600, height=1000, dpi=96):
        super().__init__()
        self._screen = f"{width}x{height}x24"
        self._dpi = dpi

    @property
    def variables(self):
        """What a program needs in its environment to use this display."""
        return {"DISPLAY": self._ready_file.read_text().strip(), **self._environment()}

    def run(self, *argv, **options):
        """The output of an X program, such as xdotool, xclip or setxkbmap, that must succeed in time. A screenshot
        of a window that closes meanwhile, for one, would wait for ever."""
        options.setdefault("timeout", PATIENCE)
        return output_of(*argv, env={"PATH": SYSTEM_PATH, "LANG": "C.UTF-8", **self.variables}, **options)

    def screenshot(self, path, window="root"):
        """Saves the screen, or one window, as a PNG file and returns its path."""
        self.run("import", "-silent", "-window", window, f"png24:{path}")
        return path

    def _prepare(self):
        # One Xauthority entry for any address and display: a family, then four counted fields.
        fields = [b"", b"", b"MIT-MAGIC-COOKIE-1", secrets.token_bytes(16)]
        entry = b"\xff\xff" + b"".join(len(field).to_bytes(2, "big") + field for field in fields)
        (self.folder / "authority").write_bytes(entry)

    def _environment(self):
        return {"XAUTHORITY": str(self.folder / "authority")}

    def _command(self):
        return ["sh", "-c", SCRIPT, "sh", self._screen, self._dpi, self._ready_file]
