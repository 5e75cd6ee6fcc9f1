"""Folders, waiting and failure, as the whole rig uses them."""

import os
import shutil
import stat
import subprocess
import tempfile
import time
from pathlib import Path

PROJECT = Path(__file__).resolve().parents[2]
LOOPBACK = "127.0.0.1"
SYSTEM_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin"

# Seconds to wait for what should happen at once. Only a failing test waits this long.
PATIENCE = 60


class RigError(Exception):
    """A peer or a tool did not do what was asked of it."""


def wait_until(condition, what="the condition", limit=PATIENCE):
    """Returns the first true value of `condition`. `what` is a text, or a function that gives one."""
    deadline = time.monotonic() + limit
    pause = 0.002
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise RigError(f"gave up waiting for {what() if callable(what) else what}")
        time.sleep(pause)
        pause = min(pause * 1.5, 0.05)
    return value


def output_of(*argv, **options):
    """The standard output of a program that must succeed."""
    argv = [str(word) for word in argv]
    if "input" not in options:
        options["stdin"] = subprocess.DEVNULL
    try:
        done = subprocess.run(argv, capture_output=True, text=True, **options)
    except subprocess.TimeoutExpired as late:
        raise RigError(f"{' '.join(argv)} did not end within {late.timeout} s") from None
    if done.returncode != 0:
        raise RigError(f"{' '.join(argv)} ended with {done.returncode}:\n{done.stdout}{done.stderr}")
    return done.stdout


def sparse_file(path, size):
    """Makes a file of `size` zero bytes that takes no room on the disk."""
    with open(path, "wb") as file:
        file.truncate(size)


def new_folder():
    """A private temporary folder, with a path short enough to hold Unix sockets."""
    return Path(tempfile.mkdtemp(prefix="brisvane-"))


def remove_folder(folder):
    """Removes a tree, even one in which a test has taken permissions away."""
    for parent, names, _ in os.walk(folder):
        for name in names:
            child = Path(parent, name)
            if not child.is_symlink():
                child.chmod(stat.S_IRWXU)
    shutil.rmtree(folder, ignore_errors=True)


def staged(folder):
    """The files that uploads are writing in the folder."""
    return sorted(path.name for path in Path(folder).glob(".brisvane-*.part"))


def upload_under_way(folder):
    """Whether an upload into the folder has written to its file."""
    return any(path.stat().st_size > 0 for path in Path(folder).glob(".brisvane-*.part"))


def ended(process):
    """The exit status and standard error of a program started on pipes, once it ends."""
    _, error = process.communicate(timeout=PATIENCE)
    return process.returncode, error
