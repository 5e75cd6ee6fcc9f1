"""brisvane-cli against OpenSSH's scp and ssh, through the same server."""

import os
import socket
import statistics
import subprocess
import threading
import time
from pathlib import Path

import pexpect
from measure import Row, best_seconds, peak_mib, program
from rig.account import Account
from rig.common import LOOPBACK, wait_until
from rig.ssh import OpenSsh
from sftp_bench import MIB, scp_command, write_random

SIZE_MIB = 512
KEYS = 1000


def our_command(server, command, *arguments):
    login = ["-p", server.port, "-l", server.user, "-i", server.client_key]
    return [str(word) for word in (program("brisvane-cli"), command, *login, *arguments)]


def copy_rows(server, env):
    source, target = server.home / "source", server.home / "target"
    write_random(source, SIZE_MIB)

    def copy(argv):
        subprocess.run(argv, env=env, check=True, stderr=subprocess.DEVNULL)
        target.unlink()

    remote = f"{server.host}:"
    for direction, ends in (("upload", (source, f"{remote}{target}")), ("download", (f"{remote}{source}", target))):
        ours, scp = our_command(server, "cp", *ends), scp_command(server, direction, source, target)
        speeds = (SIZE_MIB / seconds for seconds in best_seconds(lambda: copy(ours), lambda: copy(scp)))
        yield Row(f"cp: {direction}, against scp", "MiB/s", *speeds, at_least=1.2)
        yield Row(f"cp: {direction} memory", "MiB", peak_mib(ours, env=env), at_most=30)
        target.unlink()


def serve_downloads(listener):
    block = bytes(MIB)
    while True:
        with listener.accept()[0] as client:
            for _ in range(SIZE_MIB):
                client.sendall(block)


def download(port):
    with socket.create_connection((LOOPBACK, port)) as client:
        buffer = bytearray(MIB)
        assert sum(iter(lambda: client.recv_into(buffer), 0)) == SIZE_MIB * MIB


def forward_rows(server, env):
    source = socket.create_server((LOOPBACK, 0))
    threading.Thread(target=serve_downloads, args=(source,), daemon=True).start()
    with socket.create_server((LOOPBACK, 0)) as first, socket.create_server((LOOPBACK, 0)) as second:
        ports = [first.getsockname()[1], second.getsockname()[1]]
    specs = [f"-L{LOOPBACK}:{port}:{LOOPBACK}:{source.getsockname()[1]}" for port in ports]
    ours = subprocess.Popen(our_command(server, "forward", specs[0], server.host), env=env, stderr=subprocess.DEVNULL)
    ssh = subprocess.Popen(server.client_command("ssh", "-N", specs[1], "server"))
    try:
        listening = [f":{port:04X} 00000000:0000 0A" for port in ports]
        wait_until(lambda: all(entry in Path("/proc/net/tcp").read_text() for entry in listening), "the forwards")
        times = best_seconds(lambda: download(ports[0]), lambda: download(ports[1]))
        peak_kib = int(Path(f"/proc/{ours.pid}/status").read_text().split("VmHWM:")[1].split()[0])
    finally:
        for process in (ours, ssh):
            process.terminate()
            process.wait()
    yield Row("forward -L: download, against ssh -L", "MiB/s", *(SIZE_MIB / time for time in times), at_least=1)
    yield Row("forward -L: memory", "MiB", peak_kib / 1024, at_most=30)


def echo_row(server, env):
    # By default ssh holds keys back to hide their timing, which would make it an easy mark.
    ssh = server.client_command("ssh", "-oObscureKeystrokeTiming=no", "server")
    commands = (our_command(server, "connect", server.host), ssh)
    times = {pexpect.spawn(argv[0], argv[1:], env=env): [] for argv in commands}
    for shell in times:
        shell.expect_exact("$ ")
        shell.send("echo $((6*7)); exec cat\r")
        shell.expect_exact("42\r\n")
        os.set_blocking(shell.child_fd, True)
    for _ in range(KEYS):
        for shell, seconds in times.items():
            started = time.perf_counter()
            os.write(shell.child_fd, b"x")
            os.read(shell.child_fd, 1)
            seconds.append(time.perf_counter() - started)
    for shell in times:
        shell.close(force=True)
    medians = (statistics.median(seconds) * 1e6 for seconds in times.values())
    return Row("connect: a key's echo, against ssh", "us", *medians, at_most=1.2)


def rows():
    with OpenSsh() as server, Account() as account:
        account.write_config("known_hosts", server.known_hosts())
        yield echo_row(server, account.env)
        yield from forward_rows(server, account.env)
        yield from copy_rows(server, account.env)
