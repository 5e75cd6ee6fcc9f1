"""Turns an entry of the table into commands, and runs them in a prefix named after their digest."""

import hashlib
import os
import shutil
import time
from dataclasses import dataclass, field
from pathlib import Path

from . import cache, debian
from .table import PROJECT, THIRD_PARTY

COMPILER_FLAGS = ["-O2", "-fstack-protector-strong", "-D_FORTIFY_SOURCE=2", "-ffunction-sections", "-fdata-sections"]


@dataclass
class Recipe:
    """Commands that run in a scratch folder, where `source` is the source tree. {prefix} and {jobs} are filled in."""

    commands: list[list[str]]
    files: dict[str, bytes] = field(default_factory=dict)
    uses_source: bool = True


def _cmake(dependency, target, needed):
    files = {"toolchain.cmake": (PROJECT / "cmake" / "toolchains" / f"{target}.cmake").read_bytes()}
    own_build = THIRD_PARTY / dependency.name / "CMakeLists.txt"
    if own_build.exists():
        files["CMakeLists.txt"] = own_build.read_bytes()
    flags = " ".join([*COMPILER_FLAGS, "-DNDEBUG", *(f"-D{define}" for define in dependency.defines_for(target))])
    prefixes = ";".join(map(str, needed))
    settings = [
        "CMAKE_BUILD_TYPE=Release",
        f"CMAKE_C_FLAGS_RELEASE={flags}",
        f"CMAKE_CXX_FLAGS_RELEASE={flags}",
        "CMAKE_INSTALL_PREFIX={prefix}",
        "CMAKE_INSTALL_LIBDIR=lib",
        f"CMAKE_PREFIX_PATH={prefixes}",
        f"CMAKE_FIND_ROOT_PATH={prefixes}",
        "CMAKE_POSITION_INDEPENDENT_CODE=ON",
        "BUILD_SHARED_LIBS=OFF",
        *dependency.options_for(target),
    ]
    configure = ["cmake", "-GNinja", "-S", "." if own_build.exists() else "source", "-B", "build"]
    commands = [
        [*configure, "--toolchain", "{scratch}/toolchain.cmake", *(f"-D{setting}" for setting in settings)],
        ["ninja", "-C", "build", "-j{jobs}", "install"],
    ]
    if dependency.private_headers:
        private = f"{{prefix}}/include/{dependency.name}-private"
        commands += [["mkdir", "-p", private], ["cp", "-r", *dependency.private_headers, private]]
    return Recipe(commands, files)


def _openssl(dependency, target, _needed):
    configure = ["perl", "source/Configure", "--prefix={prefix}", "--libdir=lib", "--openssldir=/nonexistent"]
    options = dependency.options_for(target)
    commands = [
        [*configure, *options, *COMPILER_FLAGS],
        ["make", "-j{jobs}", "build_libs"],
        ["make", "install_dev"],
    ]
    if "enable-shared" in options:
        commands.append(["make", "install_runtime_libs"])
    return Recipe(commands)


def _headers(dependency, _target, _needed):
    commands = [["mkdir", "{prefix}/include"], ["ln", "-s", *dependency.headers, "{prefix}/include"]]
    return Recipe(commands, uses_source=False)


def _code_points(encoding):
    """What an encoding of one or two bytes a character can express."""
    pairs = (bytes([lead, trail]) for lead in range(0x81, 0x100) for trail in range(0x40, 0x100))
    return {ord(character) for pair in pairs for character in pair.decode(encoding, "ignore")}


def _font(dependency, _target, _needed):
    recipe = Recipe([["mkdir", "{prefix}/fonts"]], uses_source=False)
    tool = ["cp"]
    if dependency.repertoire:
        points = sorted(set().union(*map(_code_points, dependency.repertoire)))
        recipe.files["unicodes"] = "\n".join([*dependency.ranges, *(f"{point:X}" for point in points)]).encode()
        # Nothing here shapes text, so the glyphs that only layout features reach are left out.
        tool = ["hb-subset", "--face-index=0", "--unicodes-file=unicodes", "--layout-features=", "--name-IDs=*"]
    for name, installed in dependency.fonts.items():
        output = f"{{prefix}}/fonts/{name}"
        recipe.commands.append([*tool, installed, f"--output-file={output}" if dependency.repertoire else output])
    return recipe


METHODS = {"cmake": _cmake, "openssl": _openssl, "headers": _headers, "font": _font}


def _carry_out(recipe, dependency, label, prefix):
    scratch = Path(f"{prefix}.build")
    shutil.rmtree(scratch, ignore_errors=True)
    scratch.mkdir()
    if recipe.uses_source:
        # A copy, because some builds write into their source tree.
        shutil.copytree(debian.source_tree(dependency), scratch / "source", symlinks=True)
    for name, content in recipe.files.items():
        (scratch / name).parent.mkdir(parents=True, exist_ok=True)
        (scratch / name).write_bytes(content)

    cache.say(f"{label}: building")
    started = time.monotonic()
    for command in recipe.commands:
        words = [word.format(prefix=prefix, scratch=scratch, jobs=os.cpu_count()) for word in command]
        cache.run_logged(label, words, scratch, scratch / "log")
    shutil.rmtree(scratch)
    cache.say(f"{label}: done in {time.monotonic() - started:.0f} s")


def provide(dependency, target, needed):
    """Returns the dependency's prefix, building it if the cache lacks it; None if the system supplies it."""
    method = dependency.method(target)
    if method in ("", "system"):
        return None
    recipe = METHODS[method](dependency, target, needed)
    # Each patch is in the recipe, so that a changed one builds anew under another digest.
    patches = dependency.patches_for(target)
    recipe.files.update(patches)
    recipe.commands[:0] = [["patch", "-p1", "-d", "source", "-i", f"{{scratch}}/{name}"] for name in patches]
    return carry_out(recipe, dependency, target, dependency.name)


def carry_out(recipe, dependency, target, name):
    """Returns the prefix that the recipe fills from the dependency's source, named after the recipe's digest, and
    builds it if the cache lacks it."""
    digest = hashlib.sha256(repr((dependency.known_good, recipe)).encode()).hexdigest()[:12]
    prefix = cache.ROOT / target / f"{name}-{digest}"
    return cache.ensure(prefix, lambda _: _carry_out(recipe, dependency, f"{name} ({target})", prefix))
