"""The terminal engine on every shape of output, beside libvterm and beside the engine of an earlier commit, counted in
instructions; whether it still shows what that engine showed; what screens redrawn in the pieces of a flood cost; and
what its history costs.

Each shape has several inputs, made from seeds or captured from real programs, and is judged by the input on which it
does worst. brisvane-term-driver feeds an input once, then once more under callgrind, which counts the instructions of
that second feeding alone and holds on a busy machine as times do not. The reference engine is built by
terminal_reference.py into the cache and given the same driver, so both are counted alike. The figures of the history
are times, from terminal.cpp.
"""

import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import terminal_fixtures
from measure import Row, google_benchmarks
from terminal_compare import compare, report
from terminal_reference import COMMIT, current_driver, reference_driver

# How many times as few instructions for each byte as libvterm the engine must take, by shape; 3 for the others.
AGAINST_LIBVTERM = {"plain lines": 20, "Japanese": 6}
USUAL = 3
# How many times the reference engine's instructions a shape may take.
AGAINST_REFERENCE = 1.03

# The same cost, but for noise and the cache misses of touching more memory.
SAME = 1.25


def stripped(driver, folder, side):
    """A copy without debugging data, which valgrind 3.19 cannot read from this compiler."""
    copy = Path(folder) / f"{side}-stripped"
    shutil.copy(driver, copy)
    subprocess.run(["strip", "--strip-debug", copy], check=True)
    return copy


def instructions(driver, engine, arguments, folder):
    """The instructions that the driver's counted feeding takes."""
    with tempfile.NamedTemporaryFile(dir=folder, prefix="callgrind-") as out:
        argv = [
            "valgrind", "--tool=callgrind", "--collect-atstart=no", "--toggle-collect=*measured_*",
            f"--callgrind-out-file={out.name}", driver, "count", engine, *arguments,
        ]
        done = subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"{' '.join(map(str, argv))} ended with {done.returncode}:\n{done.stderr[-2000:]}")
        for line in Path(out.name).read_text().splitlines():
            if line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError(f"callgrind gave no count for {' '.join(arguments)}")


def counted_rows(folder):
    """Two rows for each shape: against the reference engine, and against libvterm."""
    drivers = {"reference": reference_driver(folder, sys.stderr), "current": current_driver()}
    listed = subprocess.run([drivers["current"], "list"], capture_output=True, text=True, check=True).stdout
    shapes = {}
    for line in listed.splitlines():
        shape, name, _, _, size = line.split("\t")
        shapes.setdefault(shape, []).append((name, ["corpus", shape, name], int(size)))
    for fixture in terminal_fixtures.extract(folder):
        arguments = ["file", str(fixture.path), str(fixture.columns), str(fixture.rows)]
        shapes[f"{fixture.name}, captured"] = [("captured", arguments, fixture.path.stat().st_size)]
    copies = {side: stripped(driver, folder, side) for side, driver in drivers.items()}
    runs = [
        (shape, name, side, engine, arguments)
        for shape, named in shapes.items()
        for name, arguments, _ in named
        for side, engine in (("current", "ours"), ("reference", "ours"), ("current", "libvterm"))
    ]
    # Each redrawn input is also fed as a session is given a flood, in pieces cut anywhere.
    redrawn = [(shape, name, arguments, size) for shape, named in shapes.items() if shape.startswith("redrawn")
               for name, arguments, size in named]
    runs += [(shape, name, "current", "pieces", arguments) for shape, name, arguments, _ in redrawn]
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        counts = pool.map(lambda run: instructions(copies[run[2]], run[3], run[4], folder), runs)
        counted = {(shape, name, side, engine): count for (shape, name, side, engine, _), count in zip(runs, counts)}

    for shape, named in shapes.items():
        sizes = {name: size for name, _, size in named}

        def per_byte(name, side, engine, shape=shape, sizes=sizes):
            return counted[shape, name, side, engine] / sizes[name]

        def against_reference(name, per_byte=per_byte):
            return per_byte(name, "current", "ours") / per_byte(name, "reference", "ours")

        def against_libvterm(name, per_byte=per_byte):
            return per_byte(name, "current", "libvterm") / per_byte(name, "current", "ours")

        def what(worst, shape=shape, sizes=sizes):
            return f"terminal, {shape}, worst of {len(sizes)}: {worst}" if len(sizes) > 1 else f"terminal, {shape}"

        worst = max(sizes, key=against_reference)
        yield Row(
            f"{what(worst)}, against {COMMIT}", "instr/B", per_byte(worst, "current", "ours"),
            per_byte(worst, "reference", "ours"), at_most=AGAINST_REFERENCE,
        )
        worst = min(sizes, key=against_libvterm)
        yield Row(
            f"{what(worst)}, against libvterm", "B/kinstr",
            1e3 / per_byte(worst, "current", "ours"), 1e3 / per_byte(worst, "current", "libvterm"),
            at_least=AGAINST_LIBVTERM.get(shape, USUAL), note="in instructions, not time",
        )

    # The redrawn inputs in pieces, beside the same fed in SSH packets.
    def fed(redraw, engine):
        shape, name, _, size = redraw
        return counted[shape, name, "current", engine] / size

    worst = max(redrawn, key=lambda redraw: fed(redraw, "pieces") / fed(redraw, "ours"))
    yield Row(
        f"terminal, redrawn in pieces of 4 KiB against whole, worst of {len(redrawn)}: "
        f"{worst[0].removeprefix('redrawn at ')}, {worst[1]}", "instr/B", fed(worst, "pieces"), fed(worst, "ours"),
        at_most=AGAINST_REFERENCE,
    )


def rows():
    with tempfile.TemporaryDirectory() as folder:
        yield from counted_rows(folder)
    count, differences = compare(log=sys.stderr)
    print(report(count, differences), file=sys.stderr)
    yield Row(
        f"terminal, inputs that show other than at {COMMIT}, of {count} whole and in pieces", "inputs",
        len(differences), at_most=0,
    )
    yield from timed_rows()


def timed_rows():
    results = google_benchmarks("terminal")

    def speed(name):
        return results[name]["bytes_per_second"] / 1e6

    def microseconds(name):
        return results[name]["seconds"] * 1e6

    kept = {"plain": "plain lines", "colored": "a colour change per word", "japanese": "Japanese"}
    kept["rainbow"] = "colours of its own in every cell"
    for kind, what in kept.items():
        yield Row(f"10,000 lines of history, {what}", "MiB", results[f"memory/{kind}"]["full"] / 2**20, at_most=8)
    yield Row("empty terminal with room for a million lines", "KiB", results["memory/plain"]["empty"] / 2**10)
    yield Row(
        "feeding, a million lines against 10,000", "MB/s", speed("ours/long_history"), speed("ours/usual_history"),
        at_least=1 / SAME,
    )
    yield Row(
        "screen copy, a million lines against 10,000", "us", microseconds("copy/long_history"),
        microseconds("copy/usual_history"), at_most=SAME,
    )
    yield Row("re-wrapping 10,000 lines", "ms", microseconds("rewrap") / 1e3)
