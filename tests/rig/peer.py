"""What all peers share: a temporary folder, a reserved port and a process tree that ends with them."""

import signal
import socket
import subprocess
import sys

from . import keeper
from .common import LOOPBACK, SYSTEM_PATH, RigError, new_folder, remove_folder, wait_until

SHELL_PROFILE = """\
PS1='$ '
unset HISTFILE PROMPT_COMMAND
export LANG=C.UTF-8 TMUX_TMPDIR="$HOME/.."
"""


class Peer:
    """A background program. Subclasses say how to prepare it, run it and tell that it is ready.

    Run by root, it obeys file permissions as any user would, unless `as_root` is set.
    """

    as_root = False

    def __init__(self):
        self._keeper = None

    def _prepare(self):
        """Fills `self.folder`, once."""

    def _command(self):
        raise NotImplementedError

    def _environment(self):
        return {}

    def _is_ready(self):
        return self._ready_file.exists() and self._ready_file.read_text().endswith("\n")

    def __enter__(self):
        self.folder = new_folder()
        self.home = self.folder / "home"
        self._ready_file = self.folder / "ready"
        try:
            self.home.mkdir(mode=0o700)
            self._prepare()
            self.restart()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *_):
        self.kill()
        remove_folder(self.folder)

    def log(self):
        """What the peer has written to its standard output and error."""
        return (self.folder / "log").read_text(errors="replace")

    def restart(self):
        """Kills the peer if it runs, starts it, and returns when it is ready."""
        self.kill()
        self._ready_file.unlink(missing_ok=True)
        with open(self.folder / "log", "ab") as log:
            self._keeper = subprocess.Popen(
                [sys.executable, "-IS", keeper.__file__, *(["--as-root"] * self.as_root), *map(str, self._command())],
                stdin=subprocess.PIPE,
                stdout=log,
                stderr=log,
                cwd=self.home,
                env={"PATH": SYSTEM_PATH, "HOME": self.home, "LANG": "C.UTF-8", **self._environment()},
                start_new_session=True,
            )
        name = type(self).__name__
        wait_until(lambda: self._is_ready() or self._has_ended(), lambda: f"{name}:\n{self.log()}")
        if self._has_ended():
            raise RigError(f"{name} did not start:\n{self.log()}")

    def kill(self):
        """Ends all of the peer's processes, without a chance to say goodbye."""
        if self._keeper:
            self._keeper.stdin.close()
            self._keeper.wait()
            self._keeper = None

    def pause(self):
        """Freezes all of the peer's processes."""

        def all_frozen():
            running = [pid for pid, state in self.processes().items() if state not in "TZ"]
            keeper.signal_all(running, signal.SIGSTOP)
            return not running

        wait_until(all_frozen, "the peer to freeze")

    def resume(self):
        # Children first: a shell that woke before its job would take the job for suspended.
        keeper.signal_all(reversed(self.processes()), signal.SIGCONT)

    def processes(self):
        """The peer's processes, parents first, with the letter of each one's state."""
        return keeper.descendants(self._keeper.pid)

    def _has_ended(self):
        return self._keeper.poll() is not None


class Server(Peer):
    """A peer on a loopback port, whose shells start in its home with the prompt "$ "."""

    host = LOOPBACK

    def __enter__(self):
        # A socket that is bound and never listens keeps others off the port, even while the server is down.
        self._reservation = socket.socket()
        self._reservation.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self._reservation.bind((LOOPBACK, 0))
        self.port = self._reservation.getsockname()[1]
        return super().__enter__()

    def __exit__(self, *_):
        super().__exit__()
        self._reservation.close()

    def _prepare(self):
        (self.home / ".bash_profile").write_text(SHELL_PROFILE)
