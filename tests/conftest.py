"""Fixtures for the end-to-end tests. With `--build build/windows` they run under Wine."""

import signal
import subprocess
from contextlib import ExitStack
from pathlib import Path

import pytest
from PIL import Image, ImageChops

from rig.account import Account
from rig.common import PATIENCE, PROJECT, wait_until
from rig.console import Console
from rig.desktop import BUTTON_HEIGHT, MAIN_BUTTON, DesktopProgram
from rig.display import Display
from rig.scripted import ScriptedSsh
from rig.ssh import Dropbear, OpenSsh, SshAgent
from rig.telnet import Telnetd


def pytest_addoption(parser):
    parser.addoption("--build", type=Path, default=PROJECT / "build/linux", help="the build folder to test")


def target(config):
    return "windows" if config.getoption("build").name == "windows" else "linux"


def pytest_configure(config):
    config.addinivalue_line("markers", "only(target): the test is about linux or windows alone")
    config.addinivalue_line("markers", "screen(width, height): the display's size in pixels, if not the usual")


def pytest_collection_modifyitems(config, items):
    def applies(item):
        return all(mark.args[0] == target(config) for mark in item.iter_markers("only"))

    items[:] = filter(applies, items)


@pytest.fixture(scope="session")
def windows(pytestconfig):
    """Whether the Windows build is under test."""
    return target(pytestconfig) == "windows"


@pytest.fixture(scope="session")
def program(pytestconfig, windows):
    """Gives the path of a program of the build under test."""
    folder = pytestconfig.getoption("build").resolve() / "bin"
    return lambda name: folder / (f"{name}.exe" if windows else name)


@pytest.fixture
def start():
    """Starts a peer for the rest of the test: `start(OpenSsh(["RekeyLimit 64K"]))`."""
    with ExitStack() as stack:
        yield stack.enter_context


@pytest.fixture
def sshd(start):
    return start(OpenSsh())


@pytest.fixture
def dropbear(start):
    return start(Dropbear())


@pytest.fixture
def telnetd(start):
    return start(Telnetd())


@pytest.fixture
def agent(start):
    return start(SshAgent())


@pytest.fixture
def display(request, start):
    screen = request.node.get_closest_marker("screen")
    return start(Display(*screen.args) if screen else Display())


@pytest.fixture
def account(request, start, windows):
    """The user of the programs, whose folders start empty. It has the display if the test has one."""
    display = request.getfixturevalue("display") if "display" in request.fixturenames else None
    return start(Account(windows, display))


@pytest.fixture
def scripted_sshd(account, program, start):
    """Starts the scripted SSH server: `scripted_sshd("round=Login|", "secret=PIN: |1234")`."""
    server = program("brisvane-scripted-sshd")
    return lambda *settings: start(ScriptedSsh(account.command(server, *settings), account.env))


@pytest.fixture
def login(account, sshd):
    """The options of brisvane-cli that log in to `sshd` as its user with its key, whose host key is known."""
    account.write_config("known_hosts", sshd.known_hosts())
    return sshd.cli_login()


@pytest.fixture
def run_cli(account, program):
    """Runs brisvane-cli to its end on pipes, and gives its `returncode`, `stdout` and `stderr`."""

    def run(*arguments, input="", env={}):
        return subprocess.run(
            account.command(program("brisvane-cli"), *arguments),
            env=account.env | env,
            cwd=account.home,
            input=input,
            capture_output=True,
            encoding="utf-8",
            start_new_session=True,
            timeout=PATIENCE,
        )

    return run


@pytest.fixture
def cli(account, program, start):
    """Starts brisvane-cli in a pseudo-terminal, and gives its `Console`."""

    def run(*arguments, env={}, **size):
        argv = account.command(program("brisvane-cli"), *arguments)
        return start(Console(argv, account.env | env, account.home, **size))

    return run


@pytest.fixture
def start_on_pipes(account):
    """Starts a command on pipes, in a session of its own as a terminal's job is; `communicate()` ends it. The
    signals in `ignoring` it ignores from its start, as nohup leaves them."""
    started = []

    def run(argv, ignoring=()):
        def ignore():
            for number in ignoring:
                signal.signal(number, signal.SIG_IGN)

        process = subprocess.Popen(
            [str(word) for word in argv],
            env=account.env,
            cwd=account.home,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.PIPE,
            encoding="utf-8",
            start_new_session=True,
            preexec_fn=ignore,
        )
        started.append(process)
        return process

    yield run
    for process in started:
        process.kill()
        process.communicate()


@pytest.fixture
def start_cli(account, program, start_on_pipes):
    """Starts brisvane-cli on pipes: `start_cli("cp", ..., ignoring=[signal.SIGHUP])`."""
    return lambda *arguments, **options: start_on_pipes(
        account.command(program("brisvane-cli"), *arguments), **options
    )


@pytest.fixture
def app(account, display, program, start):
    """Starts brisvane-app, waits for its window, and gives its `DesktopProgram`."""

    def run(*arguments, env={}):
        argv = account.command(program("brisvane-app"), *arguments)
        running = start(DesktopProgram(argv, account.env | env, display, account.home))
        running.wait_for_window()
        return running

    return run


@pytest.fixture
def area_of(tmp_path):
    """Waits until a window shows a colour in the same place twice running, and gives the left, top, right and bottom
    of all that has it. A window that has just been resized may show one picture drawn for its old size."""

    def wait(window, color, other_than=None, heights=None):
        seen = []

        def find():
            picture = Image.open(window.screenshot(tmp_path / "window.png")).convert("RGB")
            distance = ImageChops.difference(picture, Image.new("RGB", picture.size, color)).convert("L")
            area = distance.point(lambda level: level == 0).getbbox()
            seen.append(area)
            if area and area != other_than and (heights is None or area[3] - area[1] in heights):
                return area if seen[-2:] == [area, area] else None
            return None

        return wait_until(find, f"the colour {color}")

    return wait


class MainButton:
    """The main button of a window's dialog or screen, found by its colour."""

    def __init__(self, area_of):
        self._area_of = area_of

    def find(self, window, other_than=None):
        """Waits for the button, other than one seen before, and gives its left, top, right and bottom."""
        # Under the pointer it has another colour.
        window.xdotool("mousemove", 0, 0)
        return self._area_of(window, MAIN_BUTTON, other_than, [BUTTON_HEIGHT])

    def click(self, window, other_than=None):
        """Clicks the middle of the button, and gives its area."""
        left, top, right, bottom = area = self.find(window, other_than)
        window.click((left + right) // 2, (top + bottom) // 2)
        window.xdotool("mousemove", 0, 0)
        return area


@pytest.fixture
def main_button(area_of):
    return MainButton(area_of)
