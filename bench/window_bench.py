"""The graphical program against other terminals, each 80 by 24 on the same display and SSH server, and our window
alone at 160 by 40 too, for screens redrawn in place and updated a few cells at a time.

The remote shell does the timing: output counts as shown once the terminal has answered a cursor query after it.

The rows that hold a kind of output to plain text take the median of each input's showings, the inputs taking turns,
as the server's rate swings by 10 to 20% from one showing to the next: the fastest showing of each would say more of
the server's luck than of ours. Beside each stands the share of a core that our busiest thread and the server's
`sshd-session` used through those showings, read from /proc.

Our busiest thread is held to the server's share rather than to a core: its share over the same showings divided by
`sshd-session`'s, the share of a core that it would need with the server at a whole one. On a loaded machine the
server ran at 0.64 to 0.77 of a core, and our thread, waiting on its output, used less for it: its share alone would
pass whenever the server was starved. Both shares fall alike when the server is held back, so their ratio does not,
while our thread holding the server back raises it. Time per MB against the server's time per MB at full rate would
need that rate, which would have to be measured in a run of its own, and it swings with the load from run to run.

The pseudo-terminal's output processing is switched off and the files' lines end in CR LF, so every terminal gets the
bytes it would get with it on. Turning each LF into CR LF costs the server's side more than any terminal spends on a
line: with it on, the server's `cat` and `sshd` each used a whole core, and held every flood to the rate at which the
server ended lines, whatever the terminal.
"""

import bisect
import contextlib
import functools
import os
import random
import re
import statistics
import threading
import time
import unicodedata
from dataclasses import dataclass
from pathlib import Path

from measure import Row, program
from rig.account import Account
from rig.common import output_of, wait_until
from rig.desktop import DesktopProgram
from rig.display import Display
from rig.ssh import OpenSsh
from x_client import XClient

FLOOD_BYTES = 20_000_000
# Each of the seeded inputs, which only our window is given.
SEEDED_BYTES = 30_000_000
ROUNDS = 3
# How often each seeded input is shown in a round, the inputs taking turns; a kind's figure is the median of its
# slowest input's showings over all rounds.
SEEDED_SHOWINGS = 5
# How often each thread's processor time is read while our window shows its floods. A showing lasts about 0.2 s.
SAMPLE_SECONDS = 0.005
# The most of a core that our busiest thread may use for each core that the server's `sshd-session` uses over the
# same showings, that is while the server sends at a whole core: what is left is the room to take a faster server's
# output.
BUSIEST_SHARE = 0.9
IDLE_SECONDS = 3
COLUMNS = 80
# Where the title Edit, the second of the menu bar, lies in the window's pixels, and the area where its menu opens.
# The terminal's cursor, which blinks, and the size label lie outside it.
EDIT_TITLE = (90, 14)
MENU_AREA = (60, 30, 240, 170)
MENU_OPENINGS = 15
# The sizes at which our window is given screens redrawn in place, with plain floods of the same widths to hold them to.
SIZES = ((80, 24), (160, 40))

# The floods that every terminal is given, one line of each kind over and over.
WORDS = "the quick brown fox jumps over a lazy dog and runs back home".split()
LINES = {
    "plain": " ".join(WORDS),
    "coloured": " ".join(f"\033[{index % 2};38;5;{index * 17 + 20}m{word}\033[m" for index, word in enumerate(WORDS)),
    "Japanese": "端末は日本語の文章を、ひらがなとカタカナと漢字で表示します。",
}

LETTERS = "etaoinshrdlcumwfgypbvkjxqz0123456789ETAOINSHRDLU"
JAPANESE = "日本語端末表示文章漢字接続のはをにすまかなカタナー、。"


def ascii_word(dice):
    return "".join(dice.choice(LETTERS) for _ in range(dice.randint(1, 12)))


def japanese_word(dice):
    return "".join(dice.choice(JAPANESE) for _ in range(dice.randint(1, 6)))


def lines(seed, longest, word):
    """Lines of up to `longest` cells, of words that `word(dice)` gives with their widths. A line ends before the
    word that would take it past its width, so that one drawn shorter than the screen stays on one row."""
    dice = random.Random(seed)
    made = []
    for _ in range(2000):
        room, words, used = dice.randint(0, longest), [], -1
        while True:
            text, width = word(dice)
            if used + 1 + width > room:
                break
            words.append(text)
            used += 1 + width
        made.append(" ".join(words))
    return made


def plain(dice):
    text = ascii_word(dice)
    return text, len(text)


def color(dice, layer, colons):
    """A 256 or direct colour for the foreground (layer 3), background (4) or underline (5)."""
    separator = ":" if colons else ";"
    if dice.random() < 0.5:
        return separator.join([f"{layer}8", "5", str(dice.randint(0, 255))])
    channels = [str(dice.randint(0, 255)) for _ in range(3)]
    space = [dice.choice(["", "1"])] if colons else []
    return separator.join([f"{layer}8", "2", *space, *channels])


def basic_colored(dice):
    text = ascii_word(dice)
    colour = dice.choice([f"{30 + dice.randint(0, 7)}", f"{90 + dice.randint(0, 7)};{40 + dice.randint(0, 7)}"])
    return f"\033[{colour}m{text}\033[{dice.choice(['', '0', '39;49'])}m", len(text)


def program_colored(dice):
    """Several attributes and colours in one sequence, as programs write them, and a reset."""
    text, colons = ascii_word(dice), dice.random() < 0.5
    parts = [dice.choice(["1", "3", "4", "7", "9", "1;3"]), color(dice, 3, colons), color(dice, 4, colons)]
    return f"\033[{';'.join(parts)}m{text}\033[m", len(text)


def underlined(dice):
    text, colons = ascii_word(dice), dice.random() < 0.5
    return f"\033[4:{dice.randint(1, 5)};{color(dice, 3, colons)};{color(dice, 5, colons)}m{text}\033[m", len(text)


def japanese(dice):
    text = japanese_word(dice)
    return text, 2 * len(text)


def japanese_among_ascii(dice):
    return japanese(dice) if dice.random() < 0.6 else plain(dice)


# Each kind of flood also has several inputs made from seeds, which only our window is given: the peers take many
# minutes over a few MB of direct colours. A kind is judged by the input that our window shows slowest. Lines of odd
# widths make wide characters meet the right margin, and some lines are longer than the screen.
FLOODS = {
    "plain": {
        "short lines": lines(1, COLUMNS - 1, plain),
        "lines that wrap": lines(2, 2 * COLUMNS, plain),
    },
    "coloured": {
        "16 colours": lines(3, COLUMNS - 1, basic_colored),
        "attributes and colours": lines(4, COLUMNS - 1, program_colored),
        "underline colours": lines(5, COLUMNS - 1, underlined),
    },
    "Japanese": {
        "words": lines(6, COLUMNS - 1, japanese),
        "among ASCII": lines(7, COLUMNS - 1, japanese_among_ascii),
        "lines that wrap": lines(8, 2 * COLUMNS, japanese_among_ascii),
    },
}


def redraw_piece(dice, form):
    """The rendition of a piece of a redrawn row."""
    if form == "attributes and 8 colours":
        codes = ["0", *(str(code) for code in (1, 3, 4, 7, 9) if dice.random() < 0.25), str(30 + dice.randint(0, 7))]
        return ";".join(codes + ([str(40 + dice.randint(0, 7))] if dice.random() < 0.5 else []))
    colour = f"38;5;{dice.randint(0, 255)}"
    return colour + (f";48;5;{dice.randint(0, 255)}" if dice.random() < 0.4 else "")


def row_pieces(dice, columns, form):
    """The renditions and widths of the pieces of one row: all of it, or over an erased screen some of it."""
    cells = dice.randint(columns // 2, columns) if form == "frames over an erased background" else columns
    pieces, used = [], 0
    while used < cells:
        width = min(dice.randint(1, 9), cells - used)
        pieces.append((redraw_piece(dice, form), width))
        used += width
    return pieces


def redrawn(seed, size, form):
    """Frames of a screen redrawn in place from the cursor's home, row by row in coloured pieces over the frame
    before, as monitors of processes, file managers, editors and pictures drawn in half blocks do."""
    columns, rows = size
    dice = random.Random(seed)
    repeats = form == "frames that repeat their colours"
    repeated = [row_pieces(dice, columns, form) for _ in range(rows)] if repeats else []
    frames = []
    for frame in range(FRAMES):
        text = [f"\033[48;5;{dice.randint(0, 255)}m\033[2J" if form == "frames over an erased background" else ""]
        text.append("\033[H")
        for row in range(rows):
            text.append(f"\033[{row + 1};1H")
            if form == "direct colours in every cell":
                for column in range(columns):
                    channels = [(row * scale + column * 3 + frame * 5 + dice.randint(0, 2)) % 256
                                for scale in (2, 5, 7)]
                    below = [(channel + 3) % 256 for channel in channels]
                    text.append(f"\033[38;2;{';'.join(map(str, channels))};48;2;{';'.join(map(str, below))}m\u2580")
                continue
            for rendition, width in repeated[row] if repeated else row_pieces(dice, columns, form):
                text.append(f"\033[{rendition}m{''.join(dice.choice(LETTERS) for _ in range(width))}")
        text.append("\033[m")
        frames.append("".join(text))
    return "".join(frames)


# Frames made of each input; the file repeats them.
FRAMES = 12
REDRAWS = (
    "256-colour pieces",
    "direct colours in every cell",
    "attributes and 8 colours",
    "frames that repeat their colours",
    "frames over an erased background",
)


# Updates made of each input after its first frame; the file repeats them.
UPDATES = 20_000
UPDATED = ("256 colours at random places", "attributes at random places", "a table's fields")


def field_update(dice, value_width):
    """A number written over a field of a monitor's table, in one of the renditions such tables use."""
    rendition = dice.choice(["0", "1", "7", "1;31", "32", f"38;5;{dice.randint(0, 255)}", "1;38;5;214;48;5;236"])
    return f"\033[{rendition}m{dice.randint(0, 10**value_width - 1):>{value_width}}\033[m"


def updated(seed, size, form):
    """A screen painted in coloured pieces, then updated a few cells at a time over its styles: the cursor placed and
    a short coloured piece written, across the screen, as curses programs, process monitors and clocks update theirs."""
    columns, rows = size
    dice = random.Random(seed)
    text = ["\033[H"]
    for row in range(rows):
        text.append(f"\033[{row + 1};1H")
        for rendition, width in row_pieces(dice, columns, "256-colour pieces"):
            text.append(f"\033[{rendition}m{''.join(dice.choice(LETTERS) for _ in range(width))}")
    text.append("\033[m")
    # A table of fields of 2 to 8 cells, as a monitor lays out its figures.
    fields = []
    for row in range(1, rows + 1):
        column = dice.randint(1, 4)
        while column + 8 <= columns:
            width = dice.randint(2, 8)
            fields.append((row, column, width))
            column += width + dice.randint(1, 3)
    for _ in range(UPDATES):
        if form == "a table's fields":
            row, column, width = dice.choice(fields)
            text.append(f"\033[{row};{column}H{field_update(dice, width)}")
            continue
        width = dice.randint(1, 8)
        row, column = dice.randint(1, rows), dice.randint(1, columns - width + 1)
        piece = "".join(dice.choice(LETTERS) for _ in range(width))
        look = "256-colour pieces" if form.startswith("256") else "attributes and 8 colours"
        text.append(f"\033[{row};{column}H\033[{redraw_piece(dice, look)}m{piece}\033[m")
    return "".join(text)


@functools.cache
def seeded_floods(size):
    """The plain floods, the redrawn screens and the screens updated a few cells at a time that our window alone is
    given at `size`, by kind and name."""
    columns, rows = size
    return {
        "plain": {
            "short lines": lines(11, columns - 1, plain),
            "lines that wrap": lines(12, 2 * columns, plain),
        },
        "redrawn": {form: redrawn(13 + index, size, form) for index, form in enumerate(REDRAWS)},
        "few-cell updates": {form: updated(31 + index, size, form) for index, form in enumerate(UPDATED)},
    }


def cells(line):
    """How many cells a line of the floods takes: its SGR sequences none, wide characters two."""
    text = re.sub(r"\033\[[0-9;:]*m", "", line)
    return sum(2 if unicodedata.east_asian_width(character) in "WF" else 1 for character in text)


def check_wrapping(floods, columns):
    """An input's name says whether its lines wrap, and the figures would mislead were it wrong."""
    for kind, named in floods.items():
        for name, made in named.items():
            if isinstance(made, list) and (max(map(cells, made)) > columns) != (name == "lines that wrap"):
                raise AssertionError(f"The lines of the {kind} flood {name!r} do not wrap as its name says.")


# The file of each seeded input on the server: those of the window held to the peers, and those of our window at each
# size.
SEEDED = {(kind, name): f"{kind}-{index}" for kind, named in FLOODS.items() for index, name in enumerate(named)}
AT_SIZES = {
    (size, kind, name): f"{size[0]}x{size[1]}-{kind.replace(' ', '-')}-{index}"
    for size in SIZES
    for kind, named in seeded_floods(size).items()
    for index, name in enumerate(named)
}

# Lines end in CR LF, as the pseudo-terminal's output processing, which the profile switches off, would make them.
ENDING = "\r\n"

# Notes the time at the start and after each flood.
PROFILE = r"""
stty -echo -icanon -opost
stty size >size
shown() { printf '\033[6n'; read -rd R; echo "$EPOCHREALTIME" >>times; }
shown
for flood in $(cat floods); do cat "$flood"; shown; done
mv times finished
exec sleep 600
"""


def commands(server):
    ssh = server.client_command("ssh", "-t", "server")
    putty_key = server.folder / "key.ppk"
    output_of("puttygen", server.client_key, "-o", putty_key)
    host_key = server.known_hosts().split()[-1]
    login = f"{server.user}@{server.host}"
    kitty = ["remember_window_size=no", "initial_window_width=80c", "initial_window_height=24c"]
    return {
        "ours": [program("brisvane-app"), "-p", server.port, "-i", server.client_key, login],
        "xterm": ["xterm", "-e", *ssh],
        "kitty": ["kitty", *(f"--override={setting}" for setting in kitty), *ssh],
        "PuTTY": ["putty", "-ssh", "-P", server.port, "-i", putty_key, "-hostkey", host_key, login],
    }


@dataclass
class Showing:
    """One showing of a flood: how long it took, and the shares of a core that our busiest thread and the server's
    busiest `sshd-session` used meanwhile (None where they were not read)."""

    seconds: float
    ours: float | None
    server: float | None


def status(process, field):
    return int(re.search(rf"^{field}:\s*(\d+)", Path(f"/proc/{process.pid}/status").read_text(), re.M)[1])


def run_times(pids):
    """The processor time that each thread of these processes has used so far, in seconds, by thread id."""
    times = {}
    for pid in pids:
        try:
            tasks = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for task in tasks:
            try:
                # Its first figure is the time on a processor in nanoseconds, which the clock's ticks would round.
                with open(f"/proc/{pid}/task/{task}/schedstat", "rb") as file:
                    times[int(task)] = int(file.read().split()[0]) / 1e9
            except (OSError, ValueError, IndexError):
                continue
    return times


def named(pid):
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return ""


class Sampler:
    """Reads the processor time of our window's threads and of the server's `sshd-session` processes every few
    milliseconds while it runs, so that each showing's shares of a core can be worked out once its start and end are
    known. `server()` gives the server's processes."""

    def __init__(self, ours, server):
        self._ours, self._server = ours, server
        self._times, self._samples = [], []
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *_):
        self._stop.set()
        self._thread.join()

    def _run(self):
        sessions, looked = [], 0.0
        while not self._stop.wait(SAMPLE_SECONDS):
            if time.time() - looked > 0.5:
                # The connection's processes come and go with the session, so they are looked for now and then.
                sessions = [pid for pid in self._server() if named(pid) == "sshd-session"]
                looked = time.time()
            ours, theirs = run_times([self._ours]), run_times(sessions)
            self._samples.append((ours, theirs))
            self._times.append(time.time())

    def _at(self, moment, side):
        """Each thread's time at `moment`, between the two samples around it."""
        after = min(max(bisect.bisect(self._times, moment), 1), len(self._times) - 1)
        (start, end), (before, later) = self._times[after - 1 : after + 1], self._samples[after - 1 : after + 1]
        part = (moment - start) / (end - start)
        return {key: before[side].get(key, 0) + part * (value - before[side].get(key, 0))
                for key, value in later[side].items()}

    def shares(self, start, end):
        """Our busiest thread's share of a core from `start` to `end`, and that of the server's busiest
        `sshd-session`."""

        def busiest(side):
            first, last = self._at(start, side), self._at(end, side)
            return max((value - first.get(key, 0) for key, value in last.items()), default=0) / (end - start)

        return busiest(0), busiest(1)


def idle_wakeups(process):
    """How often the thread that draws wakes up, once the size label has gone. A frame needs a wake-up."""
    time.sleep(2)
    before = status(process, "voluntary_ctxt_switches")
    time.sleep(IDLE_SECONDS)
    return status(process, "voluntary_ctxt_switches") - before


def run_once(argv, server, account, floods, size=(COLUMNS, 24), sample=False, watch_idle=False):
    """The figures of one run. `floods` are the files to show, in order, and each one's showings are kept by its
    name: seconds, and with `sample` the shares of a core of the terminal's busiest thread and of the server's
    `sshd-session`. The launch, the peak memory and the idle wake-ups are the better the smaller. The shell must see
    the terminal at `size`."""
    finished = server.home / "finished"
    finished.unlink(missing_ok=True)
    (server.home / "floods").write_text(" ".join(floods))
    launched = time.time()
    with DesktopProgram(account.command(*argv), account.env, account.display) as terminal:
        with Sampler(terminal.process.pid, server.processes) if sample else contextlib.nullcontext() as sampler:
            wait_until(finished.exists, lambda: f"{argv[0]}:\n{terminal.output()}", limit=600)
        shown_at = tuple(reversed([int(number) for number in (server.home / "size").read_text().split()]))
        if shown_at != size:
            raise AssertionError(f"{argv[0]} was {shown_at[0]} by {shown_at[1]} rather than {size[0]} by {size[1]}.")
        times = [launched, *map(float, finished.read_text().split())]
        figures = {"launch": times[1] - times[0], "showings": {}}
        for name, start, end in zip(floods, times[1:], times[2:]):
            shares = sampler.shares(start, end) if sample else (None, None)
            figures["showings"].setdefault(name, []).append(Showing(end - start, *shares))
        figures["memory"] = status(terminal.process, "VmHWM") / 1024
        if watch_idle:
            figures["idle"] = idle_wakeups(terminal.process)
        return figures


def menu_latency(argv, server, account):
    """The median times from a click on Edit, and from Alt and then E, to the frame that shows the menu, taking
    turns in an idle window."""
    finished = server.home / "finished"
    finished.unlink(missing_ok=True)
    (server.home / "floods").write_text("")
    with DesktopProgram(account.command(*argv), account.env, account.display) as terminal:
        wait_until(finished.exists, lambda: f"{argv[0]}:\n{terminal.output()}", limit=600)
        window = terminal.wait_for_window()
        # The pointer waits on the title, as a user's does before the click.
        terminal.xdotool("mousemove", "--window", window, *EDIT_TITLE)
        time.sleep(1)
        times = {"click": [], "key": []}
        with XClient(account.display.variables, int(window, 0), MENU_AREA) as client:
            closed = client.pixels()
            openings = {"click": client.click, "key": lambda: client.keys("Alt_L", "e")}
            for _ in range(MENU_OPENINGS):
                for name, open_menu in openings.items():
                    times[name].append(client.seconds_to_change(open_menu))
                    # One Escape closes the menu, and a second leaves the menu bar that the keys chose.
                    client.keys("Escape", "Escape")
                    client.wait_for(closed)
        return [statistics.median(seconds) * 1e3 for seconds in times.values()]


def wide_run(argv, server, account):
    """Our window at each size with the plain floods, redrawn screens and few-cell updates of that size, each shown
    several times."""
    figures = {}
    for size in SIZES:
        columns, rows = size
        account.write_config("config.toml", f"format_version = 1\n[terminal]\ncolumns = {columns}\nrows = {rows}")
        floods = [file for (at, _, _), file in AT_SIZES.items() if at == size] * SEEDED_SHOWINGS
        figures[size] = run_once(argv, server, account, floods, size, sample=True)
    (account.config_folder / "config.toml").unlink()
    return figures


def median_of(showings, figure):
    return statistics.median(getattr(showing, figure) for showing in showings)


def per_server_core(showings):
    """Our busiest thread's share of a core through the showings for each core that the server's used."""
    server = median_of(showings, "server")
    if server <= 0:
        raise AssertionError("The server's sshd-session was not seen on a processor while the floods were shown.")
    return median_of(showings, "ours") / server


def share_note(showings, plain=None):
    """What the threads used through a kind's showings, in cores: our busiest, beside it on plain text, and sshd."""
    beside = f" (plain {median_of(plain, 'ours'):.2f})" if plain else ""
    return f"ours {median_of(showings, 'ours'):.2f}{beside}, sshd {median_of(showings, 'server'):.2f}"


def write_flood(path, made):
    """A seeded input on the server, lines or text, repeated to its size."""
    text = ("".join(f"{line}{ENDING}" for line in made) if isinstance(made, list) else made).encode()
    path.write_bytes(text * (SEEDED_BYTES // len(text)) + text[: SEEDED_BYTES % len(text)])


def rows():
    check_wrapping(FLOODS, COLUMNS)
    for size in SIZES:
        check_wrapping(seeded_floods(size), size[0])
    with OpenSsh() as server, Display() as display, Account(display=display) as account:
        account.write_config("known_hosts", server.known_hosts())
        (server.home / ".bash_profile").write_text(PROFILE)
        for name, text in LINES.items():
            line = f"{text}{ENDING}".encode()
            (server.home / name).write_bytes(line * (FLOOD_BYTES // len(line)))
        for (kind, name), file in SEEDED.items():
            write_flood(server.home / file, FLOODS[kind][name])
        for (size, kind, name), file in AT_SIZES.items():
            write_flood(server.home / file, seeded_floods(size)[kind][name])
        terminals = commands(server)
        seeded = [*SEEDED.values()] * SEEDED_SHOWINGS
        runs = []
        for _ in range(ROUNDS):
            run = {}
            for name, argv in terminals.items():
                if name == "ours":
                    run[name] = run_once(argv, server, account, [*LINES, *seeded], sample=True, watch_idle=True)
                else:
                    run[name] = run_once(argv, server, account, [*LINES])
            run["ours, at each size"] = wide_run(terminals["ours"], server, account)
            runs.append(run)
        click, key = menu_latency(terminals["ours"], server, account)

    def best(terminal, figure):
        return min(run[terminal][figure] for run in runs)

    def fastest(terminal, flood):
        return min(showing.seconds for run in runs for showing in run[terminal]["showings"][flood])

    megabytes = FLOOD_BYTES / 1e6
    for flood in LINES:
        seconds, peer = min((fastest(name, flood), name) for name in terminals if name != "ours")
        what = f"Window: flood of {flood} text, against {peer}"
        yield Row(what, "MB/s", megabytes / fastest("ours", flood), megabytes / seconds, at_least=1.5)

    # Every showing of each input in all rounds, by the window that showed them and by kind: the 80 x 24 window that
    # the peers are held to, and our window at each size.
    groups = {"Window": {}, **{f"Window at {columns} x {rows}": {} for columns, rows in SIZES}}
    for (kind, name), file in SEEDED.items():
        showings = [showing for run in runs for showing in run["ours"]["showings"][file]]
        groups["Window"].setdefault(kind, {})[name] = showings
    for (size, kind, name), file in AT_SIZES.items():
        showings = [showing for run in runs for showing in run["ours, at each size"][size]["showings"][file]]
        groups[f"Window at {size[0]} x {size[1]}"].setdefault(kind, {})[name] = showings

    def rate(showings):
        return SEEDED_BYTES / 1e6 / statistics.median(showing.seconds for showing in showings)

    for where, kinds in groups.items():
        # Held to the faster plain input, so that a slow one cannot make the others look close.
        plain = max(kinds["plain"], key=lambda name, kinds=kinds: rate(kinds["plain"][name]))
        plain_showings = kinds["plain"][plain]
        count = len(plain_showings)
        yield Row(f"{where}: plain text, median of {count}, faster of {len(kinds['plain'])}: {plain}", "MB/s",
                  rate(plain_showings), note=share_note(plain_showings))
        for kind, named in kinds.items():
            if kind != "plain":
                slowest = min(named, key=lambda name, named=named: rate(named[name]))
                yield Row(f"{where}: {kind}, worst of {len(named)}: {slowest}, against plain", "MB/s",
                          rate(named[slowest]), rate(plain_showings), at_least=0.9,
                          note=share_note(named[slowest], plain_showings))
        # Our busiest thread has room to spare on every input, for each core that the server uses.
        shown = [(kind, name, showings) for kind, named in kinds.items() for name, showings in named.items()]
        kind, name, showings = max(shown, key=lambda each: per_server_core(each[2]))
        yield Row(f"{where}: our busiest thread per core of sshd's, at most: {kind}, {name}", "cores",
                  median_of(showings, "ours"), median_of(showings, "server"), at_most=BUSIEST_SHARE,
                  note=share_note(showings))

    ours, kitty = (best(name, "launch") * 1e3 for name in ("ours", "kitty"))
    yield Row("Window: launch to shell, against kitty", "ms", ours, kitty, at_most=1)
    yield Row("Window: peak memory, against kitty", "MiB", best("ours", "memory"), best("kitty", "memory"), at_most=1)
    yield Row(f"Window: wake-ups in {IDLE_SECONDS} idle seconds", "", best("ours", "idle"), at_most=0)
    yield Row("Window: a click to the menu it opens, against Alt and a key", "ms", click, key, at_most=1.25)
