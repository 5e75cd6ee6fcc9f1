"""The zip file of the Windows programs, unpacked where a user would, as it is and with a libssh.dll of the user's
own making in place of the one it brings."""

import hashlib
import re
import shutil
import subprocess
import zipfile
from pathlib import Path

import pytest
from provision import debian, recipes, table
from rig.common import PATIENCE, PROJECT, output_of
from rig.console import Console
from rig.desktop import DesktopProgram

pytestmark = pytest.mark.only("windows")

# What Windows itself has. The zip's programs and DLLs may import these and each other.
WINDOWS_DLLS = {
    "advapi32.dll", "api-ms-win-core-winrt-l1-1-0.dll", "api-ms-win-core-winrt-string-l1-1-0.dll", "bcrypt.dll",
    "comctl32.dll", "crypt32.dll", "dwrite.dll", "gdi32.dll", "imm32.dll", "iphlpapi.dll", "kernel32.dll",
    "msvcrt.dll", "ole32.dll", "oleacc.dll", "oleaut32.dll", "setupapi.dll", "shell32.dll", "user32.dll",
    "version.dll", "winmm.dll", "ws2_32.dll",
}
ADDITIONS = PROJECT / "third_party/libssh"
# Where a user might unpack it.
FOLDER = "Downloads/ブリスベーン 新しい版"


@pytest.fixture(scope="module")
def archive(pytestconfig):
    found = sorted(pytestconfig.getoption("build").glob("brisvane-*-windows.zip"))
    assert found, "the build folder holds no zip file: build the target dist"
    return found[-1]


@pytest.fixture
def unpacked(account, archive):
    folder = account.home / FOLDER
    with zipfile.ZipFile(archive) as packed:
        packed.extractall(folder)
    return folder


def imports_of(binary):
    listing = output_of("llvm-objdump-19", "--private-headers", binary)
    return {name.lower() for name in re.findall(r"DLL Name: (\S+)", listing)}


def digest(file):
    return hashlib.sha256(file.read_bytes()).hexdigest()


def test_the_zip_holds_the_programs_the_dlls_they_need_and_the_source_of_libssh_s_additions(archive, tmp_path):
    with zipfile.ZipFile(archive) as packed:
        packed.extractall(tmp_path)
        names = {entry.filename for entry in packed.infolist() if not entry.is_dir()}
    sources = filter(Path.is_file, ADDITIONS.rglob("*"))
    additions = {f"libssh-additions/{path.relative_to(ADDITIONS)}": path for path in sources}
    binaries = {"brisvane-app.exe", "brisvane-cli.exe", "libssh.dll", "libcrypto-3-x64.dll"}
    assert names == {*binaries, "THIRD-PARTY-NOTICES.txt", *additions}
    for name, file in additions.items():
        assert (tmp_path / name).read_bytes() == file.read_bytes(), name
    for name in binaries:
        assert imports_of(tmp_path / name) <= WINDOWS_DLLS | {"libssh.dll", "libcrypto-3-x64.dll"} - {name}, name
    assert "libssh.dll" in imports_of(tmp_path / "brisvane-cli.exe") & imports_of(tmp_path / "brisvane-app.exe")

    notices = " ".join((tmp_path / "THIRD-PARTY-NOTICES.txt").read_text(encoding="utf-8").split())
    libssh = next(entry for entry in table.load() if entry.name == "libssh")
    version = (debian.source_tree(libssh).parent / "version").read_text().strip()
    assert f"Debian's source package libssh, version {version}, which \"apt-get source libssh={version}\"" in notices
    assert "The folder libssh-additions beside the programs holds the source of the additions" in notices
    # Those that the build of the one here was given, and that a user's build is given below.
    assert f"with the CMake options {', '.join(libssh.options_for('windows'))} and" in notices
    # What that build takes of OpenSSL comes from the same source as the DLL beside the programs.
    openssl = next(entry for entry in table.load() if entry.name == "openssl")
    package = (debian.source_tree(openssl).parent / "version").read_text().strip()
    options = ", ".join(openssl.options_for("windows"))
    assert f"package openssl, version {package}, once its Configure is given the options {options}," in notices


def build_libssh(kit, folder):
    """Builds libssh.dll as the kit's build says, from a copy of libssh's source with the options that the notices
    name, but with libssh's own buffer size: the library differs from the one in the zip."""
    entries = {entry.name: entry for entry in table.load()}
    source = folder / "libssh source"
    shutil.copytree(debian.source_tree(entries["libssh"]), source, symlinks=True)
    openssl = recipes.provide(entries["openssl"], "windows", [])
    options = entries["libssh"].options_for("windows")
    build = folder / "build"
    toolchain = PROJECT / "cmake/toolchains/windows.cmake"
    configure = ["cmake", "-G", "Ninja", "-S", kit / "dll", "-B", build, "--toolchain", toolchain]
    settings = [f"LIBSSH_SOURCE={source}", f"CMAKE_PREFIX_PATH={openssl}", f"CMAKE_FIND_ROOT_PATH={openssl}"]
    settings += ["CMAKE_BUILD_TYPE=Release", *options]
    output_of(*configure, *(f"-D{setting}" for setting in settings), timeout=10 * PATIENCE)
    output_of("cmake", "--build", build, timeout=10 * PATIENCE)
    return build / "libssh.dll"


@pytest.mark.parametrize("libssh", ["as packed", "built again"])
def test_the_unpacked_programs_connect_from_a_folder_with_spaces_and_japanese(
    account, display, main_button, sshd, start, tmp_path, unpacked, libssh
):
    cli, app = unpacked / "brisvane-cli.exe", unpacked / "brisvane-app.exe"
    if libssh == "built again":
        rebuilt = build_libssh(unpacked / "libssh-additions", tmp_path)
        assert digest(rebuilt) != digest(unpacked / "libssh.dll")
        # Like the one in the zip, it shares the programs' OpenSSL.
        assert "libcrypto-3-x64.dll" in imports_of(rebuilt) & imports_of(unpacked / "libssh.dll")
        (unpacked / "libssh.dll").unlink()
        # The one beside the programs is the one they load.
        missing = start(Console(account.command(cli, "version"), account.env, account.home))
        assert missing.wait_for_exit() != 0
        shutil.copy(rebuilt, unpacked / "libssh.dll")

    account.write_config("known_hosts", sshd.known_hosts())
    login = ["-p", sshd.port, "-i", sshd.client_key]
    console = start(Console(account.command(cli, "connect", *login, f"{sshd.user}@{sshd.host}"), account.env))
    console.wait_for_line("$")
    console.send("echo $((6 * 7)) >answer; exit 3\r")
    assert console.wait_for_exit() == 3
    assert (sshd.home / "answer").read_text() == "42\n"

    (unpacked / "挨拶 1.txt").write_text("こんにちは", encoding="utf-8")
    copy = account.command(cli, "cp", *login, "-l", sshd.user, unpacked / "挨拶 1.txt", f"{sshd.host}:greeting")
    done = subprocess.run(copy, env=account.env, cwd=unpacked, capture_output=True, timeout=PATIENCE)
    assert done.returncode == 0, done.stderr
    assert (sshd.home / "greeting").read_text(encoding="utf-8") == "こんにちは"

    (sshd.home / ".bash_profile").write_text(r"""printf '\033]2;%s\a' "logged in $(cat greeting)" """)
    window = start(DesktopProgram(account.command(app, *login, f"{sshd.user}@{sshd.host}"), account.env, display))
    window.wait_for_window("logged in こんにちは")
    window.close_window()
    main_button.click(window)
    assert window.wait_for_exit() == 0
