import os
import re
import secrets
import signal
import stat
import struct
import subprocess
import time

import pytest

from rig.common import wait_until
from rig.console import Console
from rig.desktop import DesktopProgram
from rig.memory import FREED_BLOCK_HEADER, memory_holds
from rig.ssh import generate_key


def test_the_window_opens_and_closing_it_ends_the_program(app):
    running = app()
    running.wait_for_window("brisvane")
    running.close_window()
    assert running.wait_for_exit() == 0


def test_first_connection_a_second_window_and_the_next_start(account, app, main_button, sshd):
    (sshd.home / ".bash_profile").write_text(r"""title() { printf '\033]2;%s\a' "$*"; }; title "grid $(stty size)" """)
    window = app("-p", sshd.port, "-i", sshd.client_key, f"{sshd.user}@{sshd.host}")
    main_button.click(window)
    window.wait_for_window("grid 24 80")
    assert (account.config_folder / "known_hosts").read_text() == sshd.known_hosts()

    window.type("kept=alive\n")
    window.press("ctrl+shift+t", "ctrl+Tab", "ctrl+shift+d")
    wait_until(lambda: len(window.windows()) == 2, "a second window")
    window.wait_for_window("Connections")
    window.wait_for_window("grid 24 80")
    window.type("title $kept\n")
    window.wait_for_window("alive")

    window.wait_for_window("Connections")
    window.close_window()
    main_button.click(window)
    assert window.wait_for_exit() == 0

    window = app()
    window.wait_for_window("Connections")
    window.wait_for_window(f"{sshd.user}@{sshd.host}")
    main_button.click(window)
    window.wait_for_window("grid ")


def start_a_logged_and_recorded_session(account, app, sshd):
    """A session whose log and recording hold "said 42", in a window that has shown it."""
    account.write_config("known_hosts", sshd.known_hosts())
    (sshd.home / ".bash_profile").write_text(r"""title() { printf '\033]2;%s\a' "$*"; }; title ready""")
    window = app("-p", sshd.port, "-i", sshd.client_key, f"{sshd.user}@{sshd.host}")
    window.wait_for_window("ready")
    for entry, folder in [("s", "logs"), ("ss", "recordings")]:
        window.press("F10", "f", "End", *entry, "Return")
        wait_until(lambda: list((account.data_folder / folder).glob("*")), f"the file in {folder}")
    window.type("echo said $((6 * 7)); title shown\n")
    window.wait_for_window("shown")
    return window


def records_of(recording):
    """The output of a ttyrec file, which must end where its last record does."""
    data, output = recording.read_bytes(), b""
    while data:
        assert len(data) >= 12, "a record's header is cut"
        _, _, length = struct.unpack("<III", data[:12])
        assert len(data) >= 12 + length, "a record is cut"
        output, data = output + data[12 : 12 + length], data[12 + length :]
    return output


def assert_kept_and_disconnected(account, sshd):
    assert f'host = "{sshd.host}"' in (account.config_folder / "state.toml").read_text()
    wait_until(lambda: "Received disconnect from" in sshd.log(), "the server to hear the disconnect")


def assert_ended_as_after_quit(account, sshd, window, signalled_at):
    assert window.wait_for_exit() == 0
    # Logouts give a program seconds, not minutes, before they kill it.
    assert time.monotonic() - signalled_at < 5
    assert_kept_and_disconnected(account, sshd)
    [log] = (account.data_folder / "logs").glob("*")
    assert "said 42" in log.read_text(errors="replace")
    [recording] = (account.data_folder / "recordings").glob("*")
    assert b"said 42" in records_of(recording)


@pytest.mark.only("linux")
@pytest.mark.parametrize("signal_number", [signal.SIGTERM, signal.SIGHUP], ids=["SIGTERM", "SIGHUP"])
def test_a_signal_to_end_keeps_the_tabs_and_ends_at_once(account, app, sshd, signal_number):
    # What saves that were killed left, long ago and just now: a running copy may still be writing the latter.
    account.config_folder.mkdir(parents=True)
    killed, busy = (account.config_folder / f".profiles.toml.{name}.tmp" for name in ("Killed", "Busy00"))
    for path in killed, busy:
        path.write_bytes(b"x" * 1000)
        path.chmod(0o200)
    os.utime(killed, (time.time() - 3600,) * 2)

    window = start_a_logged_and_recorded_session(account, app, sshd)
    assert busy.exists() and not killed.exists()
    signalled_at = time.monotonic()
    window.process.send_signal(signal_number)
    assert_ended_as_after_quit(account, sshd, window, signalled_at)


@pytest.mark.only("linux")
@pytest.mark.parametrize("under_nohup", [False, True], ids=["", "SIGHUP ignored from the start"])
def test_ctrl_c_at_the_console_asks_and_a_signal_to_end_then_does_not(
    account, app, display, program, start, main_button, sshd, under_nohup
):
    def app_under_nohup(*arguments):
        argv = ["nohup", *account.command(program("brisvane-app"), *arguments)]
        window = start(DesktopProgram(argv, account.env, display, account.home))
        window.wait_for_window()
        return window

    window = start_a_logged_and_recorded_session(account, app_under_nohup if under_nohup else app, sshd)
    if under_nohup:
        # Heard, the hang-up would end the program before the Ctrl+C behind it could ask.
        window.process.send_signal(signal.SIGHUP)
    window.process.send_signal(signal.SIGINT)
    main_button.find(window)
    assert window.process.poll() is None
    signalled_at = time.monotonic()
    window.process.send_signal(signal.SIGTERM)
    assert_ended_as_after_quit(account, sshd, window, signalled_at)


def start_a_session_in_wine(account, display, program, start, sshd, console):
    account.write_config("known_hosts", sshd.known_hosts())
    (sshd.home / ".bash_profile").write_text(r"""printf '\033]2;ready\a'""")
    login = ["-p", sshd.port, "-i", account.path(sshd.client_key), f"{sshd.user}@{sshd.host}"]
    app = account.path(str(program("brisvane-app")))
    argv = ["wine", "wineconsole", "cmd", "/c", app, *login] if console else account.command(app, *login)
    window = start(DesktopProgram([str(word) for word in argv], account.env, display, account.home))
    window.wait_for_window("ready")
    return window


@pytest.mark.only("windows")
def test_closing_the_console_it_was_started_from_keeps_the_tabs(account, display, program, start, sshd):
    window = start_a_session_in_wine(account, display, program, start, sshd, console=True)
    # Wine's console ends its processes when its window closes, without the event that Windows sends them.
    closing = subprocess.run(
        account.command(program("brisvane-close-console"), "brisvane-app.exe"), env=account.env, timeout=60
    )
    assert closing.returncode == 0
    # Its window goes once the program has ended; wine's own process stays with the console.
    wait_until(lambda: not [name for name in window.windows().values() if "brisvane" in name], "the window to close")
    assert_kept_and_disconnected(account, sshd)


@pytest.mark.only("windows")
@pytest.mark.parametrize("how", [["--end-session"], ["--end-session", "--shutdown"]], ids=["logoff", "shutdown"])
def test_a_logoff_or_a_shutdown_keeps_the_tabs(account, display, program, start, sshd, how):
    window = start_a_session_in_wine(account, display, program, start, sshd, console=False)
    subprocess.run(["wine", "wineboot", *how], env=account.env, timeout=60)
    # Once the program has answered that the session may end, the system may end the process itself.
    window.wait_for_exit()
    assert_kept_and_disconnected(account, sshd)


@pytest.mark.only("linux")
def test_a_password_that_was_never_sent_is_wiped_with_its_tab(account, app, main_button, sshd):
    account.write_config("known_hosts", sshd.known_hosts())
    window = app("-p", sshd.port, f"{sshd.user}@{sshd.host}")
    prompt_button = main_button.find(window)

    password = secrets.token_hex(32)
    window.type(password)
    wait_until(lambda: memory_holds(window.process.pid, password), "the typed password")

    window.press("ctrl+shift+w")
    main_button.click(window, other_than=prompt_button)
    window.wait_for_window("Connections")
    wait_until(
        lambda: not memory_holds(window.process.pid, password[FREED_BLOCK_HEADER:]), "the password to be wiped"
    )


@pytest.mark.only("linux")
@pytest.mark.parametrize("secret_kind", ["password", "passphrase"])
def test_no_secret_is_in_memory_after_a_login(account, app, main_button, sshd, tmp_path, secret_kind):
    (sshd.home / ".bash_profile").write_text(r"printf '\033]2;logged in\a'")
    account.write_config("known_hosts", sshd.known_hosts())
    secret, options = sshd.password, []
    if secret_kind == "passphrase":
        secret = secrets.token_hex(16)
        sshd.authorize(generate_key(tmp_path / "key", passphrase=secret))
        options = ["-i", tmp_path / "key"]
    window = app("-p", sshd.port, *options, f"{sshd.user}@{sshd.host}")
    main_button.find(window)
    window.type(secret + "\n")
    window.wait_for_window("logged in")
    assert memory_holds(window.process.pid, "logged in")
    assert not memory_holds(window.process.pid, secret[FREED_BLOCK_HEADER:])


def test_bad_arguments_are_explained_in_the_console(account, program, start):
    argv = account.command(program("brisvane-app"), "-p", "0", "host")
    console = start(Console(argv, account.env, account.home))
    assert console.wait_for_exit() == 2
    console.wait_for("usage: brisvane-app")


def test_a_pipe_or_a_folder_for_the_settings_is_reported_and_kept(account, app, windows):
    # Wine itself would wait for a writer to open a pipe, so there a folder stands in for it.
    account.config_folder.mkdir(parents=True)
    settings = account.config_folder / "config.toml"
    (os.mkdir if windows else os.mkfifo)(settings)
    window = app()
    window.wait_for_window("Connections")
    window.close_window()
    assert window.wait_for_exit() == 0
    assert settings.is_dir() if windows else stat.S_ISFIFO(settings.stat().st_mode)


def test_a_japanese_window_names_the_port_of_its_session_in_japanese(account, app, sshd):
    account.write_config("config.toml", 'format_version = 1\nlanguage = "ja"\n')
    window = app("-p", sshd.port, f"{sshd.user}@{sshd.host}")
    window.wait_for_window(f"{sshd.user}@{sshd.host}、ポート {sshd.port} - brisvane")


@pytest.mark.only("windows")
@pytest.mark.parametrize("shared", [False, True], ids=["its own", "shared"])
def test_a_console_made_for_the_program_alone_is_let_go(account, display, program, start, shared):
    # A console of its own is what a start from the desktop gives; one that cmd shares is a start from it.
    app = account.path(str(program("brisvane-app")))
    argv = ["wine", "wineconsole", *(["cmd", "/c"] if shared else []), app]
    running = start(DesktopProgram(argv, account.env, display, account.home))
    running.wait_for_window(" - brisvane")

    def consoles():
        return [name for name in running.windows().values() if name.endswith(".exe")]

    if shared:
        assert consoles() == ["C:\\windows\\system32\\cmd.exe"]
    else:
        wait_until(lambda: not consoles(), "the console window to close")
    running.close_window()
    assert running.wait_for_exit() == 0


# At each size that it is given, the login paints its last row red and says its size in the title.
LAST_ROW_IN_RED = r"""
draw() {
    set -- $(stty size)
    printf '\033[?25l\033[2J\033[%s;1H\033[48;2;255;0;0m%*s\033[0m\033]2;grid %s %s\a' "$1" "$2" '' "$1" "$2"
}
trap draw WINCH
draw
while :; do sleep 60 & wait $!; done
"""
RED = "#ff0000"


def window_on_the_screen(window, screen):
    """Waits until the window lies on the screen, and the top and left of its frame too, and gives its size. Under
    Wine the system's idea of the frame's other sides may differ from the window manager's by a pixel."""

    def geometry():
        lines = window.display.run("xwininfo", "-id", window.window).splitlines()
        info = dict(line.strip().split(": ", 1) for line in lines if ": " in line)
        corner = ("Absolute upper-left X", "Absolute upper-left Y")
        x, y, width, height = (int(info[key]) for key in (*corner, "Width", "Height"))
        extents = window.display.run("xprop", "-id", window.window, "_NET_FRAME_EXTENTS").partition("=")[2]
        left, _, top, _ = (int(number) for number in extents.split(",")) if extents else (0, 0, 0, 0)
        return x - left, y - top, x + width, y + height, width, height

    def fits():
        left, top, right, bottom, width, height = geometry()
        return (width, height) if left >= 0 and top >= 0 and right <= screen[0] and bottom <= screen[1] else None

    return wait_until(fits, lambda: f"the window within {screen}, not at {geometry()}")


def grid_that_fits(window, area_of, screen):
    """Checks that the window lies on the screen and that its terminal's last row fills the bottom, and gives the
    terminal's rows and columns."""
    width, height = window_on_the_screen(window, screen)
    bar_left, bar_top, bar_right, bar_bottom = area_of(window, RED)
    rows, columns = map(int, re.search(r"grid (\d+) (\d+)", window.windows()[window.window]).groups())
    # The last row shows whole, and there is no room for another row or column.
    assert bar_bottom <= height and height - bar_bottom < bar_bottom - bar_top
    assert width - bar_right < 12 + (bar_right - bar_left) / columns + 8
    return rows, columns


SMALL_SCREEN = (800, 560)


@pytest.mark.screen(*SMALL_SCREEN)
def test_a_window_sized_for_its_cells_keeps_within_the_screen(account, app, area_of, sshd):
    (sshd.home / ".bash_profile").write_text(LAST_ROW_IN_RED)
    account.write_config("known_hosts", sshd.known_hosts())
    key = account.path(sshd.client_key)
    profile = f"name = 'wide', host = '{sshd.host}', port = {sshd.port}, user = '{sshd.user}', columns = 123, rows = 36"
    profile += f", identity_files = ['{key}']"
    account.write_config("profiles.toml", f"format_version = 1\nprofiles = [{{ {profile} }}]")
    saved = 'size = [2000.0, 1500.0], position = [500.0, 300.0], tabs = [{ kind = "connections" }]'
    account.write_config("state.toml", f"format_version = 1\nwindows = [{{ {saved} }}]")
    account.write_config("config.toml", "format_version = 1\n[font]\nsize = 30.0\n")

    # A restored window, then the session that it opens at a size of its own: the search finds the profile.
    window = app()
    window_on_the_screen(window, SMALL_SCREEN)
    window.type("wide\n")
    window.wait_for_window("grid")
    rows, columns = grid_that_fits(window, area_of, SMALL_SCREEN)
    assert rows < 36 and columns < 123

    # A new window for the tab, which keeps its size.
    window.press("ctrl+shift+t", "ctrl+Tab", "ctrl+shift+d")
    wait_until(lambda: len(window.windows()) == 2, "a second window")
    window.wait_for_window("grid")
    assert grid_that_fits(window, area_of, SMALL_SCREEN) == (rows, columns)
