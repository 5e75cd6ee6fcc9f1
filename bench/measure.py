"""What a benchmark module reports, and ways to measure it. Peers come from the package `rig`."""

import json
import subprocess
import tempfile
import time
from dataclasses import dataclass

from rig.common import PROJECT, output_of

NANOSECONDS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


@dataclass
class Row:
    """One figure. The target bounds the ratio of ours to the peer's or, without a peer, our figure itself."""

    what: str
    unit: str
    ours: float
    peer: float | None = None
    at_least: float | None = None
    at_most: float | None = None
    # Printed after the verdict: what else was seen while the figure was taken.
    note: str = ""

    def cells(self):
        """The row's texts for the table: what, ours, peer, ratio, target, verdict and note."""
        if self.peer is None:
            judged, spell, compared = self.ours, self._amount, ("", "")
        else:
            judged, spell = self.ours / self.peer, "{:.2f}".format
            compared = (self._amount(self.peer), spell(judged))
        if self.at_least is not None:
            target = (f">= {spell(self.at_least)}", "met" if judged >= self.at_least else "MISSED")
        elif self.at_most is not None:
            target = (f"<= {spell(self.at_most)}", "met" if judged <= self.at_most else "MISSED")
        else:
            target = ("", "")
        return (self.what, self._amount(self.ours), *compared, *target, self.note)

    def _amount(self, value):
        return f"{value:.0f} {self.unit}" if value >= 100 else f"{value:.3g} {self.unit}"


def program(name):
    """The path of a program of the optimised Linux build."""
    return PROJECT / "build" / "linux" / "bin" / name


def best_seconds(*actions, rounds=3):
    """The shortest time of each action. They take turns, so that a busy spell of the machine hits them alike."""

    def seconds(action):
        started = time.perf_counter()
        action()
        return time.perf_counter() - started

    return [min(times) for times in zip(*([seconds(action) for action in actions] for _ in range(rounds)))]


def peak_mib(argv, **options):
    """Runs a program that must succeed, and gives its peak resident memory."""
    # A child's peak starts at the size of its parent, so the parent has to be smaller than Python.
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "--format=%M", f"--output={report.name}", *argv], check=True, **options)
        return int(report.read()) / 1024


def google_benchmarks(name, *arguments):
    """Runs brisvane-bench-NAME and gives each benchmark's record by its name, with `seconds` an iteration."""
    report = json.loads(output_of(program(f"brisvane-bench-{name}"), "--benchmark_format=json", *arguments))
    return {
        record["name"]: {**record, "seconds": record["real_time"] * NANOSECONDS[record["time_unit"]] / 1e9}
        for record in report["benchmarks"]
    }
