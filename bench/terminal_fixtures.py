"""The output of real programs, captured through a pseudo-terminal by tools/capture-terminal-output and kept here
compressed. Every capture was made at this size."""

import lzma
from dataclasses import dataclass
from pathlib import Path

FOLDER = Path(__file__).resolve().parent / "terminal-output"
COLUMNS, ROWS = 80, 24


@dataclass
class Fixture:
    name: str
    path: Path
    columns: int = COLUMNS
    rows: int = ROWS


def extract(folder):
    """Each capture, written out whole into `folder`. There must be some: none is a broken checkout."""
    captures = sorted(FOLDER.glob("*.xz"))
    if not captures:
        raise FileNotFoundError(f"No captured output in {FOLDER}.")
    fixtures = []
    for capture in captures:
        fixture = Fixture(capture.stem, Path(folder) / capture.stem)
        fixture.path.write_bytes(lzma.decompress(capture.read_bytes()))
        fixtures.append(fixture)
    return fixtures
