"""keeper.py [--as-root] PROGRAM ARGS...: runs a program and outlives everything that it starts.

Servers fork, and their shells start daemons. The keeper adopts whatever they orphan, and kills the lot
when the program ends or when its own standard input closes. That also happens when the test that holds
the other end is killed, so no peer is ever left running.
"""

import ctypes
import os
import signal
import sys
import threading

PR_CAPBSET_DROP = 24
PR_SET_CHILD_SUBREAPER = 36
CAP_DAC_OVERRIDE = 1
CAP_DAC_READ_SEARCH = 2


def descendants(root):
    """Every process below `root`, parents first, with the letter of its state."""
    children = {}
    for name in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{name}/stat", "rb") as file:
                state, parent = file.read().rpartition(b")")[2].split()[:2]
        except (OSError, ValueError):
            continue
        children.setdefault(int(parent), []).append((int(name), state.decode()))
    found = list(children.get(root, []))
    for pid, _ in found:
        found.extend(children.get(pid, []))
    return dict(found)


def signal_all(pids, number):
    for pid in pids:
        try:
            os.kill(pid, number)
        except ProcessLookupError:
            pass


def kill_descendants():
    # Frozen first, so that a server has no time to report its shell's death to a client.
    doomed = descendants(os.getpid())
    signal_all(doomed, signal.SIGSTOP)
    signal_all(doomed, signal.SIGKILL)


def kill_when_input_closes():
    os.read(0, 1)
    kill_descendants()


def main(argv):
    libc = ctypes.CDLL(None)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    # Root's peers obey file permissions like anyone's, unless they are to be root in full. For other users these
    # calls fail, harmlessly.
    if argv[0] == "--as-root":
        argv = argv[1:]
    else:
        for capability in (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH):
            libc.prctl(PR_CAPBSET_DROP, capability, 0, 0, 0)

    program = os.posix_spawnp(
        argv[0],
        argv,
        os.environ,
        file_actions=[(os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0)],
        setsigdef=[signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGPIPE, signal.SIGXFSZ],
    )
    threading.Thread(target=kill_when_input_closes, daemon=True).start()
    while os.wait()[0] != program:
        pass
    try:
        while True:
            kill_descendants()
            os.wait()
    except ChildProcessError:
        pass


if __name__ == "__main__":
    main(sys.argv[1:])
