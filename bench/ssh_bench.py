"""The SSH connection against OpenSSH's ssh: whole runs of a program, with the same algorithms and server."""

import subprocess

from measure import Row, best_seconds, program
from rig.ssh import OpenSsh

MIB = 512
SIZE = MIB << 20


def run(argv, **options):
    subprocess.run([str(word) for word in argv], check=True, stdout=subprocess.DEVNULL, **options)


def ours(server, *action):
    login = [server.port, server.user, server.client_key, server.folder / "known_hosts"]
    return lambda: run([program("brisvane-bench-ssh"), *login, *action])


def shell_row():
    with OpenSsh(["Ciphers aes256-gcm@openssh.com"]) as server:
        ssh = server.client_command("ssh", "-qtt", "server")
        mine, peer = best_seconds(ours(server, "shell"), lambda: run(ssh, input=b"exit\r"), rounds=15)
    return Row("SSH: connect, start a shell and leave it", "ms", mine * 1e3, peer * 1e3, at_most=1)


def channel_rows(cipher):
    subsystems = [f"Subsystem download head -c {SIZE} /dev/zero", "Subsystem upload dd of=/dev/null bs=64K status=none"]
    with OpenSsh([f"Ciphers {cipher}@openssh.com", *subsystems]) as server:
        # A file that is one hole costs ssh next to nothing to read.
        zeros = server.folder / "zeros"
        with open(zeros, "wb") as file:
            file.truncate(SIZE)

        for action, source in (("download", "/dev/null"), ("upload", zeros)):

            def ssh():
                with open(source, "rb") as stdin:
                    run(server.client_command("ssh", "-s", "server", action), stdin=stdin)

            mine, peer = best_seconds(ours(server, action, SIZE), ssh)
            yield Row(f"SSH: one channel, {action}, {cipher}", "MiB/s", MIB / mine, MIB / peer, at_least=1)


def rows():
    yield shell_row()
    yield from channel_rows("aes256-gcm")
    yield from channel_rows("chacha20-poly1305")
