"""Compares what the terminal engine shows with what the reference engine showed, input by input.

Each input of the corpus, each captured program's output and seeded random streams are fed to both engines through
the same driver, whole and in pieces cut anywhere, and all that each shows is set side by side: the replies and
effects, the modes, every line of the history and the screen cell by cell with its style, selections of every kind
(one made halfway, which must stay on its text, and others made at the end), and all the text and the screen again
once re-wrapped narrower and wider. The interface of both engines shows whether a line wraps only through the text
that a selection copies, and of the pictures only how many are asked for and shown, so the random streams send none.
"""

import os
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


@dataclass
class Difference:
    input: str
    way: str
    line: int
    reference: str
    current: str
    after_bytes: int | None = None

    def __str__(self):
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
    return subprocess.run([driver, "dump", way, *arguments], capture_output=True, check=True).stdout


def first_difference(reference, current):
    """The number of the first line that differs, and the two lines."""
    old_lines, new_lines = reference.split(b"\n"), current.split(b"\n")
    for number, (old, new) in enumerate(zip(old_lines, new_lines), 1):
        if old != new:
            return number, old, new
    number = min(len(old_lines), len(new_lines)) + 1
    return number, b"\n".join(old_lines[number - 1 :]), b"\n".join(new_lines[number - 1 :])


def first_bytes_that_differ(drivers, arguments):
    """The shortest start of the input after which the engines differ, found by halving, or None."""
    length = len(subprocess.run([drivers[0], "print", *arguments], capture_output=True, check=True).stdout)

    def differs(bytes_fed):
        old, new = (shown(driver, str(bytes_fed), arguments) for driver in drivers)
        return old != new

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
            old, new = (shown(driver, way, arguments) for driver in drivers)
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
            difference.after_bytes = first_bytes_that_differ(drivers, arguments)
            differences.append(difference)
        return len(named), differences


def report(count, differences):
    """What a reader needs to know of a comparison."""
    lines = [f"Compared {count} inputs, each fed whole and in pieces, with the engine of {COMMIT}."]
    lines += [str(difference) for difference in differences]
    lines.append("Left out of the random streams, as changed on purpose since then:")
    lines += [f"  {name}: {what}" for name, what in KNOWN_DIFFERENCES.items()]
    return "\n".join(lines)
