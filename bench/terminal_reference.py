"""The terminal engine of an earlier commit, against which each shape of output is measured and compared.

The tree of that commit is taken from the clone's history into a cache folder, configured once with the benchmark's
driver added to it (terminal_reference.cmake), and built again only when the driver changes. Several clones share the
cache, one at a time: each copies its own driver there before building.
"""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

FOLDER = Path(__file__).resolve().parent
PROJECT = FOLDER.parent
sys.path.append(str(PROJECT / "tools"))

from provision.cache import ROOT, locked  # noqa: E402

# The engine as it was before the rows of the corpus were measured: no shape may cost more instructions than there.
COMMIT = "99b2eb5"

DRIVER = "brisvane-term-driver"
# What the driver is made from, which the reference's build is given a copy of.
DRIVER_FILES = (
    "terminal_driver.cpp",
    "terminal_corpus.hpp",
    "terminal_feeding.hpp",
    "terminal_driver.cmake",
    "terminal_reference.cmake",
)


class MissingEngine(RuntimeError):
    """An engine to measure or compare is not at hand; the text says how to get it."""


def full_commit(project=PROJECT):
    """The commit's full name, or an error that says how to get it."""
    found = subprocess.run(
        ["git", "-C", str(project), "rev-parse", "--verify", "--quiet", f"{COMMIT}^{{commit}}"],
        capture_output=True, text=True,
    )
    if found.returncode != 0:
        raise MissingEngine(
            f"The terminal is measured against the engine of commit {COMMIT}, which is not in the history of "
            f"{project}. A shallow clone lacks it: fetch the whole history (git fetch --unshallow) and run again."
        )
    return found.stdout.strip()


def extract(commit, source):
    """The commit's tree at `source`, put there whole or not at all."""
    if source.is_dir():
        return
    staging = Path(tempfile.mkdtemp(prefix="source-", dir=source.parent))
    archive = subprocess.Popen(["git", "-C", str(PROJECT), "archive", "--format=tar", commit], stdout=subprocess.PIPE)
    subprocess.run(["tar", "-x", "-C", str(staging)], stdin=archive.stdout, check=True)
    if archive.wait() != 0:
        raise MissingEngine(f"git archive could not give the tree of {commit}.")
    staging.rename(source)


def copy_driver(to):
    """Copies the driver's files, leaving alone those that have not changed so that nothing is built again."""
    to.mkdir(parents=True, exist_ok=True)
    for name in DRIVER_FILES:
        content = (FOLDER / name).read_bytes()
        if not (to / name).exists() or (to / name).read_bytes() != content:
            (to / name).write_bytes(content)


def reference_driver(into, log=None):
    """A copy in the folder `into` of the driver built against the reference engine, built first if need be, which
    another clone cannot build again while it is in use. `log` takes the build's output."""
    commit = full_commit()
    folder = ROOT / "terminal-reference" / commit
    build = folder / "build"
    with locked(folder):
        folder.mkdir(parents=True, exist_ok=True)
        extract(commit, folder / "source")
        copy_driver(folder / "driver")
        if not (build / "build.ninja").exists():
            shutil.rmtree(build, ignore_errors=True)
            subprocess.run(
                [
                    "cmake", "-S", str(folder / "source"), "-B", str(build), "-G", "Ninja", "--log-level=WARNING",
                    f"--toolchain={folder / 'source' / 'cmake' / 'toolchains' / 'linux.cmake'}",
                    f"-DCMAKE_PROJECT_INCLUDE={folder / 'driver' / 'terminal_reference.cmake'}",
                ],
                check=True, stdout=log, stderr=log,
            )
        subprocess.run(["cmake", "--build", str(build), "--target", DRIVER], check=True, stdout=log, stderr=log)
        copy = Path(into) / f"reference-{DRIVER}"
        shutil.copy(build / "bin" / DRIVER, copy)
    return copy


def current_driver():
    """The driver of this tree's optimised Linux build, brought up to date."""
    build = PROJECT / "build" / "linux"
    if not (build / "build.ninja").exists():
        raise MissingEngine(f"{build} is not configured: run make build or make bench first.")
    subprocess.run(["cmake", "--build", str(build), "--target", DRIVER], check=True, stdout=subprocess.DEVNULL)
    return build / "bin" / DRIVER
