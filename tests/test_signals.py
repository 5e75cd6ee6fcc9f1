"""What the console client does when the system asks it to end: SIGTERM, and SIGHUP from a closed terminal."""

import signal
import subprocess
import termios

import pytest

from rig.common import PATIENCE, sparse_file, wait_until

pytestmark = pytest.mark.only("linux")

OLD = b"the old file\n"
SIGNALS = pytest.mark.parametrize("signal_number", [signal.SIGTERM, signal.SIGHUP], ids=["SIGTERM", "SIGHUP"])


@pytest.fixture
def started(account):
    """Starts a command on pipes, in a session of its own as a terminal's job is; `communicate()` ends it."""
    processes = []

    def run(argv, ignoring=()):
        # As nohup leaves them, for the signals that the command is to ignore from its start.
        def ignore():
            for number in ignoring:
                signal.signal(number, signal.SIG_IGN)

        process = subprocess.Popen(
            [str(word) for word in argv],
            env=account.env,
            cwd=account.home,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            encoding="utf-8",
            start_new_session=True,
            preexec_fn=ignore,
        )
        processes.append(process)
        return process

    yield run
    for process in processes:
        process.kill()
        process.communicate()


def staged(folder):
    return sorted(path.name for path in folder.glob(".brisvane-*.part"))


def ended(process):
    _, error = process.communicate(timeout=PATIENCE)
    return process.returncode, error


def growing(path, beyond):
    return lambda: path.exists() and path.stat().st_size > beyond


@SIGNALS
def test_a_signal_mid_upload_leaves_the_old_file_and_no_temporary_one(started, login, account, program, sshd,
                                                                       signal_number):
    sparse_file(account.home / "huge", 1 << 36)
    (sshd.home / "f").write_bytes(OLD)
    copy = started(account.command(program("brisvane-cli"), "cp", *login, "-f", "huge", "127.0.0.1:f"))
    wait_until(lambda: any(path.stat().st_size > 0 for path in sshd.home.glob(".brisvane-*.part")), "the upload")
    copy.send_signal(signal_number)
    # As after Ctrl+C.
    status, error = ended(copy)
    assert status == 1 and error.endswith("brisvane-cli: the transfer was cancelled\n"), error
    assert (sshd.home / "f").read_bytes() == OLD and not staged(sshd.home)

    # scp, stopped the same way, has cut the file short in place.
    scp = started(sshd.client_command("scp", account.home / "huge", "server:f"))
    wait_until(growing(sshd.home / "f", 1 << 20), "scp's upload")
    scp.send_signal(signal_number)
    assert ended(scp)[0] != 0
    assert 1 << 20 < (sshd.home / "f").stat().st_size < 1 << 36


def test_a_hang_up_ignored_from_the_start_lets_the_upload_end(started, login, account, program, sshd):
    size = 1 << 30
    sparse_file(account.home / "big", size)
    (sshd.home / "f").write_bytes(OLD)
    argv = account.command(program("brisvane-cli"), "cp", *login, "-f", "big", "127.0.0.1:f")
    copy = started(argv, ignoring=[signal.SIGHUP])
    wait_until(lambda: any(path.stat().st_size > 0 for path in sshd.home.glob(".brisvane-*.part")), "the upload")
    copy.send_signal(signal.SIGHUP)
    status, error = ended(copy)
    assert status == 0, error
    assert (sshd.home / "f").stat().st_size == size and not staged(sshd.home)


@SIGNALS
def test_forward_ends_on_a_signal_as_on_ctrl_c(started, login, account, program, sshd, signal_number):
    argv = account.command(program("brisvane-cli"), "forward", *login, "-D127.0.0.1:0", sshd.host)
    forward = started(argv)
    while "press Ctrl+C to stop" not in forward.stderr.readline():
        assert forward.poll() is None
    forward.send_signal(signal_number)
    status, _ = ended(forward)
    assert status == 0
    wait_until(lambda: "Received disconnect from" in sshd.log(), "the server to hear the disconnect")


@SIGNALS
@pytest.mark.parametrize("command", ["connect", "telnet"])
def test_an_interactive_session_ends_on_a_signal_with_the_terminal_restored(cli, login, sshd, telnetd,
                                                                            signal_number, command):
    """They have no Ctrl+C of their own, which goes to the server: they end as the signal asks."""
    if command == "connect":
        console = cli("connect", *login, sshd.host)
    else:
        console = cli("telnet", telnetd.host, "-p", telnetd.port)
        console.wait_for("Type 'yes' to connect without encryption:")
        console.send("yes\r")
    console.wait_for_line("$")
    assert not termios.tcgetattr(console.process.child_fd)[3] & termios.ICANON
    console.process.kill(signal_number)
    assert console.wait_for_exit() == -signal_number
    assert termios.tcgetattr(console.process.child_fd)[3] & termios.ICANON
