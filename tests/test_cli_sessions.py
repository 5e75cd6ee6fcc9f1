"""connect and telnet, as their user sees them."""

import os
import secrets
import signal
import socket
import termios

import pytest
from rig.common import PATIENCE, wait_until
from rig.memory import FREED_BLOCK_HEADER, memory_holds
from rig.ssh import OpenSsh, generate_key

linux = pytest.mark.only("linux")


def login(account, server):
    account.write_config("known_hosts", server.known_hosts())
    return ["-p", server.port, f"tester@{server.host}"]


def answer(console, prompt, text):
    console.wait_for(prompt)
    console.send(f"{text}\r")


def test_first_connection_with_a_password_and_then_a_changed_key(cli, sshd, account):
    arguments = ["connect", "-p", sshd.port, f"{sshd.user}@{sshd.host}"]
    console = cli(*arguments)
    answer(console, "(yes/no)?", "y")
    answer(console, "Please type 'yes' or 'no'.", " YES")
    answer(console, "password:", "wrong")
    answer(console, "Permission denied, please try again.", f"junk\x15{sshd.password}")
    console.wait_for_line("$")
    console.send("exit 3\r")
    assert console.wait_for_exit() == 3
    assert sshd.password.encode() not in console.raw
    assert (account.config_folder / "known_hosts").read_text() == sshd.known_hosts()

    sshd.change_host_keys()
    console = cli(*arguments)
    assert console.wait_for_exit() == 255
    console.wait_for("REMOTE HOST IDENTIFICATION HAS CHANGED!")


def test_passphrase_warning_and_escapes(cli, dropbear, account, tmp_path):
    dropbear.authorize(generate_key(tmp_path / "key", passphrase="sesame"))
    console = cli("connect", "-i", tmp_path / "key", *login(account, dropbear))
    answer(console, "Enter passphrase for key", "no")
    answer(console, "Wrong passphrase.", "sesame")
    console.wait_for_line("$")
    console.wait_for("the key exchange is not post-quantum")
    console.send("~~x\r")
    console.wait_for("~x: command not found")
    console.send("~.")
    assert console.wait_for_exit() == 255
    console.wait_for("Connection to 127.0.0.1 closed.")


@linux
def test_no_secret_stays_in_memory_after_a_login(cli, sshd, account, tmp_path):
    passphrase = secrets.token_hex(16)
    sshd.authorize(generate_key(tmp_path / "key", passphrase=passphrase))
    for prompt, secret, options in [("passphrase", passphrase, ["-i", tmp_path / "key"]),
                                    ("password:", sshd.password, [])]:
        console = cli("connect", *options, *login(account, sshd))
        answer(console, prompt, secret)
        console.wait_for_line("$")
        assert memory_holds(console.process.pid, sshd.user)
        assert not memory_holds(console.process.pid, secret[FREED_BLOCK_HEADER:])


@linux
def test_resize_vim_and_a_fatal_signal(cli, sshd, account):
    console = cli("connect", "-i", sshd.client_key, *login(account, sshd))
    console.wait_for_line("$")
    console.resize(90, 20)
    # The new size comes as a signal, which may reach the program after the keys typed next.
    console.send('until [ "$(stty size)" = "20 90" ]; do sleep 0.1; done; TERM=vt100 vim -u NONE note\r')
    answer(console, '"note" [New', "i日本語\x1b:wq")
    console.wait_for_line("$")
    assert b"\x1b[1;20r" in console.raw
    assert (sshd.home / "note").read_text() == "日本語\n"
    console.process.kill(signal.SIGTERM)
    assert console.wait_for_exit() == -signal.SIGTERM
    assert termios.tcgetattr(console.process.child_fd)[3] & termios.ICANON


@pytest.mark.parametrize("file", ["known_hosts", "key"])
def test_no_wait_for_a_pipe_or_a_folder_where_a_file_should_be(cli, start, account, windows, tmp_path, file):
    # Wine itself would wait for a writer to open a pipe, so there a folder stands in for it.
    make = os.mkdir if windows else os.mkfifo
    sshd = start(OpenSsh(["PasswordAuthentication no", "KbdInteractiveAuthentication no"]))
    login(account, sshd)
    path = account.config_folder / "known_hosts" if file == "known_hosts" else tmp_path / "id_pipe"
    if file == "known_hosts":
        path.unlink()
    make(path)
    console = cli("connect", "-i", tmp_path / "id_pipe", "-p", sshd.port, f"{sshd.user}@{sshd.host}")
    assert console.wait_for_exit() == 255
    why = "it is a folder, not a file" if windows else "it is not a regular file"
    console.wait_for("cannot access known hosts file " if file == "known_hosts" else "cannot read ")
    console.wait_for(f"{path.name}: {why}")


@pytest.mark.parametrize(
    "line, status, shown",
    [
        ("exit 300", 255, "bye"),
        ("exit 7", 7, "bye"),
        ("signal KILL", 255, "the remote shell was killed by signal KILL"),
        ("drop", 255, "Connection to 127.0.0.1 lost: "),
    ],
)
def test_questions_early_output_and_how_a_shell_ends(cli, scripted_sshd, account, line, status, shown):
    server = scripted_sshd("round=Login|", "question=Name: |ada", "secret=PIN: |p1n", "early_output=early")
    console = cli("connect", *login(account, server))
    answer(console, "Name:", "ada")
    answer(console, "PIN:", "p1n")
    answer(console, "early$", line)
    assert console.wait_for_exit() == status
    assert shown in console.text() and "Name: ada" in console.text() and b"p1n" not in console.raw


# Wine makes a signal of the Ctrl+C typed on its terminal, where Windows gives the program the character.
@pytest.mark.parametrize("unanswered, keys", [("pty-req", "~."), pytest.param("shell", "\x03", marks=linux)])
def test_the_user_can_give_up_on_a_shell_that_never_comes(cli, scripted_sshd, account, unanswered, keys):
    server = scripted_sshd(f"unanswered_request={unanswered}")
    console = cli("connect", *login(account, server))
    wait_until(lambda: unanswered in server.log(), f"the {unanswered} request")
    console.send(keys)
    assert console.wait_for_exit() == 255
    console.wait_for("Connection to 127.0.0.1 closed.")
    wait_until(lambda: "end: " in server.log(), "the disconnect")


def test_what_comes_before_the_shell_answers_takes_no_room(cli, scripted_sshd, account, windows):
    # A sanitizer holds freed memory back for a while, which is not what is measured here.
    options = ":".join(filter(None, [account.env.get("ASAN_OPTIONS"), "quarantine_size_mb=0"]))

    def peak_memory(*noise):
        server = scripted_sshd("early_output=early", *noise)
        console = cli("connect", *login(account, server), env={"ASAN_OPTIONS": options})
        console.wait_for("early$ ")
        status = open(f"/proc/{console.process.pid}/status").read()
        console.send("exit 7\r")
        assert console.wait_for_exit() == 7
        return int(status.split("VmHWM:")[1].split()[0]) << 10

    # 300,000 each of empty outputs, ends of output and exit statuses: kept one by one, they would take
    # some 50 MiB.
    flooded = peak_memory("early_noise=300000")
    if not windows:
        assert flooded < peak_memory() + (16 << 20)


@pytest.mark.parametrize("consent, status", [("y", 255), ("Yes", 0)])
def test_telnet_needs_consent(cli, telnetd, consent, status):
    console = cli("telnet", telnetd.host, "-p", telnetd.port)
    answer(console, "Type 'yes' to connect without encryption:", consent)
    if status == 0:
        console.wait_for_line("$")
        # The last words have no line end, and the end is still told on a line of its own. The shell goes
        # only once they are shown: telnetd drops what the shell wrote last if it sees the shell end first.
        console.send("printf 'last'' words'; read -rsn 1; exec true\r")
        console.wait_for_line("last words")
        console.send("x")
    assert console.wait_for_exit() == status
    if status == 0:
        console.wait_for_line("Connection to 127.0.0.1 closed.")
        assert "last words" in console.lines(), console.raw[-300:]
    else:
        console.wait_for("was declined")


@pytest.mark.parametrize("command", [["connect", "-p", "1", "tester@[::1]"], ["telnet", "-p", "1", "::1"]])
def test_an_ipv6_address_beside_its_port_is_in_brackets(cli, command):
    console = cli(*command)
    if command[0] == "telnet":
        console.wait_for("the Telnet connection to [::1]:1 is not encrypted")
        answer(console, "Type 'yes' to connect without encryption:", "yes")
    assert console.wait_for_exit() == 255
    console.wait_for("cannot connect to [::1]:1: ")


@pytest.mark.parametrize("ending", ["escape", "close", "jump dies"])
def test_telnet_through_a_jump_host(cli, sshd, account, start, ending):
    login(account, sshd)
    listener = start(socket.create_server((sshd.host, 0)))
    listener.settimeout(PATIENCE)
    console = cli("telnet", "-J", f"tester@{sshd.host}:{sshd.port}", f"-p{listener.getsockname()[1]}", sshd.host)
    answer(console, "password:", sshd.password)
    peer = start(listener.accept()[0])
    peer.settimeout(PATIENCE)
    peer.sendall(b"ready")
    console.wait_for_line("ready")
    console.send("a\r~Bb\r")
    assert peer.makefile("rb").read(8) == b"a\r\n\xff\xf3b\r\n"
    if ending == "escape":
        console.send("~.")
    if ending == "close":
        peer.sendall(b"last words")
        peer.close()
        console.wait_for("last words")
    if ending == "jump dies":
        sshd.kill()
    assert console.wait_for_exit() == (0 if ending == "close" else 255)
    console.wait_for("Connection to 127.0.0.1 lost: " if ending == "jump dies" else "Connection to 127.0.0.1 closed.")


def test_a_jump_host_says_why_it_could_not_connect(cli, sshd, account):
    login(account, sshd)
    console = cli("telnet", "-J", f"tester@{sshd.host}:{sshd.port}", "-p1", sshd.host)
    answer(console, "password:", sshd.password)
    assert console.wait_for_exit() == 255
    console.wait_for("the server could not connect to 127.0.0.1:1: connect failed: Connection refused")


@pytest.mark.parametrize("jump", [False, True])
def test_telnet_sends_what_was_typed_before_the_escape(cli, sshd, account, start, jump):
    listener = start(socket.create_server(("127.0.0.1", 0)))
    listener.settimeout(PATIENCE)
    port = listener.getsockname()[1]
    if jump:
        login(account, sshd)
        console = cli("telnet", "-J", f"tester@{sshd.host}:{sshd.port}", "-p", port, "127.0.0.1")
        answer(console, "password:", sshd.password)
    else:
        console = cli("telnet", "-p", port, "127.0.0.1")
        answer(console, "without encryption:", "yes")
    peer = start(listener.accept()[0])
    peer.settimeout(PATIENCE)
    peer.sendall(b"ready")
    console.wait_for_line("ready")
    console.send("logout\r~.dropped")
    assert console.wait_for_exit() == 255
    assert peer.makefile("rb").read() == b"logout\r\n"


@linux
def test_output_is_shown_while_a_large_paste_waits(cli, sshd, account):
    console = cli("connect", "-i", sshd.client_key, *login(account, sshd))
    console.wait_for_line("$")
    console.send("stty raw -echo; echo go; until [ -e pasted ]; do sleep .1; done; echo $((6*7))nd; ")
    console.send("until [ -e seen ]; do sleep .1; done; echo $(head -c 3500000 | wc -c) bytes\r")
    console.wait_for_line("go")
    console.send("x" * 3500000)
    (sshd.home / "pasted").touch()
    console.wait_for("42nd")
    (sshd.home / "seen").touch()
    console.wait_for("3500000 bytes")
