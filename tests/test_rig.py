"""The peers themselves, tried with other people's clients, so that a failing test can be blamed on us."""

import socket
import subprocess
from pathlib import Path

import pytest
from PIL import Image

from rig import openssh
from rig.account import Account
from rig.common import PATIENCE, output_of, wait_until
from rig.console import Console
from rig.desktop import DesktopProgram
from rig.ssh import Dropbear, OpenSsh, generate_key

linux = pytest.mark.only("linux")


@linux
@pytest.mark.parametrize("software", [OpenSsh, Dropbear])
def test_password_login_gives_a_shell_in_the_temporary_home(software, start, account):
    server = start(software(host_keys=["ecdsa384", "rsa"]))
    argv = server.client_command("ssh", "-oBatchMode=no", "-oPubkeyAuthentication=no", "server")
    console = start(Console(argv, account.env))
    console.wait_for("password:")
    console.send(f"{server.password}\r")
    console.wait_for_line("$")
    console.send("echo $HOME; pwd; exit 3\r")
    assert console.wait_for_exit() == 3
    assert console.lines().count(str(server.home)) == 2


@linux
def test_openssh_takes_settings_and_obeys_file_permissions(start, tmp_path):
    server = start(OpenSsh(["KexAlgorithms mlkem768x25519-sha256", "Match all", "SetEnv GREETING=hello"]))
    (server.home / "closed").touch(mode=0)
    assert output_of(*server.client_command("ssh", "server", "cat closed || echo $GREETING")) == "hello\n"

    (tmp_path / "sent").write_text("content")
    output_of(*server.client_command("scp", tmp_path / "sent", "server:~/received"))
    assert (server.home / "received").read_text() == "content"


@linux
def test_kill_ends_even_daemons_and_restart_keeps_the_port(sshd):
    daemon = output_of(*sshd.client_command("ssh", "server", "setsid sleep 999 &>/dev/null & echo $!")).strip()
    sshd.kill()
    assert not Path("/proc", daemon).exists()
    with pytest.raises(ConnectionRefusedError):
        socket.create_connection((sshd.host, sshd.port))
    sshd.restart()
    assert output_of(*sshd.client_command("ssh", "server", "echo back")) == "back\n"


@linux
def test_agent_logs_in_and_answers_on_its_port(sshd, agent, tmp_path):
    sshd.authorize(generate_key(tmp_path / "key", "ecdsa256"))
    agent.add(tmp_path / "key")
    options = [f"-oIdentityAgent={agent.socket}", "-oPubkeyAcceptedAlgorithms=ecdsa-sha2-nistp256"]
    assert output_of(*sshd.client_command("ssh", *options, "server", "echo in")) == "in\n"

    with socket.create_connection((agent.host, agent.port), PATIENCE) as client:
        client.sendall(b"\0\0\0\1\x0b")
        assert client.makefile("rb").read(9)[4:] == b"\x0c\0\0\0\1"


@linux
def test_telnetd_gives_a_shell(telnetd, start, account):
    argv = ["plink", "-telnet", "-P", str(telnetd.port), telnetd.host]
    console = start(Console(argv, account.env))
    console.wait_for_line("$")
    console.send("echo $HOME\r")
    console.wait_for_line(str(telnetd.home))


def test_scripted_server_serves_openssh(scripted_sshd, tmp_path):
    server = scripted_sshd("banner=Welcome")
    (tmp_path / "known_hosts").write_text(server.known_hosts())
    options = ["-F", "none", "-o", f"UserKnownHostsFile={tmp_path}/known_hosts", "-o", "BatchMode=yes"]
    argv = [openssh.tool("ssh"), *options, "-tt", "-p", str(server.port), f"ada@{server.host}"]
    done = subprocess.run(argv, input="exit 5\r", capture_output=True, text=True, timeout=PATIENCE)
    assert "Welcome" in done.stderr
    assert done.stdout.split() == ["$", "exit", "5", "bye"]
    assert server.log().startswith("auth ada none\npty-req")


def test_display_manages_windows_and_delivers_keys(windows, account, display, start, tmp_path):
    argv = ["wine", "notepad"] if windows else ["xev", "-event", "keyboard"]
    running = start(DesktopProgram(argv, account.env, display))
    running.wait_for_window("Notepad" if windows else "Event Tester")
    if not windows:
        running.press("F7")
        wait_until(lambda: "F7" in running.output())
    wait_until(lambda: len(Image.open(running.screenshot(tmp_path / "window.png")).getcolors(1 << 24)) > 1)
    running.close_window()
    assert running.wait_for_exit() == 0


@pytest.mark.only("windows")
def test_a_windows_program_starts_wherever_its_heap_begins(account):
    # Without address randomisation the heap begins right after Wine's loader, and padded it reaches the page that
    # Wine maps at a fixed address: where randomisation puts it now and then, ending the program at once in silence.
    argv = ["setarch", "-R", *account.command("cmd", "/c", "echo", "started")]
    env = account.env | {"MALLOC_TOP_PAD_": str(64 << 20)}
    done = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=PATIENCE)
    assert (done.returncode, done.stdout) == (0, "started\n"), done.stderr


@pytest.mark.only("windows")
def test_windows_accounts_share_no_folder(account, start):
    other = start(Account(windows=True))
    subprocess.run(account.command("cmd", "/c", r"mkdir %APPDATA%\brisvane\config"), env=account.env, check=True)
    assert account.config_folder.is_dir()
    assert not other.config_folder.exists()


@pytest.mark.only("windows")
def test_nothing_holds_a_windows_programs_pipes_once_its_account_is_gone(display):
    with Account(windows=True, display=display) as account:
        notepad = subprocess.Popen(
            account.command("notepad"), env=account.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE
        )
        display.run("xdotool", "search", "--sync", "--name", "Notepad", timeout=PATIENCE)
    notepad.communicate(timeout=PATIENCE)
