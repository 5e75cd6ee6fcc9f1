"""A console program in a real pseudo-terminal, with a model of what its user sees."""

import pexpect
import pyte

from .common import RigError, wait_until


class Console:
    """Runs `argv` until the context is left. `raw` holds every byte that it has written."""

    def __init__(self, argv, env, cwd=None, columns=100, rows=30):
        self.raw = bytearray()
        self.screen = pyte.Screen(columns, rows)
        self.screen.write_process_input = self.send
        self._parser = pyte.ByteStream(self.screen)
        env = {**env, "TERM": "xterm-256color"}
        self.process = pexpect.spawn(argv[0], argv[1:], env=env, cwd=cwd, dimensions=(rows, columns))
        self.process.delaybeforesend = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.process.close(force=True)

    def send(self, keys):
        """Types text or bytes. Enter is "\\r"."""
        self.process.send(keys)

    def resize(self, columns, rows):
        self._read()
        self.screen.resize(rows, columns)
        self.process.setwinsize(rows, columns)

    def lines(self):
        """The rows of the screen, without their trailing spaces."""
        self._read()
        return [line.rstrip() for line in self.screen.display]

    def text(self):
        return "\n".join(self.lines()).rstrip()

    def wait_for(self, text):
        """Waits until the screen shows `text`, which may wrap from one row to the next."""
        self._wait(lambda: text in self.text() or text in "".join(self.screen.display), repr(text))

    def wait_for_line(self, line):
        """Waits for a row that holds just `line`, as the echo of the command that prints it does not."""
        self._wait(lambda: line in self.lines(), f"the line {line!r}")

    def wait_for_exit(self):
        """Waits for the program to end, and returns its exit code, or minus the signal that killed it."""
        wait_until(self._has_ended, lambda: f"the program to end:\n{self.text()}")
        self._read()
        return -self.process.signalstatus if self.process.signalstatus else self.process.exitstatus

    def _wait(self, condition, what):
        def holds():
            ended = self._has_ended()
            if condition():
                return True
            if ended:
                raise RigError(f"the program ended without showing {what}:\n{self.text()}")
            return False

        wait_until(holds, lambda: f"{what}:\n{self.text()}\nIts last bytes: {bytes(self.raw[-400:])!r}")

    def _has_ended(self):
        self._read()
        return not self.process.isalive()

    def _read(self):
        # Bounded, so that a wait still times out when the output never stops.
        for _ in range(16):
            try:
                data = self.process.read_nonblocking(65536, timeout=0)
            except (pexpect.TIMEOUT, pexpect.EOF):
                return
            self.raw += data
            self._parser.feed(data)
