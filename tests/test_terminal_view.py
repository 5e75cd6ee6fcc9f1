"""The terminal in a real window, worked with a real keyboard and pointer. The server records what arrives."""

import subprocess

import pytest

from rig.common import PATIENCE, SYSTEM_PATH, wait_until

# The title tells the test that all output before it is on the screen.
READY = r"printf '\033]2;ready\a'"


def recording_script(output):
    """A login that shows `output`, and then only notes its input."""
    return f"stty raw -echo; : >typed; printf '{output}'; {READY}; exec cat >>typed"


class Session:
    """A window, and the file in which its remote side notes what arrives."""

    def __init__(self, window, recording):
        self.window = window
        self._recording = recording
        self._checked = 0

    def expect(self, text):
        """Waits until as much has arrived as `text` is long, which must be just that."""
        wanted = text.encode()

        def arrived():
            return self._recording.read_bytes()[self._checked :]

        wait_until(lambda: len(arrived()) >= len(wanted), lambda: f"{wanted} after {arrived()}")
        assert arrived() == wanted
        self._checked += len(wanted)

    def pointer(self, x, y, *actions):
        self.window.xdotool("mousemove", "--window", self.window.window, x, y, *actions)


@pytest.fixture
def log_in(account, app, sshd):
    """Opens a window on a login that runs `script`, and waits until that sets the title."""

    def run(script):
        (sshd.home / ".bash_profile").write_text(script, encoding="utf-8")
        account.write_config("known_hosts", sshd.known_hosts())
        window = app("-p", sshd.port, "-i", sshd.client_key, f"{sshd.user}@{sshd.host}")
        window.wait_for_window("ready")
        return window

    return run


@pytest.fixture
def session(log_in, sshd):
    def run(output=""):
        return Session(log_in(recording_script(output)), sshd.home / "typed")

    return run


def test_keys_arrive_once_as_xterm_sends_them(session):
    remote = session()
    remote.window.type("aZ 1!")
    remote.expect("aZ 1!")
    for key, sent in {
        "Return": "\r",
        "Tab": "\t",
        "shift+Tab": "\033[Z",
        "BackSpace": "\x7f",
        "Escape": "\033",
        "Up": "\033[A",
        "ctrl+Right": "\033[1;5C",
        "Delete": "\033[3~",
        "F5": "\033[15~",
        "ctrl+c": "\x03",
        "ctrl+v": "\x16",
        "ctrl+space": "\x00",
        "ctrl+bracketright": "\x1d",
        "alt+f": "\033f",
        "alt+shift+period": "\033>",
        "ctrl+alt+x": "\033\x18",
        "z": "z",
    }.items():
        remote.window.press(key)
        remote.expect(sent)


def test_a_german_layout_types_with_altgr_and_dead_keys(display, session, windows):
    display.run("setxkbmap", "de")
    remote = session()
    # Keys are named by X's codes: AltGr, and Q and 8 with it.
    remote.window.xdotool("keydown", 108)
    remote.window.press(24, 17)
    # Wine has no scan code for the AltGr key and lends it a spare one, which is F17's.
    remote.expect("\033[15;2~@[" if windows else "@[")
    remote.window.xdotool("keyup", 108)
    # The key of ö, the acute accent and then E, and Z.
    for keys, sent in {"47": "ö", "21 26": "é", "29": "z"}.items():
        remote.window.press(*keys.split())
        remote.expect(sent)


def test_keys_and_a_paste_arrive_over_telnet(account, app, telnetd, main_button):
    (telnetd.home / ".bash_profile").write_text(recording_script(r"\033]52;c;5pel5pys\a"))
    profile = f'name = "router", protocol = "telnet", host = "{telnetd.host}", port = {telnetd.port}'
    tab = 'kind = "profile", profile = "router"'
    account.write_config("profiles.toml", f"format_version = 1\nprofiles = [{{ {profile} }}]")
    account.write_config("state.toml", f"format_version = 1\nwindows = [{{ tabs = [{{ {tab} }}] }}]")
    account.write_config("config.toml", "format_version = 1\n[clipboard]\nosc52_write = true")
    window = app()
    # "Connect", then "Connect without encryption".
    main_button.click(window, other_than=main_button.click(window))
    window.wait_for_window("ready")

    remote = Session(window, telnetd.home / "typed")
    window.press("a", "Return", "Up", "ctrl+c", "ctrl+shift+v")
    remote.expect("a\r\033[A\x03日本")


def test_mouse_reports_selection_and_paste(display, session, area_of):
    remote = session(r"\033[?1002;1006;2004h\033[48;2;255;0;0m          \033[m\r\none 日本語 three")
    left, top, right, bottom = area_of(remote.window, "red")

    def cell(column, row):
        return round(left + column * (right - left) / 10), round(top + (row + 0.5) * (bottom - top))

    remote.pointer(*cell(2.5, 3), "mousedown", 1)
    remote.expect("\033[<0;3;4M")
    remote.pointer(*cell(5.5, 3), "mouseup", 1, "click", 4)
    remote.expect("\033[<32;6;4M\033[<0;6;4m\033[<64;6;4M")

    remote.pointer(*cell(0.75, 1), "keydown", "shift", "mousedown", 1)
    remote.pointer(*cell(9.75, 1), "mouseup", 1, "keyup", "shift")
    remote.window.press("ctrl+shift+c")

    def clipboard():
        return display.run("sh", "-c", "xclip -selection clipboard -out || true", timeout=PATIENCE)

    assert wait_until(clipboard, "the copy") == "ne 日本語"
    remote.window.press("shift+Insert")
    remote.expect("\033[200~ne 日本語\033[201~")


def test_a_copy_larger_than_the_x_servers_largest_request_arrives_whole(account, display, log_in):
    # 19 MB, more than one request to the X server may carry (16 MB).
    numbers = [f"{number:061}" for number in range(1, 300_001)]
    account.write_config("config.toml", "format_version = 1\n[terminal]\nscrollback_lines = 400000")
    window = log_in(f"stty -echo; seq -f '%061g' 1 {len(numbers)}; {READY}; exec cat >/dev/null")
    # Edit > Select all, then Copy.
    window.press("F10", "e", "End", "s", "Return", "ctrl+shift+c")

    def copied():
        text = display.run("sh", "-c", "xclip -selection clipboard -out || true", timeout=PATIENCE)
        return text if len(text) >= len(numbers) * 62 else None

    text = wait_until(copied, "the copy")
    assert [line for line in text.splitlines() if len(line) == 61] == numbers
    # A reader that goes away in the middle costs nothing: the window lives on, and hands the copy over again.
    command = ["xclip", "-selection", "clipboard", "-out"]
    environment = {"PATH": SYSTEM_PATH, **display.variables}
    with subprocess.Popen(command, env=environment, stdout=subprocess.PIPE) as reader:
        assert reader.stdout.read(100_000) == text[:100_000].encode()
        reader.kill()
    assert copied() == text


def test_the_window_draws_and_takes_keys_during_a_flood(log_in, sshd, area_of):
    window = log_in(rf"trap ': >stopped; exit' INT; {READY}; printf '\033[48;2;255;0;0m'; yes flood")
    area_of(window, "red")
    window.press("ctrl+c")
    wait_until((sshd.home / "stopped").exists, "the interrupt")


def test_a_prompt_drawn_again_on_a_resize_keeps_the_output_above_it(display, log_in):
    # Narrowed, the window has two rows for the prompt; bash draws it again at each size.
    folder = "a-folder-whose-name-is-long-enough-to-wrap"
    window = log_in(rf"mkdir -p {folder}; cd {folder}; PS1='\w > '; {READY}")
    window.type("seq 1 40\n")
    output = [*map(str, range(1, 41)), f"~/{folder} >"]

    def copy_once(prompts, what):
        """Copies all text until it shows the start of the prompt so many times, and gives its lines."""

        def copied():
            # Edit > Select all, then Copy.
            window.press("F10", "e", "End", "s", "Return", "ctrl+shift+c")
            text = display.run("sh", "-c", "xclip -selection clipboard -out || true", timeout=PATIENCE)
            return text if text.count(f"~/{folder[:20]}") == prompts else None

        return wait_until(copied, what).rstrip("\n").splitlines()

    # One prompt is that of the command.
    assert copy_once(2, "the output")[-41:] == output
    size = dict(line.split("=") for line in window.xdotool("getwindowgeometry", "--shell", window.window).split())
    # About 30 columns.
    window.xdotool("windowsize", window.window, 260, size["HEIGHT"])
    # What the first row of the prompt held stays above the prompt drawn anew.
    copy_once(3, "the prompt drawn for the narrow window")
    window.xdotool("windowsize", window.window, size["WIDTH"], size["HEIGHT"])
    assert copy_once(2, "the prompt drawn for the wide window")[-41:] == output
