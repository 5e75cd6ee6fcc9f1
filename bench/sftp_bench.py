"""Copies over SFTP against scp, each with its defaults, through the same OpenSSH server."""

import filecmp
import os
import shutil
import subprocess

from measure import Row, best_seconds, peak_mib, program
from rig.ssh import OpenSsh

MIB = 1 << 20
LARGE_MIB = 1024
SMALL_FILES = 2000


def write_random(path, mebibytes):
    with open(path, "wb") as file:
        file.writelines([os.urandom(MIB)] * mebibytes)


def our_command(server, direction, source, target):
    login = [server.port, server.user, server.client_key, server.folder / "known_hosts"]
    return [str(word) for word in (program("brisvane-bench-sftp"), *login, direction, source, target)]


def scp_command(server, direction, source, target):
    ends = (source, f"server:{target}") if direction == "upload" else (f"server:{source}", target)
    return server.client_command("scp", "-q", "-r", *ends)


def remove(path):
    shutil.rmtree(path) if path.is_dir() else path.unlink(missing_ok=True)


def is_copy(source, target):
    if source.is_file():
        return filecmp.cmp(source, target, shallow=False)
    return all(is_copy(child, target / child.name) for child in source.iterdir())


def best_copy_seconds(server, direction, source):
    """Our time and scp's. Every copy is a new one, and is checked and removed outside the timing."""
    target = server.home / "copy"
    times = {our_command: [], scp_command: []}
    for _ in range(3):
        for command, seconds in times.items():
            argv = command(server, direction, source, target)
            seconds += best_seconds(lambda: subprocess.run(argv, check=True), rounds=1)
            assert is_copy(source, target), f"{argv} made a bad copy"
            remove(target)
    return [min(seconds) for seconds in times.values()]


def rows():
    with OpenSsh() as server:
        large, modest, small = (server.home / name for name in ("large", "modest", "small"))
        write_random(large, LARGE_MIB)
        write_random(modest, 16)
        small.mkdir()
        for number in range(SMALL_FILES):
            (small / str(number)).write_bytes(os.urandom(500 + 2 * number))

        for direction in ("upload", "download"):
            ours, peer = (LARGE_MIB / seconds for seconds in best_copy_seconds(server, direction, large))
            yield Row(f"SFTP {direction} of 1 GiB, against scp", "MiB/s", ours, peer, at_least=1.2)

            ours, peer = (SMALL_FILES / seconds for seconds in best_copy_seconds(server, direction, small))
            yield Row(f"SFTP {direction} of 2000 small files, against scp", "files/s", ours, peer, at_least=0.8)

            peaks = []
            for source in (large, modest):
                peaks.append(peak_mib(our_command(server, direction, source, server.home / "copy")))
                remove(server.home / "copy")
            yield Row(f"SFTP {direction} memory for 1 GiB, against 16 MiB", "MiB", *peaks, at_most=1.25)
