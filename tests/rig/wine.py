"""Wine, with a prefix and a server for each test.

Making a prefix takes seconds and most of a gigabyte, so that is done once, in the cache. A test's prefix
links to its system folder and copies only the registry. Tests therefore share no per-user folder, named
pipe, clipboard or desktop.
"""

import hashlib
import shutil
import subprocess
from pathlib import Path, PureWindowsPath

from provision import cache

from .common import PATIENCE, SYSTEM_PATH, new_folder, output_of, remove_folder
from .peer import Peer

USER = "tester"
QUIET = {
    "WINEDEBUG": "-all",
    # No offers to install Mono or Gecko, no menu entries, and no crash dialog to wait for.
    "WINEDLLOVERRIDES": "mscoree,mshtml,winemenubuilder.exe,winedbg.exe=",
    "USER": USER,
}
# From build 17763 on, SDL looks up Windows' dark mode functions by ordinal, and crashes on those Wine lacks.
SET_UP = r"""set -e
wine wineboot --init
wine winecfg -v win10
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v CurrentBuildNumber /d 17134 /f
wineserver --wait
"""


def _make_template(prefix):
    cache.say("wine: making a prefix")
    scratch = new_folder()
    env = {"PATH": SYSTEM_PATH, "HOME": scratch, "TMPDIR": scratch, "WINEPREFIX": prefix, **QUIET}
    try:
        output_of("sh", "-c", SET_UP, env=env)
    finally:
        remove_folder(scratch)


def template():
    """The prefix in the cache, from which the others are made."""
    version = output_of("dpkg-query", "--show", "libwine")
    digest = hashlib.sha256((version + SET_UP).encode()).hexdigest()[:12]
    return cache.ensure(cache.ROOT / "rig" / f"wine-{digest}", _make_template)


class Wine(Peer):
    """A running Wine with empty per-user folders. Its windows go to `display`, if there is one."""

    def __init__(self, display=None):
        super().__init__()
        self._display = display

    @property
    def variables(self):
        """What the `wine` command needs in its environment to run a program here."""
        display = self._display.variables if self._display else {}
        return {"WINEPREFIX": str(self._prefix), "TMPDIR": str(self.folder), **QUIET, **display}

    @property
    def profile(self):
        """The Windows user's profile folder."""
        return self._prefix / "drive_c" / "users" / USER

    def windows_path(self, path):
        """How a Windows program names an absolute path of the host."""
        path, drive_c = Path(path), self._prefix / "drive_c"
        if path.is_relative_to(drive_c):
            return str(PureWindowsPath("C:/", path.relative_to(drive_c)))
        return str(PureWindowsPath("Z:", path))

    def host_path(self, windows_path):
        """The host's name for an absolute Windows path."""
        path = PureWindowsPath(windows_path)
        root = {"C:": self._prefix / "drive_c", "Z:": Path("/")}[path.drive.upper()]
        return root.joinpath(*path.parts[1:])

    def add_share(self, server, share, folder):
        r"""Makes \\server\share name a folder of the host, as Wine has no network of its own."""
        place = self._prefix / "dosdevices" / "unc" / server
        place.mkdir(parents=True, exist_ok=True)
        (place / share).symlink_to(folder)

    def kill(self):
        # explorer.exe descends from the first program to need a desktop, with or without a display, so only Wine's
        # server can end it. Left alone, it would hold on to that program's output pipes.
        if self._keeper:
            env = {"PATH": SYSTEM_PATH, **self.variables}
            subprocess.run(["wineserver", "--kill"], env=env, check=False, timeout=PATIENCE)
        super().kill()

    def _prepare(self):
        source = template()
        self._prefix = self.folder / "prefix"
        for folder in ("dosdevices", "drive_c/users"):
            shutil.copytree(source / folder, self._prefix / folder, symlinks=True)
        # Desktop and its like point into a home that is gone, and file dialogs crash without them.
        for link in filter(Path.is_symlink, list(self.profile.iterdir())):
            link.unlink()
            link.mkdir()
        (self._prefix / "drive_c" / "windows").symlink_to(source / "drive_c" / "windows")
        for registry in source.glob("*.reg"):
            shutil.copy(registry, self._prefix)
        (self._prefix / ".update-timestamp").write_text("disable\n")

    def _environment(self):
        return self.variables

    def _command(self):
        # The first program starts Wine's services, which would hold on to a test's output pipes. Now and then the
        # loader's checks at that program's exit fail and it ends with an error, its services started all the same;
        # a second one then tells whether Wine runs.
        first = "wine cmd /c exit"
        script = f'wineserver --persistent && {{ {first} || {first}; }} && echo >"$0" && exec sleep infinity'
        return ["sh", "-c", script, self._ready_file]
