"""A host key accepted while brisvane's known hosts file cannot be changed."""

import fcntl
import os
from contextlib import contextmanager

from rig.desktop import DesktopProgram

import pytest

WAIT = {"BRISVANE_KNOWN_HOSTS_LOCK_WAIT_MS": "300"}


@contextmanager
def locked(account, windows):
    """Holds the lock as another copy of the program does while it changes the file. Wine takes POSIX locks."""
    account.config_folder.mkdir(parents=True, exist_ok=True)
    with open(account.config_folder / ".known_hosts.lock", "w") as holder:
        (fcntl.lockf if windows else fcntl.flock)(holder, fcntl.LOCK_EX)
        yield


def accept_the_key(console):
    console.wait_for("(yes/no)?")
    console.send("yes\r")


def test_a_lock_held_past_its_wait_keeps_the_session_and_says_why(cli, sshd, account, windows):
    lock = account.config_folder / ".known_hosts.lock"
    with locked(account, windows):
        # Wide enough for the warning to stand on one row.
        console = cli("connect", "-i", sshd.client_key, "-p", sshd.port, f"{sshd.user}@{sshd.host}", env=WAIT,
                      columns=400)
        accept_the_key(console)
        console.wait_for_line("$")
        console.send("exit 3\r")
        assert console.wait_for_exit() == 3
    assert (
        f"brisvane-cli: warning: the ssh-ed25519 key of '[{sshd.host}]:{sshd.port}' is trusted for this connection, "
        "but it was not saved, so the next connection asks again: cannot lock known hosts file: "
        f"{account.path(lock)}: another program holds the lock"
    ) in console.lines()
    assert not (account.config_folder / "known_hosts").exists()

    # Free again, the next connection asks, and keeps the key.
    console = cli("connect", "-i", sshd.client_key, "-p", sshd.port, f"{sshd.user}@{sshd.host}", env=WAIT)
    accept_the_key(console)
    console.wait_for_line("$")
    console.send("exit\r")
    assert console.wait_for_exit() == 0
    assert (account.config_folder / "known_hosts").read_text().count("ssh-ed25519") == 1


@pytest.mark.only("linux")
def test_a_lock_that_is_a_link_is_named_and_not_followed(cli, sshd, account):
    account.config_folder.mkdir(parents=True)
    lock = account.config_folder / ".known_hosts.lock"
    os.symlink("elsewhere", lock)
    console = cli("connect", "-i", sshd.client_key, "-p", sshd.port, f"{sshd.user}@{sshd.host}")
    accept_the_key(console)
    assert console.wait_for_exit() == 255
    console.wait_for(f"cannot lock known hosts file: cannot open {lock}: Too many levels of symbolic links")
    assert sorted(path.name for path in account.config_folder.iterdir()) == [".known_hosts.lock"]


def test_the_window_keeps_the_session_too(account, display, program, start, main_button, sshd, windows):
    (sshd.home / ".bash_profile").write_text(r"""printf '\033]2;ready\a'""")
    login = ["-p", sshd.port, "-i", sshd.client_key, f"{sshd.user}@{sshd.host}"]
    with locked(account, windows):
        window = start(DesktopProgram(account.command(program("brisvane-app"), *login), account.env | WAIT,
                                      display, account.home))
        window.wait_for_window()
        main_button.click(window)
        window.wait_for_window("ready")
    assert not (account.config_folder / "known_hosts").exists()
