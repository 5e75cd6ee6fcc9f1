"""The user as whom a program under test runs."""

import os
from contextlib import ExitStack

from .common import new_folder, remove_folder
from .wine import Wine

# What would lead a program to the real user's agent, desktop, folders or language.
PERSONAL = ("SSH_", "XDG_", "LC_", "LANG", "DISPLAY", "XAUTHORITY", "WAYLAND_", "DBUS_", "WINEPREFIX")
# SDL unloads Mesa, Xlib and D-Bus at exit, so what they still hold shows as leaks that no suppression can name.
WINDOWED = {"LSAN_OPTIONS": "detect_leaks=0"}


class Account:
    """Empty per-user folders, on Linux or in a Wine of its own, with or without a display."""

    def __init__(self, windows=False, display=None):
        self.windows = windows
        self.display = display

    def __enter__(self):
        with ExitStack() as stack:
            folder = new_folder()
            stack.callback(remove_folder, folder)
            self.env = self._linux_environment(folder)
            if self.windows:
                self.wine = stack.enter_context(Wine(self.display))
                self.env.update(self.wine.variables)
                self.home = self.wine.profile
                self.config_folder = self.home / "AppData/Roaming/brisvane/config"
                self.data_folder = self.home / "AppData/Local/brisvane/data"
            else:
                self.home = folder / "home"
                self.config_folder = self.home / ".config/brisvane/config"
                self.data_folder = self.home / ".local/share/brisvane/data"
            self._cleanup = stack.pop_all()
        return self

    def __exit__(self, *_):
        self._cleanup.close()

    def command(self, program, *arguments):
        """The command line that runs a program. Arguments that are `Path`s are spelt its way."""
        words = [self.path(word) if isinstance(word, os.PathLike) else str(word) for word in arguments]
        return [*(["wine"] if self.windows else []), str(program), *words]

    def path(self, path):
        """How a program of this account names a path of the host."""
        return self.wine.windows_path(path) if self.windows and os.path.isabs(path) else str(path)

    def write_config(self, name, text):
        """Writes a file, such as known_hosts or config.toml, into the configuration folder."""
        self.config_folder.mkdir(parents=True, exist_ok=True)
        (self.config_folder / name).write_text(text, encoding="utf-8")

    def _linux_environment(self, folder):
        for name in ("home", "tmp", "run"):
            (folder / name).mkdir(mode=0o700)
        return {
            **{name: value for name, value in os.environ.items() if not name.startswith(PERSONAL)},
            "HOME": f"{folder}/home",
            "TMPDIR": f"{folder}/tmp",
            "XDG_CONFIG_HOME": f"{folder}/home/.config",
            "XDG_DATA_HOME": f"{folder}/home/.local/share",
            "XDG_RUNTIME_DIR": f"{folder}/run",
            "LANG": "C.UTF-8",
            **(self.display.variables | WINDOWED if self.display else {}),
        }
