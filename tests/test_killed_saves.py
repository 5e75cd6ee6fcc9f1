"""A program killed while it saves leaves every settings file and its known hosts whole: old or new.

A helper saves config.toml, profiles.toml, state.toml and known_hosts in turn, round after round, through the
program's own saver, and says which file it is about to save. The test kills it after a varied number of those
lines, and the next run reads the folder back with the program's own readers before it goes on.
"""

import os
import random
import re
import select
import subprocess
import tempfile
import time

from rig.common import PATIENCE, RigError

FILES = ("config", "profiles", "state", "known_hosts")
STORED_NAMES = {"config.toml", "profiles.toml", "state.toml", "known_hosts", ".known_hosts.lock"}
# What a write leaves behind when it is killed before its rename; no reader takes it for a settings file.
TEMPORARY = re.compile(r"\.(config\.toml|profiles\.toml|state\.toml|known_hosts)\.[A-Za-z0-9]{6}\.tmp")
MOST_SAVES_BEFORE_A_KILL = 12


class Saver:
    """A run of the helper, whose lines are read as they come."""

    def __init__(self, account, program, *arguments):
        self.lines = []
        self._unread = b""
        self._errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            account.command(program("brisvane-save-loop"), *arguments),
            env=account.env,
            cwd=account.home,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=self._errors,
            start_new_session=True,
        )

    def close(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()
        self._errors.close()

    def next_line(self):
        while b"\n" not in self._unread:
            ready, _, _ = select.select([self.process.stdout], [], [], PATIENCE)
            chunk = os.read(self.process.stdout.fileno(), 65536) if ready else None
            if not chunk:
                self._errors.seek(0)
                errors = self._errors.read().decode(errors="replace")[-2000:]
                raise RigError(f"the helper stopped after {self.lines[-5:]}: {self.process.poll()}\n{errors}")
            self._unread += chunk
        line, self._unread = self._unread.split(b"\n", 1)
        self.lines.append(line.decode())
        return self.lines[-1]

    def found(self):
        """The round of each file's content, as the helper read it at its start."""
        rounds = {}
        for file in FILES:
            word, name, value = self.next_line().split(" ", 2)
            assert (word, name) == ("found", file), self.lines
            rounds[file] = int(value)
        return rounds

    def kill(self):
        """Kills it at once, and then reads what it had said by then."""
        self.process.kill()
        self.process.wait()
        os.set_blocking(self.process.stdout.fileno(), False)
        try:
            while chunk := os.read(self.process.stdout.fileno(), 65536):
                self._unread += chunk
        except BlockingIOError:
            pass
        self.lines += [line.decode() for line in self._unread.split(b"\n") if line]


def allowed_after(saver, stored):
    """What each file may hold after the kill: its old content or, once its save began, the new one."""
    saves = [line.split() for line in saver.lines[len(FILES) :]]
    assert all(word == "saving" for word, _, _ in saves), saver.lines
    allowed = {}
    for file in FILES:
        rounds = [int(round) for _, name, round in saves if name == file]
        if not rounds:
            allowed[file] = {stored[file]}
        elif file == saves[-1][1]:
            old = stored[file] if len(rounds) == 1 else rounds[-1] - 1
            allowed[file] = {old, rounds[-1]}
        else:
            allowed[file] = {rounds[-1]}
    return allowed


def test_a_kill_at_any_moment_leaves_every_file_old_or_new(account, program, windows):
    seed = random.randrange(1 << 32)
    chooser = random.Random(seed)
    kills = 6 if windows else 16
    stored = dict.fromkeys(FILES, 0)
    landed_in_a_write = 0

    for kill in range(kills + 1):
        saver = Saver(account, program, *(["check"] if kill == kills else []))
        try:
            found = saver.found()
            if kill > 0:
                assert all(found[file] in allowed[file] for file in FILES), (seed, saver.lines, allowed)
                kept_old = (len(allowed[file]) == 2 and found[file] == min(allowed[file]) for file in FILES)
                landed_in_a_write += any(kept_old)
            stored = found
            if kill == kills:
                assert saver.process.wait(timeout=PATIENCE) == 0
                break
            for _ in range(chooser.randint(1, MOST_SAVES_BEFORE_A_KILL)):
                saver.next_line()
            saver.kill()
            allowed = allowed_after(saver, stored)
        finally:
            saver.close()

        # A kill before the first save leaves no folder.
        folder = account.config_folder
        left = {entry.name for entry in folder.iterdir()} if folder.exists() else set()
        temporary = {name for name in left if TEMPORARY.fullmatch(name)}
        assert left - temporary <= STORED_NAMES, (seed, left)
        assert len(temporary) <= kill + 1, (seed, left)

    assert max(stored.values()) > 0, seed
    print(f"seed {seed}: {landed_in_a_write} of {kills} kills left a file with its old content")


def test_a_save_removes_what_killed_saves_left_but_not_a_write_in_progress(account, program, windows):
    folder = account.config_folder
    folder.mkdir(parents=True)
    long_ago = time.time() - 3600
    left = [folder / f".{name}.Killed.tmp" for name in STORED_NAMES - {".known_hosts.lock"}]
    in_progress = [folder / f".{name}.Busy00.tmp" for name in STORED_NAMES - {".known_hosts.lock"}]
    users = [folder / f".{name}.backup.tmp" for name in STORED_NAMES - {".known_hosts.lock"}]
    for path in left + in_progress:
        path.write_bytes(b"x" * 1000)
        # What a save leaves unfinished: its owner may write it, and nobody may read it.
        path.chmod(0o200)
    for path in users:
        path.write_bytes(b"the user's own copy")
    for path in left + users:
        os.utime(path, (long_ago, long_ago))

    saver = Saver(account, program)
    try:
        saver.found()
        # Each file once, and the next line tells that the last of them is saved.
        for _ in range(len(FILES) + 1):
            saver.next_line()
    finally:
        saver.close()
    # Wine keeps no temporary attribute, which marks an unfinished file on Windows: there nothing is removed.
    assert all(path.exists() == windows for path in left)
    assert all(path.exists() for path in in_progress + users)
