"""cp's uploads against OpenSSH and Dropbear: what stands under the target's name whatever goes wrong."""

import hashlib
import os
import subprocess
from pathlib import Path

import pytest

from rig.common import PATIENCE, output_of, sparse_file, wait_until
from rig.ssh import Dropbear, OpenSsh

OLD = b"the old file\n"


@pytest.fixture
def start_cli(account, program):
    """Starts brisvane-cli on pipes; `communicate()` ends it."""
    started = []

    def run(*arguments):
        process = subprocess.Popen(
            account.command(program("brisvane-cli"), *arguments),
            env=account.env,
            cwd=account.home,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            encoding="utf-8",
            start_new_session=True,
        )
        started.append(process)
        return process

    yield run
    for process in started:
        process.kill()
        process.communicate()


def staged(folder):
    """The files that uploads are writing in the folder."""
    return sorted(path.name for path in Path(folder).glob(".brisvane-*.part"))


def digest(path):
    with open(path, "rb") as file:
        return hashlib.file_digest(file, "sha256").hexdigest()


def ended(process):
    _, error = process.communicate(timeout=PATIENCE)
    return process.returncode, error


def test_an_upload_onto_its_own_source_keeps_it_whole(run_cli, login, account):
    source = account.home / "f"
    source.write_bytes(os.urandom(10 << 20))
    before = digest(source)
    done = run_cli("cp", *login, "-f", "f", f"127.0.0.1:{source}")
    assert done.returncode == 0, done.stderr
    assert digest(source) == before and not staged(account.home)


def test_a_replaced_file_keeps_its_permissions(run_cli, login, account, sshd):
    (account.home / "new").write_text("new")
    for mode in (0o600, 0o755):
        (sshd.home / "old").write_bytes(OLD)
        (sshd.home / "old").chmod(mode)
        assert run_cli("cp", *login, "-f", "new", "127.0.0.1:old").returncode == 0
        assert (sshd.home / "old").read_text() == "new"
        assert (sshd.home / "old").stat().st_mode & 0o7777 == mode


def test_nothing_of_an_upload_waits_on_the_server_while_it_asks(cli, login, account, sshd):
    """An answer may never come: the terminal closed, the program killed."""
    (account.home / "new").write_text("new")
    (sshd.home / "old").write_bytes(OLD)
    console = cli("cp", *login, "new", "127.0.0.1:old")
    console.wait_for("Replace it?")
    assert not staged(sshd.home)
    console.send("Y\r")
    assert console.wait_for_exit() == 0
    assert (sshd.home / "old").read_text() == "new" and not staged(sshd.home)


# A disk full of files has no room for another one, however small.
@pytest.fixture(params=["size=1m", "size=1m,nr_inodes=2"], ids=["full of bytes", "full of files"])
def small_disk(sshd, request):
    """A folder of the server's that holds 1 MiB, or its root and one file."""
    folder = sshd.home / "small"
    folder.mkdir()
    output_of("mount", "-t", "tmpfs", "-o", request.param, "tmpfs", folder)
    yield folder
    output_of("umount", folder)


def test_a_full_disk_on_the_server_leaves_the_old_file(run_cli, login, account, small_disk):
    (account.home / "big").write_bytes(os.urandom(3 << 20))
    (small_disk / "f").write_bytes(OLD)
    for target in ("f", "g"):
        done = run_cli("cp", *login, "-f", "big", f"127.0.0.1:small/{target}")
        assert done.returncode == 1 and f"brisvane-cli: small/{target}: Failure" in done.stderr
        assert ".part" not in done.stderr
    assert (small_disk / "f").read_bytes() == OLD
    assert sorted(path.name for path in small_disk.iterdir()) == ["f"]


@pytest.mark.parametrize("mishap", ["the server is killed", "the connection is cut", "Ctrl+C"])
def test_an_upload_struck_midway_leaves_the_old_file(start_cli, cli, login, account, sshd, mishap):
    sparse_file(account.home / "huge", 1 << 36)
    (sshd.home / "f").write_bytes(OLD)
    arguments = ["cp", *login, "-f", "huge", "127.0.0.1:f"]
    copy = cli(*arguments) if mishap == "Ctrl+C" else start_cli(*arguments)
    wait_until(lambda: [path for path in sshd.home.glob(".brisvane-*.part") if path.stat().st_size > 0])

    if mishap == "Ctrl+C":
        copy.send("\x03")
        assert copy.wait_for_exit() == 1
        copy.wait_for("the transfer was cancelled")
        assert not staged(sshd.home)
    else:
        if mishap == "the server is killed":
            sshd.kill()
        else:
            sshd.cut_connections()
        status, error = ended(copy)
        assert status == 1 and "brisvane-cli: the SFTP session has ended" in error, error
    assert (sshd.home / "f").read_bytes() == OLD


def test_an_upload_whose_source_grows_fails(start_cli, run_cli, login, account, sshd):
    growing = account.home / "log"
    # It keeps growing for as long as a test may wait, and no faster than a log would. Its first 8 MiB take
    # the copy many round trips, during which it grows.
    writer = subprocess.Popen(
        [
            "python3",
            "-c",
            "import sys, time\nwith open(sys.argv[1], 'ab') as f:\n"
            "    f.write(bytes(8 << 20))\n"
            "    for _ in range(60000): f.write(bytes(4096)); f.flush(); time.sleep(0.001)",
            growing,
        ]
    )
    try:
        wait_until(lambda: growing.exists() and growing.stat().st_size > 8 << 20)
        done = run_cli("cp", *login, "log", "127.0.0.1:")
    finally:
        writer.kill()
        writer.wait()
    assert done.returncode == 1 and "brisvane-cli: log grew while it was copied" in done.stderr, done.stderr
    assert not (sshd.home / "log").exists() and not staged(sshd.home)


@pytest.mark.parametrize(
    "server", [Dropbear, lambda: OpenSsh(["ForceCommand echo hello"])], ids=["Dropbear", "another command"]
)
def test_a_server_without_sftp_says_so(run_cli, account, start, server):
    peer = start(server())
    account.write_config("known_hosts", peer.known_hosts())
    (account.home / "f").write_text("f")
    done = run_cli("cp", "-p", peer.port, "-l", peer.user, "-i", peer.client_key, "f", "127.0.0.1:")
    assert done.returncode == 255 and "brisvane-cli: the server does not offer SFTP\n" in done.stderr, done.stderr
