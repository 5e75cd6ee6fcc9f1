"""The user's cache folder, which all clones share, and the logged commands that fill it."""

import contextlib
import fcntl
import os
import shlex
import shutil
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "brisvane"
PROGRESS_SECONDS = 20
LOG_TAIL_LINES = 25


class ProvisionError(Exception):
    """A failure whose text names the package and says what to do."""


def say(text):
    sys.stderr.write(text + "\n")
    sys.stderr.flush()


@contextlib.contextmanager
def locked(folder):
    """Keeps other processes and threads away from a folder of the cache."""
    folder.parent.mkdir(parents=True, exist_ok=True)
    with open(f"{folder}.lock", "w") as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            say(f"{folder.name}: waiting for another run")
            fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def ensure(folder, fill):
    """Returns the folder, first calling fill(folder) on an empty one unless an earlier call came to its end."""
    complete = folder / ".complete"
    if not complete.exists():
        with locked(folder):
            if not complete.exists():
                shutil.rmtree(folder, ignore_errors=True)
                folder.mkdir()
                fill(folder)
                complete.touch()
    return folder


def run_logged(label, command, folder, log):
    """Runs a long command with its output appended to the log, and gives a sign of life now and then."""
    # The settings of a calling make or shell must not reach a result that other clones reuse.
    ambient = {"MAKEFLAGS", "MFLAGS", "CC", "CXX", "CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS"}
    environment = {name: value for name, value in os.environ.items() if name not in ambient}
    started = time.monotonic()
    with open(log, "a") as output:
        print("$", shlex.join(command), file=output, flush=True)
        process = subprocess.Popen(
            command, cwd=folder, env=environment, stdin=subprocess.DEVNULL, stdout=output, stderr=output
        )
        while process.returncode is None:
            try:
                process.wait(PROGRESS_SECONDS)
            except subprocess.TimeoutExpired:
                say(f"{label}: still building ({time.monotonic() - started:.0f} s)")
    if process.returncode != 0:
        tail = "\n".join(log.read_text(errors="replace").splitlines()[-LOG_TAIL_LINES:])
        raise ProvisionError(
            f"{tail}\n{label}: the build failed; the whole log is {log}.\n"
            "Check that the packages of tools/packages.txt are installed, then try again."
        )
