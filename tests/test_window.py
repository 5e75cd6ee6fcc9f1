import os
import secrets
import stat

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
