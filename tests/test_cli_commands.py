"""The command line, and cp, forward, keygen and play."""

import os
import random
import re
import socket
import struct
import threading

import pytest
from rig.common import sparse_file
from rig.ssh import OpenSsh


def after_exit(console):
    """The rows of the screen that hold text, and whether a shell's prompt would now start a row of its own."""
    rows, cursor = console.lines(), console.screen.cursor
    return [row for row in rows if row], cursor.x == 0 and not rows[cursor.y]


def test_help_and_bad_command_lines(run_cli):
    assert len(run_cli().stdout) == 4421
    for line, status, message in [
        ("Help", 2, "error: unknown command 'Help'."),
        ("connect -p", 2, "error: option '-p' needs a value\nRun 'brisvane-cli help' for usage.\n"),
        ("connect h", 255, "brisvane-cli: connect needs a terminal"),
        ("telnet u@h", 2, "invalid host 'u@h'"),
        ("telnet -J [::1]x h", 2, "invalid host '[::1]x'"),
        ("forward h", 2, "no forward given"),
        ("forward -D *:1080 h", 2, "may only listen on a loopback address"),
        ("forward -L[::1:80:db:22 h", 2, "invalid forward '-L [::1:80:db:22': invalid host"),
        ("cp C:x y", 2, "between this machine and one server"),
        ("cp host:a u@host:b .", 2, "'u@host:b' names another server"),
        ("play -s nan f", 2, "invalid speed nan: give a number from 0.125 to 64"),
        ("play missing", 1, "could not open missing: "),
        ("keygen -t ed25519 -b 256", 2, "ed25519 keys have a fixed size"),
    ]:
        done = run_cli(*line.split())
        assert done.returncode == status and message in done.stderr, line


def test_cp_both_ways_and_what_it_leaves_out(run_cli, cli, login, sshd, account):
    (account.home / "tree").mkdir()
    (account.home / "tree/a").write_text("new")
    assert run_cli("cp", *login, "-r", "tree/", "127.0.0.1:").returncode == 0
    (sshd.home / "tree/link").symlink_to("a")
    for words, status, message in [
        ("-r 127.0.0.1:tree/ copy", 0, "a symbolic link (not followed)"),
        ("-f tree/a 127.0.0.1:tree/link", 1, "a symbolic link (not followed)"),
        ("127.0.0.1:tree/a copy", 1, "exists; not replaced"),
        ("-r 127.0.0.1: copy", 1, "the directory the server starts in: has no name of its own"),
        ("tree/a tree/a 127.0.0.1:none", 1, "none exists and is not a directory"),
        ("127.0.0.1:tree/a missing/a", 1, "brisvane-cli: missing: "),
    ]:
        done = run_cli("cp", *login, *words.split())
        assert done.returncode == status and message in done.stderr and ".part" not in done.stderr, words

    (account.home / "copy/a").write_text("old")
    console = cli("cp", *login, "127.0.0.1:tree/a", "copy")
    console.wait_for("Replace it?")
    console.send("Y\r")
    assert console.wait_for_exit() == 0
    assert (account.home / "copy/a").read_text() == "new"


SWAPS = {
    "link": "a symbolic link (not followed)",
    "pipe": "not a regular file or directory",
    "folder": "now a directory, not a file",
}


@pytest.mark.parametrize(
    "direction, swapped",
    [
        # Wine shows a link of the host as the file it leads to, and makes none of its own.
        pytest.param(direction, swapped, marks=pytest.mark.only("linux") if (direction, swapped) == ("up", "link") else ())
        for direction in ("up", "down")
        for swapped in SWAPS
    ],
)
def test_cp_never_opens_what_took_a_planned_files_place(cli, login, account, sshd, windows, direction, swapped):
    here, there = (account.home, sshd.home) if direction == "up" else (sshd.home, account.home)
    (here / "src/sub").mkdir(parents=True)
    (here / "src/a").write_text("new")
    (here / "src/sub/b").write_text("plain")
    (here / "private").write_text("not to be copied")
    (there / "dst/src").mkdir(parents=True)
    (there / "dst/src/a").write_text("old")

    # The question about the first file comes once everything is planned, and before the other is looked at.
    ends = ("src", "127.0.0.1:dst/") if direction == "up" else ("127.0.0.1:src", "dst/")
    console = cli("cp", *login, "-r", *ends)
    console.wait_for("Replace it?")
    swapping = here / "src/sub/b"
    swapping.unlink()
    if swapped == "link":
        swapping.symlink_to(here / "private")
    elif swapped == "pipe":
        os.mkfifo(swapping)
    else:
        swapping.mkdir()
        (swapping / "c").write_text("not planned")
    console.send("Y\r")

    # A file that was planned and not copied leaves the copy incomplete.
    name = "src\\sub\\b" if windows and direction == "up" else "src/sub/b"
    console.wait_for(f"brisvane-cli: skipped {name}: {SWAPS[swapped]}")
    assert console.wait_for_exit() == 1
    assert sorted(path.name for path in (there / "dst/src").rglob("*")) == ["a", "sub"]
    assert (there / "dst/src/a").read_text() == "new"


@pytest.mark.parametrize("answer, kept", [("a", False), ("none", True)])
def test_cp_all_or_none_holds_for_every_source(cli, login, sshd, account, answer, kept):
    for name in "pq":
        (sshd.home / name).write_text("new")
        (account.home / "copy").mkdir(exist_ok=True)
        (account.home / "copy" / name).write_text("old")
    console = cli("cp", *login, "127.0.0.1:p", "127.0.0.1:q", "copy")
    console.wait_for("Replace it?")
    console.send(answer + "\r")
    assert console.wait_for_exit() == (1 if kept else 0)
    assert console.raw.count(b"Replace it?") == 1
    assert [(account.home / "copy" / name).read_text() for name in "pq"] == ["old" if kept else "new"] * 2
    # The question and the skipped files start lines of their own, and no progress line is left beside them.
    starts = ("copy", "brisvane-cli:")
    assert not [line for line in console.lines() if " / " in line or "exists" in line and not line.startswith(starts)]


def test_host_keys_accepted_at_once_are_all_kept(cli, start, sshd, account, windows):
    servers = [sshd, start(OpenSsh())]
    expected = sorted(line for server in servers for line in server.known_hosts().splitlines())
    (account.home / "a").write_text("a")
    known_hosts = account.config_folder / "known_hosts"
    for round in range(3 if windows else 12):
        known_hosts.unlink(missing_ok=True)
        consoles = [
            cli("cp", *server.cli_login(), "a", f"{server.host}:{round}-{i}")
            for i, server in enumerate(servers)
        ]
        for console in consoles:
            console.wait_for("(yes/no)?")
        for console in consoles:
            console.send("yes\r")
        assert [console.wait_for_exit() for console in consoles] == [0, 0]
        assert sorted(known_hosts.read_text().splitlines()) == expected


def test_cp_shows_progress_and_ctrl_c_clears_up(cli, login, sshd, account, windows):
    (sshd.home / "big/empty").mkdir(parents=True)
    # Its progress line is longer than the message that takes its place.
    sparse_file(sshd.home / "big/huge-enough-to-interrupt", 1 << 36)
    console = cli("cp", *login, "-r", "127.0.0.1:big", ".")
    console.wait_for("/ 64.0 GiB")
    # From its first line on, the progress names the file that is being copied. Wine's console draws the
    # screen over again rather than passing the lines on as they were written.
    assert windows or re.search(rb"\r([^\r]*) / 64\.0 GiB", console.raw)[1].startswith(b"big/huge-enough-to-interrupt  0 B")
    console.send("\x03")
    assert console.wait_for_exit() == 1
    # The console's echo of Ctrl+C is cleared with the progress line.
    rows, clean = after_exit(console)
    assert rows[-1] == "brisvane-cli: the transfer was cancelled" and clean
    assert not [*account.home.glob("big/huge*"), *account.home.glob("big/.brisvane-*")]


@pytest.mark.only("linux")
def test_second_ctrl_c_does_not_wait_for_the_server(cli, login, sshd, account):
    sparse_file(account.home / "huge", 1 << 36)
    console = cli("cp", *login, "huge", "127.0.0.1:")
    console.wait_for("/ 64.0 GiB")
    sshd.pause()
    console.send("\x03")
    console.wait_for("the transfer was cancelled")
    console.send("\x03")
    assert console.wait_for_exit() == 255
    rows, clean = after_exit(console)
    assert rows[-1] == "brisvane-cli: the transfer was cancelled" and clean


def test_forward_until_ctrl_c(cli, login, sshd, windows):
    console = cli("forward", *login, f"-L127.0.0.1:0:{sshd.host}:{sshd.port}", "-D127.0.0.1:0", sshd.host)
    console.wait_for("press Ctrl+C to stop.")
    local, socks = map(int, re.findall(r"listening on 127.0.0.1:(\d+)", console.text()))
    with socket.create_connection((sshd.host, local)) as client:
        assert client.makefile("rb").read(4) == b"SSH-"
    with socket.create_connection((sshd.host, socks)) as client:
        client.sendall(b"\4\1\0")
        console.wait_for("not a SOCKS5 client (version 4)")
    console.send("\x03")
    assert console.wait_for_exit() == 0
    # Under Wine, the terminal that Wine runs in echoes Ctrl+C behind the back of Wine's console.
    rows, clean = after_exit(console)
    assert windows or rows[-1].endswith("not a SOCKS5 client (version 4)") and clean


def ipv6_only_listener(start):
    """A socket listening on [::] alone, on a port that is free on IPv4. The port lies below the range from which
    the system gives ports to other tests' sockets, so that none of them takes it on IPv4 meanwhile."""
    low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
    for port in random.sample(range(10_000, low), 200):
        taken = socket.socket(socket.AF_INET6)
        taken.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
        try:
            taken.bind(("::", port))
            with socket.socket(socket.AF_INET) as probe:
                probe.bind(("0.0.0.0", port))
        except OSError:
            taken.close()
            continue
        taken.listen()
        return start(taken)
    raise AssertionError("no port below the system's own range is free on both families")


@pytest.mark.parametrize("ipv6_taken", [False, True])
def test_forward_on_every_interface_listens_on_both_families(cli, login, sshd, start, ipv6_taken):
    port = ipv6_only_listener(start).getsockname()[1] if ipv6_taken else 0
    console = cli("forward", *login, f"-L:{port}:{sshd.host}:{sshd.port}", sshd.host)
    console.wait_for("press Ctrl+C to stop.")
    port = int(re.search(r"listening on 0.0.0.0:(\d+)", console.text())[1])
    if ipv6_taken:
        forward = f"L *:{port} -> {sshd.host}:{sshd.port}"
        console.wait_for(f"brisvane-cli: warning: {forward}: cannot listen on [::]:{port}: ")
    else:
        console.wait_for(f"(listening on 0.0.0.0:{port}, [::]:{port})")
    for host in ["127.0.0.1"] + ([] if ipv6_taken else ["::1"]):
        with socket.create_connection((host, port)) as client:
            assert client.makefile("rb").read(4) == b"SSH-"
    console.send("\x03")
    assert console.wait_for_exit() == 0


def test_generated_key_logs_in(cli, run_cli, sshd, login, account):
    console = cli("keygen", "-t", "ed25519")
    for prompt in ("Passphrase (empty for none):", "Same passphrase again:"):
        console.wait_for(prompt)
        console.send("sesame\r")
    assert console.wait_for_exit() == 0
    assert "already exists" in run_cli("keygen", "-t", "ed25519").stderr
    sshd.authorize((account.home / ".ssh/id_ed25519.pub").read_text())
    console = cli("connect", *login[:4], sshd.host)
    console.wait_for("Enter passphrase for key")
    console.send("sesame\r")
    console.wait_for_line("$")


def test_play_filters_and_reports_damage(run_cli, account):
    chunks = [b"caf\xc3", b"\xa9\x1b[6n\x1b[?1000;10", b"49h\x1b]52;c;QQ==\a\x1b[1m\x1b]2;t\x1b\\"]
    records = b"".join(struct.pack("<III", 999 * i, 0, len(data)) + data for i, data in enumerate(chunks))
    (account.home / "r").write_bytes(records + b"cut")
    done = run_cli("play", "-i", "0.01", "r")
    assert done.stdout == "café\x1b[?1049h\x1b[1m\x1b]2;t\a\x1b[?1049l\x1b[0m\x1b[?25h\x1b[?1l\x1b>"
    assert done.returncode == 1 and f"(at byte {len(records)})" in done.stderr


def test_play_reads_a_pipe_or_a_device_but_not_a_folder(run_cli, account, windows):
    record = struct.pack("<III", 0, 0, 2) + b"hi"
    closing = "\x1b[0m\x1b[?25h\x1b[?1l\x1b>"
    os.mkfifo(account.home / "fifo")
    writer = threading.Thread(target=(account.home / "fifo").write_bytes, args=(record,), daemon=True)
    writer.start()
    cases = [("fifo", "", "hi" + closing), ("NUL" if windows else "/dev/null", "", closing)]
    if not windows:
        cases.append(("/dev/stdin", record.decode(), "hi" + closing))
    for file, given, shown in cases:
        done = run_cli("play", file, input=given)
        assert (done.returncode, done.stdout, done.stderr) == (0, shown, ""), file
    writer.join()
    done = run_cli("play", account.home)
    assert done.returncode == 1 and done.stderr.endswith(": it is a folder, not a file\n")


@pytest.mark.only("windows")
def test_every_absolute_form_of_a_windows_path_is_taken_as_it_stands(run_cli, login, sshd, account, tmp_path):
    share = tmp_path / "share"
    share.mkdir()
    account.wine.add_share("server", "share", share)
    record = struct.pack("<III", 0, 0, 2) + b"hi"
    on_drive = account.path(share)
    forms = [r"\\server\share", "//server/share", r"\\?\UNC\server\share", "\\\\?\\" + on_drive, "\\\\.\\" + on_drive]
    for i, form in enumerate(forms):
        spell = lambda name: form + ("/" if form.startswith("//") else "\\") + f"{name}{i}"
        (share / f"key{i}").write_bytes(sshd.client_key.read_bytes())
        (share / f"rec{i}").write_bytes(record)
        with_key = [*login[:4], "-i", spell("key")]
        cases = [
            (["play", spell("rec")], 0, ""),
            (["cp", *with_key, spell("rec"), "127.0.0.1:"], 0, ""),
            (["cp", *with_key, f"127.0.0.1:rec{i}", spell("copy")], 0, ""),
            (["keygen", "--no-passphrase", "-f", spell("id")], 1, "must be on this computer, not a network path"),
        ]
        if i < 3:
            cases.append((["cp", *login, "-r", form, "127.0.0.1:"], 1, "has no file name to copy under"))
        for words, status, message in cases:
            done = run_cli(*words)
            assert done.returncode == status and message in done.stderr and bool(message) == bool(done.stderr), words
        assert (sshd.home / f"rec{i}").read_bytes() == (share / f"copy{i}").read_bytes() == record
    assert not list(share.glob("id*"))
