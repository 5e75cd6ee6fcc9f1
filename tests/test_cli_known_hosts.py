"""A host key accepted at the console while brisvane's known hosts file cannot be changed."""

import fcntl
import os

import pytest

WAIT = {"BRISVANE_KNOWN_HOSTS_LOCK_WAIT_MS": "300"}


def accept_the_key(console):
    console.wait_for("(yes/no)?")
    console.send("yes\r")


def test_a_lock_held_past_its_wait_keeps_the_session_and_says_why(cli, sshd, account, windows):
    account.config_folder.mkdir(parents=True)
    lock = account.config_folder / ".known_hosts.lock"
    with open(lock, "w") as holder:
        # As another copy of the program holds it while it changes the file. Wine takes POSIX locks.
        (fcntl.lockf if windows else fcntl.flock)(holder, fcntl.LOCK_EX)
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
