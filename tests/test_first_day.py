"""A new user's first day with the graphical program, from an empty home to a second computer.

The window takes keys in the order in which they were pressed, so the test waits only for what happens off
the window's thread: by a file, the window's title or a colour that appears.
"""

import os
import socket
import tomllib
from contextlib import contextmanager

import pytest

from rig.account import Account
from rig.common import LOOPBACK, PATIENCE, wait_until
from rig.desktop import DesktopProgram

PASSPHRASE = "correct horse"
PROFILE = "workbench"
FOLDER_ICON = "#6aa1ff"
# Taller than the line under a tab and the dots of the spinner.
FOLDER_ICON_HEIGHTS = range(7, 17)
# GTK's picker completes a path while it is typed, which makes the outcome a matter of timing.
ZENITY = """#!/bin/sh
answer="$HOME/${2#--title=}"
cat "$answer" && rm "$answer"
"""


class User:
    """Someone in front of a window."""

    def __init__(self, window, account, area_of, main_button):
        self.window = window
        self.account = account
        self._area_of = area_of
        self._main_button = main_button
        self._last_button = None

    def choose(self, menu, entry, nth=1):
        """Chooses the `nth` enabled entry of a menu among those with the same initial."""
        self.window.press("F10", menu[0].lower(), "End", *entry[0].lower() * nth, "Return")

    def see_folder_icon(self):
        self._area_of(self.window, FOLDER_ICON, heights=FOLDER_ICON_HEIGHTS)

    def see_main_button(self):
        """Waits for a dialog's main button, other than the one seen last."""
        self._last_button = self._main_button.find(self.window, self._last_button)
        return self._last_button

    def click_main_button(self):
        self._last_button = self._main_button.click(self.window, self._last_button)

    @contextmanager
    def picking(self, title, path):
        """Answers the file picker that the block opens: under Wine the real one, on Linux a stand-in."""
        if self.account.windows:
            yield
            picker = self.window.wait_for_window(title)
            self.window.type(self.account.path(path) + "\n")
            wait_until(lambda: picker not in self.window.windows(), "the picker to close")
            self.window.wait_for_window(" - brisvane")
        else:
            answer = self.account.home / title
            answer.write_text(str(path))
            yield
            wait_until(lambda: not answer.exists(), f"the picker {title!r}")

    def set_title(self, title):
        """Has the remote shell set the window's title, and waits for that."""
        self.window.type(rf"printf '\033]2;{title}\a'" + "\n")
        self.window.wait_for_window(title)

    def stored(self, name):
        """What a file of the configuration folder holds now."""
        file = self.account.config_folder / name
        return file.read_text(encoding="utf-8") if file.exists() else ""

    def profiles(self):
        return tomllib.loads(self.stored("profiles.toml")).get("profiles")


def generate_key(user, display):
    """Returns the line for authorized_keys, as it is copied."""
    user.choose("Tools", "Generate key pair")
    user.see_main_button()
    user.window.type(f"me@desk\t\t{PASSPHRASE}\t{PASSPHRASE}\n")
    user.click_main_button()
    paste = "xclip -selection clipboard -out || true"
    line = wait_until(lambda: display.run("sh", "-c", paste, timeout=PATIENCE), "the public key")
    assert (user.account.home / ".ssh/id_ecdsa.pub").read_text() == line + "\n"
    user.window.press("Escape")
    return line


def make_profile(user, sshd):
    key = user.account.home / ".ssh/id_ecdsa"
    # From the search past "All" to "New...".
    user.window.type("\t\t\n")
    with user.picking("Choose a private key file", key):
        user.window.type(f"{PROFILE}\t\t\t\t{sshd.host}\t{sshd.port}\t{sshd.user}\t\n")
    # Back through the fields and round past "Cancel" to "Save".
    user.window.press(*["shift+Tab"] * 10, "Return")
    [profile] = wait_until(user.profiles, "the profile")
    assert (profile["name"], profile["identity_files"]) == (PROFILE, [user.account.path(key)])


def connect(user, sshd):
    user.window.type(PROFILE + "\n")
    user.click_main_button()
    wait_until(lambda: user.stored("known_hosts") == sshd.known_hosts(), "the host key to be saved")
    user.see_main_button()
    user.window.type(PASSPHRASE + "\n")
    user.window.wait_for_window("logged in")


def download(user, sshd):
    (sshd.home / "report.txt").write_text("all is well")
    folder = user.account.home / "inbox"
    folder.mkdir()
    user.choose("Connection", "Remote files")
    user.see_folder_icon()
    # Back past "Close" and "Upload here" to the last file.
    user.window.press(*["shift+Tab"] * 3, "space")
    with user.picking("Download into", folder):
        user.click_main_button()
    wait_until((folder / "report.txt").exists, "the download")
    assert (folder / "report.txt").read_text() == "all is well"
    user.window.press("Escape")


def forward_a_port(user, sshd):
    with socket.create_server((LOOPBACK, 0)) as spare:
        port = spare.getsockname()[1]

    def greeting():
        try:
            with socket.create_connection((LOOPBACK, port), PATIENCE) as connection:
                return connection.recv(64)
        except ConnectionRefusedError:
            return None

    user.choose("Connection", "Port forwards")
    user.window.type(f"\t\t\t{port}\t{sshd.host}\t{sshd.port}\t\n")
    assert wait_until(greeting, "the forward").startswith(b"SSH-2.0-")
    user.window.press("Escape")


def record_and_play(user):
    user.choose("File", "Start recording", nth=2)
    [recording] = wait_until(lambda: list(user.account.data_folder.glob("recordings/*")), "the recording")
    user.set_title("on the record")
    user.choose("File", "Stop recording", nth=2)
    user.set_title("off the record")
    with user.picking("Play a recording", recording):
        user.choose("File", "Play a recording")
    user.window.wait_for_window("on the record")
    assert b"off the record" not in recording.read_bytes()


def remove_host_key(user, sshd):
    user.choose("Tools", "Known hosts")
    user.window.type(f"{sshd.host}:{sshd.port}\t\n\t\n")
    wait_until(lambda: not user.stored("known_hosts"), "the host key to go")
    user.window.press("Escape")


def export_to(user, file):
    user.window.press("ctrl+shift+t")
    with user.picking("Export settings and profiles", file):
        user.choose("File", "Export settings and profiles")
    wait_until(file.exists, "the export")


def import_from(user, file):
    with user.picking("Import settings and profiles", file):
        user.choose("File", "Import settings and profiles")
    user.click_main_button()
    wait_until(user.profiles, "the import")


@pytest.fixture
def newcomer(area_of, display, main_button, program, start, tmp_path, windows):
    """Starts the program for a user with an empty home."""
    (tmp_path / "zenity").write_text(ZENITY)
    (tmp_path / "zenity").chmod(0o700)
    search_path = {"PATH": f"{tmp_path}:{os.environ['PATH']}"}

    def arrive():
        account = start(Account(windows, display))
        argv = account.command(program("brisvane-app"))
        window = start(DesktopProgram(argv, account.env | search_path, display, account.home))
        window.wait_for_window(" - brisvane")
        return User(window, account, area_of, main_button)

    return arrive


def test_from_a_new_key_to_a_second_computer(display, newcomer, sshd, tmp_path):
    with open(sshd.home / ".bash_profile", "a") as login:
        print(r"printf '\033]2;logged in\a'", file=login)
    exported = tmp_path / "settings.toml"

    user = newcomer()
    sshd.authorize(generate_key(user, display))
    make_profile(user, sshd)
    connect(user, sshd)
    download(user, sshd)
    forward_a_port(user, sshd)
    record_and_play(user)
    remove_host_key(user, sshd)
    export_to(user, exported)
    user.window.close_window()
    user.click_main_button()
    assert user.window.wait_for_exit() == 0

    elsewhere = newcomer()
    import_from(elsewhere, exported)
    assert elsewhere.profiles() == user.profiles()
