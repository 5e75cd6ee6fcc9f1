"""What the console client does when the system asks it to end: SIGTERM, and SIGHUP from a closed terminal."""

import signal
import termios

import pytest

from rig.common import ended, sparse_file, staged, upload_under_way, wait_until

pytestmark = pytest.mark.only("linux")

OLD = b"the old file\n"
SIGNALS = pytest.mark.parametrize("signal_number", [signal.SIGTERM, signal.SIGHUP], ids=["SIGTERM", "SIGHUP"])


def growing(path, beyond):
    return lambda: path.exists() and path.stat().st_size > beyond


@SIGNALS
def test_a_signal_mid_upload_leaves_the_old_file_and_no_temporary_one(start_cli, start_on_pipes, login, account,
                                                                       sshd, signal_number):
    sparse_file(account.home / "huge", 1 << 36)
    (sshd.home / "f").write_bytes(OLD)
    copy = start_cli("cp", *login, "-f", "huge", "127.0.0.1:f")
    wait_until(lambda: upload_under_way(sshd.home), "the upload")
    copy.send_signal(signal_number)
    # As after Ctrl+C.
    status, error = ended(copy)
    assert status == 1 and error.endswith("brisvane-cli: the transfer was cancelled\n"), error
    assert (sshd.home / "f").read_bytes() == OLD and not staged(sshd.home)

    # scp, stopped the same way, has cut the file short in place.
    scp = start_on_pipes(sshd.client_command("scp", account.home / "huge", "server:f"))
    wait_until(growing(sshd.home / "f", 1 << 20), "scp's upload")
    scp.send_signal(signal_number)
    assert ended(scp)[0] != 0
    assert 1 << 20 < (sshd.home / "f").stat().st_size < 1 << 36


def test_a_hang_up_ignored_from_the_start_lets_the_upload_end(start_cli, login, account, sshd):
    size = 1 << 30
    sparse_file(account.home / "big", size)
    (sshd.home / "f").write_bytes(OLD)
    copy = start_cli("cp", *login, "-f", "big", "127.0.0.1:f", ignoring=[signal.SIGHUP])
    wait_until(lambda: upload_under_way(sshd.home), "the upload")
    copy.send_signal(signal.SIGHUP)
    status, error = ended(copy)
    assert status == 0, error
    assert (sshd.home / "f").stat().st_size == size and not staged(sshd.home)


@SIGNALS
def test_forward_ends_on_a_signal_as_on_ctrl_c(start_cli, login, sshd, signal_number):
    forward = start_cli("forward", *login, "-D127.0.0.1:0", sshd.host)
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
