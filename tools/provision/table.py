"""Reads third_party/dependencies.toml, whose head explains the fields."""

import tomllib
from dataclasses import dataclass, field
from pathlib import Path

PROJECT = Path(__file__).resolve().parents[2]
THIRD_PARTY = PROJECT / "third_party"
TARGETS = ("linux", "windows")


@dataclass
class Dependency:
    name: str
    title: str
    home_page: str
    licence: str
    licence_file: str
    shipped: bool = True
    source: str = ""
    suite: str = ""
    known_good: str = ""
    minimum: str = ""
    linux: str = ""
    windows: str = ""
    options: list[str] = field(default_factory=list)
    linux_options: list[str] = field(default_factory=list)
    windows_options: list[str] = field(default_factory=list)
    defines: list[str] = field(default_factory=list)
    windows_defines: list[str] = field(default_factory=list)
    needs: list[str] = field(default_factory=list)
    private_headers: list[str] = field(default_factory=list)
    linux_patches: list[str] = field(default_factory=list)
    windows_patches: list[str] = field(default_factory=list)
    modification: str = ""
    windows_dll: str = ""
    headers: list[str] = field(default_factory=list)
    fonts: dict[str, str] = field(default_factory=dict)
    repertoire: list[str] = field(default_factory=list)
    ranges: list[str] = field(default_factory=list)

    def method(self, target):
        """How the target gets this dependency; empty if it does without."""
        return getattr(self, target)

    def options_for(self, target):
        return self.options + getattr(self, f"{target}_options")

    def patches_for(self, target):
        """Our changes to the source for the target's build: each patch file's name and contents."""
        return {name: (THIRD_PARTY / self.name / name).read_bytes() for name in getattr(self, f"{target}_patches")}

    def defines_for(self, target):
        return self.defines + (self.windows_defines if target == "windows" else [])


def load():
    """The dependencies, each after those it needs."""
    with open(THIRD_PARTY / "dependencies.toml", "rb") as file:
        return [Dependency(name, **fields) for name, fields in tomllib.load(file).items()]
