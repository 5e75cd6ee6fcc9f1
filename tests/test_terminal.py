"""Real programs run in tmux, and what they write must give the same screen in our terminal."""

import re
import shlex
import subprocess

import pytest

from rig.common import SYSTEM_PATH, output_of, wait_until

pytestmark = pytest.mark.only("linux")

COLUMNS, ROWS = 80, 24

# tmux captures line drawing as the letters that stand for it, between SO and SI.
LINE_DRAWING = str.maketrans("`afgjklmnqtuvwx~", "◆▒°±┘┐┌└┼─├┤┴┬│·")

DOCUMENT = "".join(
    f"{number}\t{'日本語の長い行、' * (number % 9)}cafe\u0301 {'and more words ' * (number % 5 * 2)}end\n"
    for number in range(1, 301)
)


class Pane:
    """A program in a tmux pane, which believes that it talks to an xterm. Its output is recorded."""

    def __init__(self, folder, term_dump, command, rows):
        self.folder, self.term_dump, self.command, self.rows = folder, term_dump, command, rows
        self.recording = folder / "recording"
        # Where in the recording each resize came, with its size.
        self.resizes = []
        self.env = {"PATH": SYSTEM_PATH, "HOME": str(folder), "LANG": "C.UTF-8", "SHELL": "/bin/sh"}

    def __enter__(self):
        self.recording.touch()
        # The program waits until the recording has begun.
        gated = f"tmux wait-for recording; exec env -u TMUX TERM=xterm-256color {self.command}"
        self.tmux("new-session", "-d", "-x", COLUMNS, "-y", self.rows, gated)
        self.tmux("pipe-pane", f"cat > {shlex.quote(str(self.recording))}", ";", "wait-for", "-S", "recording")
        return self

    def __exit__(self, *_):
        self.tmux("kill-server")

    def tmux(self, *arguments):
        argv = ("tmux", "-u", "-S", "socket", "-f", "/dev/null", *arguments)
        return output_of(*argv, env=self.env, cwd=self.folder, encoding="utf-8")

    def theirs(self):
        marked = re.sub(r"\x1b\[[0-9;:]*m", "", self.tmux("capture-pane", "-p", "-e"))
        drawn = re.sub("\x0e([^\x0f]*)\x0f?", lambda run: run[1].translate(LINE_DRAWING), marked)
        return [line.rstrip(" ") for line in drawn.splitlines()]

    def ours(self):
        argv = [self.term_dump, COLUMNS, self.rows, *(number for resize in self.resizes for number in resize)]
        with self.recording.open("rb") as recording:
            return subprocess.check_output(list(map(str, argv)), stdin=recording).decode().splitlines()

    def expect(self, text):
        """Waits until tmux shows the text and both show the same. Either may lag behind the other."""

        def agree():
            theirs = self.theirs()
            return text in "\n".join(theirs) and theirs == self.ours()

        wait_until(agree, lambda: "\n".join([f"{text!r} in both tmux:", *self.theirs(), "and ours:", *self.ours()]))

    def press(self, *keys, then):
        """Sends keys as tmux names them, and expects a text that only the last of them brings up."""
        self.tmux("send-keys", *keys)
        self.expect(then)

    def resize(self, columns, then):
        """Resizes the pane, which must have all output so far on both screens, and expects a text that only the
        program's answer to the new size brings up."""
        self.resizes.append((self.recording.stat().st_size, columns, self.rows))
        self.tmux("resize-window", "-x", columns, "-y", self.rows)
        self.expect(then)


@pytest.fixture
def pane(start, program, tmp_path):
    (tmp_path / "document").write_text(DOCUMENT, encoding="utf-8")
    return lambda command, rows=ROWS: start(Pane(tmp_path, program("term-dump"), command, rows))


def test_vim(pane):
    vim = pane("vim -u NONE -N -n -i NONE --cmd 'set number ruler' document")
    vim.expect("1,1")
    vim.press("C-f", "C-f", "C-e", "C-e", "C-y", "40G", then="40,1")
    vim.press("3dd", "Onew 行", "Escape", ":echo 'edited'", "Enter", then="edited")
    vim.press(":vsplit", "Enter", ":split", "Enter", "C-d", "C-u", "150G", then="150,1")


def test_less_and_the_screen_it_leaves(pane):
    less = pane("sh -c 'seq 30; less -N document; echo back; cat'")
    less.expect("document")
    less.press("Space", "j", "j", "k", "k", "k", "/^77", "Enter", then="77 77")
    less.press("G", then="(END)")
    less.press("q", then="29\n30\nback")


def test_readline(pane):
    bash = pane("PS1='ready> ' bash --norc --noprofile")
    bash.expect("ready>")
    bash.press("tail -n 12 document", "Enter", then="300")
    bash.press("echo " + "wrapped 日本語 " * 12, "C-a", "M-f", " inserted", then="echo inserted wrapped")
    bash.press("M-d", "C-d", "C-d", "C-d", "X", then="insertedX")
    bash.press("C-e", "C-u", "C-l", "C-r", "tail", then="`tail': tail -n 12 document")


def test_htop(pane):
    htop = pane("htop --delay 100 --pid 1")
    htop.expect("F10Quit")
    htop.press("F2", then="Display options")
    htop.press("F10", then="F10Quit")
    htop.press("F1", then="trace syscalls")


def test_tmux(pane):
    inner = pane("tmux -u -S inner -f /dev/null new 'head -n 50 document; cat' \\; set destroy-unattached")
    inner.expect("50 ")
    inner.press("C-b", "%", then="│")
    inner.press("C-b", '"', then="├─")
    inner.press("seq 1000", "Enter", then="│1000")


def test_bash_draws_its_prompt_again_on_a_resize(pane):
    # Narrowed, the pane has two rows for the prompt; bash draws it again at each size.
    folder = "a-folder-whose-name-is-long-enough-to-wrap"
    bash = pane("sh -c " + shlex.quote(f"mkdir {folder} && cd {folder} && PS1='\\w > ' exec bash --norc --noprofile"))
    prompt = f"~/{folder} >"
    bash.press("seq 1 40", "Enter", then=f"40\n{prompt}")
    # What the first row of the prompt held is left above the prompt drawn anew.
    bash.resize(30, then=f"{prompt[:30]}\n{prompt[:30]}\n{prompt[30:]}")
    bash.resize(COLUMNS, then=f"39\n40\n{prompt}")


# What REP writes after a character and what follows it, here and in tmux. We repeat a character only while nothing
# but text has come since; tmux keeps it also across what it does not know or cannot read, and repeats only ASCII.
REPEATS = [
    ("a\033[2b", "aaa", "aaa"),
    ("a\033[0b\033[10b", "aa", "aa"),
    ("a\033[2;3b", "aaa", "aaa"),
    ("a\033[1mb\033[2b", "abbb", "abbb"),
    ("a\r\033[2b", "a", "a"),
    ("a\a\033[2b", "a", "a"),
    ("a\0\033[2b", "a", "a"),
    ("a\x7f\033[2b", "aaa", "aaa"),
    ("a\x18\033[2b", "a", "a"),
    ("a\x1a\033[2b", "a", "a"),
    ("a\033[3\x18\033[2b", "a", "a"),
    ("a\033\x1a\033[2b", "a", "a"),
    ("a\033[1m\033[2b", "a", "a"),
    ("a\0337\033[2b", "a", "a"),
    ("a\033]2;t\a\033[2b", "a", "a"),
    ("a\033]2;t\x18\033[2b", "a", "a"),
    ("a\033Pq#0\033\\\033[2b", "a", "a"),
    ("a\033_t\x18\033[2b", "a", "a"),
    ("a\u0085\033[2b", "a", "a"),
    ("k\033[2:3b", "k", "k"),
    ("k\033[:3b", "k", "k"),
    ("k\033[2:3b\033[2b", "k", "k"),
    ("\033(0q\033[2b\033(B", "───", "───"),
    ("q\033(0\033[2b\033(B", "q", "q"),
    ("e\u0301\033[2b", "e\u0301", "e\u0301"),
    ("k\033[?2b\033[2b", "k", "kkk"),
    ("k\033 F\033[2b", "k", "kkk"),
    ("k\033[1$$x\033[2b", "k", "kkk"),
    ("k\033[3\033[2b", "k", "kkk"),
    ("本\033[2b", "本本本", "本"),
]


def test_repeat_only_after_text(pane, tmp_path):
    (tmp_path / "repeats").write_text("".join(f"{output}\r\n" for output, _, _ in REPEATS) + "repeated\r\n")
    printed = pane("sh -c 'cat repeats; exec cat'", rows=len(REPEATS) + 2)
    wait_until(lambda: "repeated" in printed.theirs() and "repeated" in printed.ours(), "the repeats")
    shown = [(output, ours, theirs) for (output, _, _), ours, theirs in zip(REPEATS, printed.ours(), printed.theirs())]
    assert shown == REPEATS


# tmux fails these pages of vttest, each known by a text on it. They must show what they themselves describe.
WRONG_IN_TMUX = {
    "Test of autowrap": [
        "Test of autowrap, mixing control and print characters.",
        "The left/right margins should have letters in order:",
        *(letter + letter.lower().rjust(COLUMNS - 1) for letter in "IJKLMNOPQRSTUVWXYZ"),
        *("", "Push <RETURN>", "", ""),
    ],
    "the one above the bottom": [
        *[""] * (ROWS - 2),
        "This line should be the one above the bottom of the screen. Push <RETURN>",
        "Origin mode test. This line should be at the bottom of the screen.",
    ],
}


@pytest.mark.parametrize("choice", ["1", "2", "8"], ids=["cursor", "screen", "editing"])
def test_vttest(pane, choice):
    menu, pause = "Enter choice number (0 - 12):", "Push <RETURN>"
    vttest = pane(f"vttest {ROWS}x{COLUMNS}.{COLUMNS}")

    def page_after(*keys):
        # Some pages look like the one before, so only the output tells that the next is complete.
        def prompt():
            new = vttest.recording.read_bytes()[seen:].decode(errors="replace").rstrip()
            return next(filter(new.endswith, (menu, pause)), None)

        seen = vttest.recording.stat().st_size
        vttest.tmux("send-keys", *keys)
        return wait_until(prompt, "vttest's next prompt")

    vttest.expect(menu)
    keys = (choice, "Enter")
    while page_after(*keys) == pause:
        ours = vttest.ours()
        if described := next((rows for heading, rows in WRONG_IN_TMUX.items() if heading in "".join(ours)), None):
            assert ours == described
        else:
            vttest.expect(pause)
        keys = ("Enter",)
