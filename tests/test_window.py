import secrets

import pytest

from rig.common import wait_until
from rig.console import Console
from rig.desktop import BUTTON_HEIGHT, MAIN_BUTTON
from rig.memory import FREED_BLOCK_HEADER, memory_holds


@pytest.fixture
def main_button(area_of):
    """Waits for a window's main button, and gives its middle."""

    def find(window):
        # Under the pointer it has another colour.
        window.xdotool("mousemove", 0, 0)
        left, top, right, bottom = area_of(window, MAIN_BUTTON, heights=[BUTTON_HEIGHT])
        return (left + right) // 2, (top + bottom) // 2

    return find


def test_the_window_opens_and_closing_it_ends_the_program(app):
    running = app()
    running.wait_for_window("brisvane")
    running.close_window()
    assert running.wait_for_exit() == 0


def test_first_connection_a_second_window_and_the_next_start(account, app, main_button, sshd):
    (sshd.home / ".bash_profile").write_text(r"""title() { printf '\033]2;%s\a' "$*"; }; title "grid $(stty size)" """)
    window = app("-p", sshd.port, "-i", sshd.client_key, f"{sshd.user}@{sshd.host}")
    window.click(*main_button(window))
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
    window.click(*main_button(window))
    assert window.wait_for_exit() == 0

    window = app()
    window.wait_for_window("Connections")
    window.wait_for_window(f"{sshd.user}@{sshd.host}")
    window.click(*main_button(window))
    window.wait_for_window("grid ")


@pytest.mark.only("linux")
def test_a_password_that_was_never_sent_is_wiped_with_its_tab(account, app, area_of, sshd):
    account.config_folder.mkdir(parents=True, exist_ok=True)
    (account.config_folder / "known_hosts").write_text(sshd.known_hosts())
    window = app("-p", sshd.port, f"{sshd.user}@{sshd.host}")
    window.xdotool("mousemove", 0, 0)
    prompt_button = area_of(window, MAIN_BUTTON, heights=[BUTTON_HEIGHT])

    # The allocator overwrites the start of a freed block, so only the end would show a missed wipe.
    start, end = secrets.token_hex(16), secrets.token_hex(16)
    window.type(start + end)
    wait_until(lambda: memory_holds(window.process.pid, end), "the typed password")

    window.press("ctrl+shift+w")
    left, top, right, bottom = area_of(window, MAIN_BUTTON, other_than=prompt_button, heights=[BUTTON_HEIGHT])
    window.click((left + right) // 2, (top + bottom) // 2)
    window.wait_for_window("Connections")
    wait_until(lambda: not memory_holds(window.process.pid, end), "the password to be wiped")


@pytest.mark.only("linux")
def test_the_password_is_not_in_memory_after_a_login(account, app, main_button, sshd):
    (sshd.home / ".bash_profile").write_text(r"printf '\033]2;logged in\a'")
    account.write_config("known_hosts", sshd.known_hosts())
    window = app("-p", sshd.port, f"{sshd.user}@{sshd.host}")
    main_button(window)
    window.type(sshd.password + "\n")
    window.wait_for_window("logged in")
    assert memory_holds(window.process.pid, "logged in")
    assert not memory_holds(window.process.pid, sshd.password[FREED_BLOCK_HEADER:])


def test_bad_arguments_are_explained_in_the_console(account, program, start):
    argv = account.command(program("brisvane-app"), "-p", "0", "host")
    console = start(Console(argv, account.env, account.home))
    assert console.wait_for_exit() == 2
    console.wait_for("usage: brisvane-app")
