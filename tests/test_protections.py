"""Both programs carry their system's usual protections against the exploitation of a memory fault."""

import re
import struct
import subprocess

import pytest

PROGRAMS = ["brisvane-app", "brisvane-cli"]

# Flags of a Windows image's DllCharacteristics.
HIGH_ENTROPY_VA, DYNAMIC_BASE, NX_COMPAT = 0x20, 0x40, 0x100
PE32_PLUS = 0x20B


def dll_characteristics(path):
    image = path.read_bytes()[:4096]
    signature = struct.unpack_from("<I", image, 0x3C)[0]
    assert image[signature : signature + 4] == b"PE\0\0"
    optional_header = signature + 24
    assert struct.unpack_from("<H", image, optional_header)[0] == PE32_PLUS
    return struct.unpack_from("<H", image, optional_header + 70)[0]


def readelf(path, *options):
    return subprocess.run(["readelf", "-W", *options, path], capture_output=True, text=True, check=True).stdout


@pytest.mark.only("windows")
@pytest.mark.parametrize("name", PROGRAMS)
def test_windows_programs_have_aslr_and_dep(program, name):
    flags = dll_characteristics(program(name))
    assert flags & (HIGH_ENTROPY_VA | DYNAMIC_BASE | NX_COMPAT) == HIGH_ENTROPY_VA | DYNAMIC_BASE | NX_COMPAT


@pytest.mark.only("linux")
@pytest.mark.parametrize("name", PROGRAMS)
def test_linux_programs_are_pie_with_full_relro_a_stack_guard_and_fortified_calls(pytestconfig, program, name):
    path = program(name)
    assert "DYN (Position-Independent Executable file)" in readelf(path, "-h")
    segments = readelf(path, "-l")
    assert "GNU_RELRO" in segments
    assert re.search(r"GNU_STACK( +\S+){5} +RW ", segments), "the stack must not be executable"
    assert re.search(r"\(FLAGS\) +BIND_NOW", readelf(path, "-d"))

    table = [line.split() for line in readelf(path, "--dyn-syms").splitlines()]
    symbols = {fields[7].partition("@")[0] for fields in table if len(fields) >= 8 and fields[0].endswith(":")}
    assert "__stack_chk_fail" in symbols
    # The sanitizers take the place of fortified calls.
    if pytestconfig.getoption("build").name != "sanitize":
        assert any(symbol.endswith("_chk") for symbol in symbols), "no fortified call"
