"""Sessions without a window: output into the terminal against `ssh -tt` discarding it, and the cost of idling."""

import re
import subprocess
import time
from pathlib import Path

from measure import Row, best_seconds, program
from rig.ssh import OpenSsh

FLOOD_MB = 100
IDLE_SESSIONS = 100
# The program sends no keepalive for an hour, so that nothing at all should wake.
IDLE_SECONDS = 5
# Past the time after which the blocking pool lets its threads go.
SETTLE_SECONDS = 12


def ours(server, count):
    words = [program("brisvane-bench-session"), server.port, server.user, server.client_key]
    return [str(word) for word in (*words, server.folder / "known_hosts", count)]


def flood_row():
    flood = f"ForceCommand yes 'a line of plain text, about as long as one in a log file' | head -c {FLOOD_MB}000000"
    with OpenSsh(["Ciphers aes256-gcm@openssh.com", flood]) as server:

        def runner(argv):
            return lambda: subprocess.run(argv, check=True, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)

        mine, peer = best_seconds(runner(ours(server, 1)), runner(server.client_command("ssh", "-qtt", "server")))
    return Row("Session: output through SSH into the terminal", "MB/s", FLOOD_MB / mine, FLOOD_MB / peer, at_least=0.8)


def total(files, field):
    return sum(int(re.search(rf"^{field}:\s*(\d+)", file.read_text(), re.MULTILINE)[1]) for file in files)


def idle_rows():
    with OpenSsh() as server, subprocess.Popen(ours(server, IDLE_SESSIONS), stdout=subprocess.PIPE) as sessions:
        try:
            assert sessions.stdout.readline() == b"ready\n"
            process = Path(f"/proc/{sessions.pid}")

            def wakeups():
                return total(process.glob("task/*/status"), "voluntary_ctxt_switches")

            time.sleep(SETTLE_SECONDS)
            before = wakeups()
            time.sleep(IDLE_SECONDS)
            woken = wakeups() - before
            mib = total([process / "status"], "VmRSS") / 1024
        finally:
            sessions.kill()
    yield Row(f"Session: memory of each of {IDLE_SESSIONS} idle ones", "MiB", mib / IDLE_SESSIONS, at_most=2)
    yield Row(f"Session: wake-ups of all of them in {IDLE_SECONDS} s", "times", woken, at_most=0)


def rows():
    yield flood_row()
    yield from idle_rows()
