"""The zip file of the Windows programs, unpacked where a user would, as it is and with a libssh.dll of the user's
own making in place of the one it brings."""

import hashlib
import re
import shlex
import shutil
import struct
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


def version_resource(binary):
    """The whole version resource of a program or DLL, as Explorer reads it."""
    data = binary.read_bytes()
    key = data.find("VS_VERSION_INFO".encode("utf-16-le"))
    assert key >= 6, f"{binary.name} has no version resource"
    (length,) = struct.unpack_from("<H", data, key - 6)
    return data[key - 6 : key - 6 + length]


def digest(file):
    return hashlib.sha256(file.read_bytes()).hexdigest()


def entry(name):
    return next(dependency for dependency in table.load() if dependency.name == name)


def fetched_version(dependency):
    return (debian.source_tree(dependency).parent / "version").read_text().strip()


def test_the_zip_holds_the_programs_the_dlls_they_need_and_the_source_of_libssh_s_additions(archive, tmp_path):
    with zipfile.ZipFile(archive) as packed:
        packed.extractall(tmp_path)
        names = {entry.filename for entry in packed.infolist() if not entry.is_dir()}
    sources = filter(Path.is_file, ADDITIONS.rglob("*"))
    additions = {f"libssh-additions/{path.relative_to(ADDITIONS)}": path for path in sources}
    binaries = {"brisvane-app.exe", "brisvane-cli.exe", "libssh.dll", "libcrypto-3-x64.dll"}
    # With the template of libssh.dll's version resource, which names the product.
    assert names == {*binaries, "THIRD-PARTY-NOTICES.txt", *additions, "libssh-additions/dll/version.rc.in"}
    for name, file in additions.items():
        assert (tmp_path / name).read_bytes() == file.read_bytes(), name
    for name in binaries:
        assert imports_of(tmp_path / name) <= WINDOWS_DLLS | {"libssh.dll", "libcrypto-3-x64.dll"} - {name}, name
    assert "libssh.dll" in imports_of(tmp_path / "brisvane-cli.exe") & imports_of(tmp_path / "brisvane-app.exe")

    notices = " ".join((tmp_path / "THIRD-PARTY-NOTICES.txt").read_text(encoding="utf-8").split())
    libssh, openssl = entry("libssh"), entry("openssl")
    version = fetched_version(libssh)
    assert f"Debian's source package libssh, version {version}, which \"apt-get source libssh={version}\"" in notices
    assert "The folder libssh-additions beside the programs holds the source of the additions" in notices
    # The lists that the builds were given are those that the notices give a user's build.
    assert ("libssh", libssh.options_for("windows"), libssh.defines_for("windows")) == libssh_as_noticed(notices)[:3]
    assert ("openssl", openssl.options_for("windows")) == openssl_as_noticed(notices)[:2]
    options = openssl.options_for("windows")
    assert not {f"no-{option.removeprefix('enable-')}" for option in options} & set(options)


def libssh_as_noticed(notices):
    """The source package, the CMake options and the definitions that the notices give libssh.dll, and its version."""
    found = re.search(
        r"Debian's source package (\S+), version (\S+), which .*? with the CMake options? (.+?) and the "
        r"definitions? (.+?)\. ",
        notices,
    )
    assert found, "the notices do not say how libssh.dll was built"
    return found[1], found[3].split(", "), found[4].split(", "), found[2]


def openssl_as_noticed(notices):
    """The source package and the Configure options that the notices give the OpenSSL that libssh.dll is built
    against, and its version."""
    found = re.search(
        r"from Debian's source package (\S+), version (\S+), once its Configure is given the options? (.+?), as for",
        notices,
    )
    assert found, "the notices do not say which OpenSSL libssh.dll is built against"
    return found[1], found[3].split(", "), found[2]


def recipe_of(build_file):
    """The commands that the head of a CMake build file gives, indented under its comment, each split into words."""
    commands = []
    for line in build_file.read_text(encoding="utf-8").splitlines():
        if not line.startswith("#"):
            break
        if line.startswith("#           "):
            commands[-1] += " " + line[1:].strip()
        elif line.startswith("#     "):
            commands.append(line[1:].strip())
    return [shlex.split(command) for command in commands]


def filled_in(words, fills, options):
    """The words of a command of the recipe, with its placeholders filled in and `-D<option> ...` given each option."""
    filled = []
    for word in words:
        if word == "-D<option>":
            filled += [f"-D{option}" for option in options]
        elif word != "...":
            for placeholder, value in fills.items():
                word = word.replace(placeholder, value)
            assert "<" not in word, f"the recipe has a placeholder that the test does not know: {word}"
            filled.append(word)
    return filled


def rebuild_libssh(kit, notices):
    """Makes libssh.dll again as a user would: the recipe in the kit's dll/CMakeLists.txt, run with MinGW-w64's GCC,
    from the Debian source packages that the notices name and with the options and definitions that they give, and
    against an OpenSSL configured and installed as they say. Both builds are kept in the cache under their recipe's
    digest."""
    package, options, definitions, version = libssh_as_noticed(notices)
    assert (package, version) == (entry("libssh").source, fetched_version(entry("libssh")))
    package, openssl_options, openssl_version = openssl_as_noticed(notices)
    assert (package, openssl_version) == (entry("openssl").source, fetched_version(entry("openssl")))

    configure = ["source/Configure", "--prefix={prefix}", *openssl_options]
    openssl = recipes.Recipe([configure, ["make", "-j{jobs}", "install_dev"]])
    openssl = recipes.carry_out(openssl, entry("openssl"), "windows", "openssl-for-users")

    fills = {"<libssh>": "{scratch}/source", "<OpenSSL>": str(openssl)}
    fills["-D<definition> ..."] = " ".join(f"-D{definition}" for definition in definitions)
    # The recipe runs in the kit's folder.
    recipe = recipe_of(kit / "dll/CMakeLists.txt")
    commands = [["cmake", "-E", "chdir", "kit", *filled_in(words, fills, options)] for words in recipe]
    commands.append(["cp", "kit/build/libssh.dll", "{prefix}"])
    files = {f"kit/{path.relative_to(kit)}": path.read_bytes() for path in kit.rglob("*") if path.is_file()}
    libssh = recipes.carry_out(recipes.Recipe(commands, files), entry("libssh"), "windows", "libssh-for-users")
    return libssh / "libssh.dll"


@pytest.mark.parametrize("libssh", ["as packed", "built again"])
def test_the_unpacked_programs_connect_from_a_folder_with_spaces_and_japanese(
    account, archive, display, main_button, sshd, start, unpacked, libssh
):
    cli, app = unpacked / "brisvane-cli.exe", unpacked / "brisvane-app.exe"
    if libssh == "built again":
        notices = " ".join((unpacked / "THIRD-PARTY-NOTICES.txt").read_text(encoding="utf-8").split())
        rebuilt = rebuild_libssh(unpacked / "libssh-additions", notices)
        assert digest(rebuilt) != digest(unpacked / "libssh.dll")
        # Like the one in the zip, it needs no DLL but the programs' OpenSSL and Windows' own, and says what it is.
        assert imports_of(rebuilt) == imports_of(unpacked / "libssh.dll")
        assert version_resource(rebuilt) == version_resource(unpacked / "libssh.dll")
        (unpacked / "libssh.dll").unlink()
        # The one beside the programs is the one they load.
        missing = start(Console(account.command(cli, "version"), account.env, account.home))
        assert missing.wait_for_exit() != 0
        shutil.copy(rebuilt, unpacked / "libssh.dll")

    said = subprocess.run(account.command(cli, "version"), env=account.env, capture_output=True, timeout=PATIENCE)
    version = re.fullmatch(r"brisvane-(.+)-windows\.zip", archive.name)[1]
    assert (said.returncode, said.stdout) == (0, f"brisvane-cli {version}\n".encode()), said.stderr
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
