"""Compares what the terminal engine shows with what the reference engine showed, input by input.

Each input of the corpus, each captured program's output and seeded random streams are fed to both engines through
the same driver, whole and in pieces cut anywhere, and all that each shows is set side by side: the replies and
effects, the modes, every line of the history and the screen cell by cell with its style, selections of every kind
(one made halfway, which must stay on its text, and others made at the end), and all the text and the screen again
once re-wrapped narrower and wider. An engine that crashes on an input is reported with it, as a difference. The
interface of both engines shows whether a line wraps only through the text that a selection copies, and of the
pictures only how many are asked for and shown, so the random streams send none.
"""

import os
import signal
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

import terminal_fixtures
from terminal_reference import COMMIT, current_driver, reference_driver

# Behaviour changed on purpose since the reference, which the random streams leave out (see random_stream in
# terminal_driver.cpp). The corpus and the captured programs do not meet it.
KNOWN_DIFFERENCES = {
    "REP after no character": "REP repeats nothing after CAN, SUB, a cancelled or malformed sequence, a skipped "
    "string, a C1 control or a combining mark, nor with a count in parts",
    "a row erased whole": "a row erased from its first column to its last no longer joins the line above or below",
}
RANDOM_SEEDS = range(1, 41)
WAYS = ("whole", "pieces")


ENGINES = (f"the engine of {COMMIT}", "the engine now")


class Crashed(Exception):
    """A driver that did not end well: how it ended, and what it wrote on its way out."""

    def __init__(self, returncode, stderr):
        if returncode < 0:
            try:
                how = f"was killed by {signal.Signals(-returncode).name}"
            except ValueError:
                how = f"was killed by signal {-returncode}"
        else:
            how = f"failed with exit status {returncode}"
        last = stderr.decode(errors="replace").strip().splitlines()
        super().__init__(how + (f": {last[-1]}" if last else ""))


@dataclass
class Difference:
    """The first difference of an input, or the crash of an engine on it (`crashed` names the engine and how)."""

    input: str
    way: str
    line: int = 0
    reference: str = ""
    current: str = ""
    after_bytes: int | None = None
    crashed: str | None = None

    def __str__(self):
        if self.crashed:
            start = f"; the shortest start that does it is its first {self.after_bytes} bytes, fed whole"
            return f"{self.input}, fed {self.way}: {self.crashed}{start if self.after_bytes is not None else ''}"
        where = f" (first seen after {self.after_bytes} bytes of it, fed whole)" if self.after_bytes is not None else ""
        return (
            f"{self.input}, fed {self.way}{where}: line {self.line} of what they show differs\n"
            f"  at {COMMIT}: {self.reference}\n  now:        {self.current}"
        )


def inputs(driver, fixture_folder):
    """(name, the driver's arguments for it) of every input."""
    for line in subprocess.run([driver, "list"], capture_output=True, text=True, check=True).stdout.splitlines():
        shape, name, *_ = line.split("\t")
        yield f"{shape}/{name}", ["corpus", shape, name]
    for fixture in terminal_fixtures.extract(fixture_folder):
        yield f"captured/{fixture.name}", ["file", str(fixture.path), str(fixture.columns), str(fixture.rows)]
    for seed in RANDOM_SEEDS:
        yield f"random/{seed}", ["random", str(seed)]


def shown(driver, way, arguments):
    """All that the driver's engine shows of the input, or Crashed."""
    done = subprocess.run([driver, "dump", way, *arguments], capture_output=True)
    if done.returncode != 0:
        raise Crashed(done.returncode, done.stderr)
    return done.stdout


def shown_by_both(drivers, way, arguments):
    """What each engine shows of the input, or None with what the first of them to crash said of it."""
    both = []
    for engine, driver in zip(ENGINES, drivers):
        try:
            both.append(shown(driver, way, arguments))
        except Crashed as crash:
            return None, f"{engine} {crash}"
    return both, None


def first_difference(reference, current):
    """The number of the first line that differs, and the two lines."""
    old_lines, new_lines = reference.split(b"\n"), current.split(b"\n")
    for number, (old, new) in enumerate(zip(old_lines, new_lines), 1):
        if old != new:
            return number, old, new
    number = min(len(old_lines), len(new_lines)) + 1
    return number, b"\n".join(old_lines[number - 1 :]), b"\n".join(new_lines[number - 1 :])


def first_bytes_that_differ(drivers, arguments, crash=False):
    """The shortest start of the input after which the engines differ, or with `crash` after which one of them
    crashes, found by halving, or None."""
    length = len(subprocess.run([drivers[0], "print", *arguments], capture_output=True, check=True).stdout)

    def differs(bytes_fed):
        both, crashed = shown_by_both(drivers, str(bytes_fed), arguments)
        return crashed is not None or (not crash and both[0] != both[1])

    if not differs(length):
        return None
    low, high = 0, length
    while high - low > 1:
        middle = (low + high) // 2
        low, high = (low, middle) if differs(middle) else (middle, high)
    return high


def compare(log=None):
    """The inputs compared, and each difference found, the first of each input only."""
    with tempfile.TemporaryDirectory() as folder:
        drivers = (reference_driver(folder, log), current_driver())
        named = list(inputs(drivers[1], folder))

        def check(item):
            name, arguments, way = item
            both, crashed = shown_by_both(drivers, way, arguments)
            if crashed:
                return Difference(name, way, crashed=crashed)
            old, new = both
            if old == new:
                return None
            line, reference, current = first_difference(old, new)
            return Difference(name, way, line, reference.decode(errors="replace"), current.decode(errors="replace"))

        work = [(name, arguments, way) for name, arguments in named for way in WAYS]
        with ThreadPoolExecutor(os.cpu_count()) as pool:
            found = [difference for difference in pool.map(check, work) if difference]
        seen = set()
        differences = []
        for difference in found:
            if difference.input in seen:
                continue
            seen.add(difference.input)
            arguments = dict(named)[difference.input]
            difference.after_bytes = first_bytes_that_differ(drivers, arguments, crash=bool(difference.crashed))
            differences.append(difference)
        return len(named), differences


def report(count, differences):
    """What a reader needs to know of a comparison."""
    lines = [f"Compared {count} inputs, each fed whole and in pieces, with the engine of {COMMIT}."]
    lines += [str(difference) for difference in differences]
    lines.append("Left out of the random streams, as changed on purpose since then:")
    lines += [f"  {name}: {what}" for name, what in KNOWN_DIFFERENCES.items()]
    return "\n".join(lines)
