"""The graphical program against other terminals, each 80 by 24 on the same display and SSH server.

The remote shell does the timing: output counts as shown once the terminal has answered a cursor query after it.
"""

import re
import time
from pathlib import Path

from measure import Row, program
from rig.account import Account
from rig.common import output_of, wait_until
from rig.desktop import DesktopProgram
from rig.display import Display
from rig.ssh import OpenSsh

FLOOD_BYTES = 20_000_000
ROUNDS = 3
IDLE_SECONDS = 3

WORDS = "the quick brown fox jumps over a lazy dog and runs back home".split()
LINES = {
    "plain": " ".join(WORDS),
    "coloured": " ".join(f"\033[{index % 2};38;5;{index * 17 + 20}m{word}\033[m" for index, word in enumerate(WORDS)),
    "Japanese": "端末は日本語の文章を、ひらがなとカタカナと漢字で表示します。",
}

# Notes the time at the start and after each flood.
PROFILE = r"""
stty -echo -icanon
shown() { printf '\033[6n'; read -rd R; echo "$EPOCHREALTIME" >>times; }
shown
for flood in %s; do cat "$flood"; shown; done
mv times finished
exec sleep 600
"""


def commands(server):
    ssh = server.client_command("ssh", "-t", "server")
    putty_key = server.folder / "key.ppk"
    output_of("puttygen", server.client_key, "-o", putty_key)
    host_key = server.known_hosts().split()[-1]
    login = f"{server.user}@{server.host}"
    kitty = ["remember_window_size=no", "initial_window_width=80c", "initial_window_height=24c"]
    return {
        "ours": [program("brisvane-app"), "-p", server.port, "-i", server.client_key, login],
        "xterm": ["xterm", "-e", *ssh],
        "kitty": ["kitty", *(f"--override={setting}" for setting in kitty), *ssh],
        "PuTTY": ["putty", "-ssh", "-P", server.port, "-i", putty_key, "-hostkey", host_key, login],
    }


def status(process, field):
    return int(re.search(rf"^{field}:\s*(\d+)", Path(f"/proc/{process.pid}/status").read_text(), re.M)[1])


def idle_wakeups(process):
    """How often the thread that draws wakes up, once the size label has gone. A frame needs a wake-up."""
    time.sleep(2)
    before = status(process, "voluntary_ctxt_switches")
    time.sleep(IDLE_SECONDS)
    return status(process, "voluntary_ctxt_switches") - before


def run_once(argv, server, account, watch_idle):
    """The figures of one run, each the better the smaller it is."""
    finished = server.home / "finished"
    finished.unlink(missing_ok=True)
    launched = time.time()
    with DesktopProgram(account.command(*argv), account.env, account.display) as terminal:
        wait_until(finished.exists, lambda: f"{argv[0]}:\n{terminal.output()}", limit=600)
        times = [launched, *map(float, finished.read_text().split())]
        figures = {name: end - start for name, start, end in zip(["launch", *LINES], times, times[1:])}
        figures["memory"] = status(terminal.process, "VmHWM") / 1024
        if watch_idle:
            figures["idle"] = idle_wakeups(terminal.process)
        return figures


def rows():
    with OpenSsh() as server, Display() as display, Account(display=display) as account:
        account.write_config("known_hosts", server.known_hosts())
        (server.home / ".bash_profile").write_text(PROFILE % " ".join(LINES))
        for name, text in LINES.items():
            line = f"{text}\n".encode()
            (server.home / name).write_bytes(line * (FLOOD_BYTES // len(line)))
        terminals = commands(server)
        runs = [
            {name: run_once(argv, server, account, name == "ours") for name, argv in terminals.items()}
            for _ in range(ROUNDS)
        ]

    def best(terminal, figure):
        return min(run[terminal][figure] for run in runs)

    megabytes = FLOOD_BYTES / 1e6
    for flood in LINES:
        seconds, peer = min((best(name, flood), name) for name in terminals if name != "ours")
        what = f"Window: flood of {flood} text, against {peer}"
        yield Row(what, "MB/s", megabytes / best("ours", flood), megabytes / seconds, at_least=1.5)
    ours, kitty = (best(name, "launch") * 1e3 for name in ("ours", "kitty"))
    yield Row("Window: launch to shell, against kitty", "ms", ours, kitty, at_most=1)
    yield Row("Window: peak memory, against kitty", "MiB", best("ours", "memory"), best("kitty", "memory"), at_most=1)
    yield Row(f"Window: wake-ups in {IDLE_SECONDS} idle seconds", "", best("ours", "idle"), at_most=0)
