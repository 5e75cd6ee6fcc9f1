"""cp's uploads against OpenSSH and Dropbear: what stands under the target's name whatever goes wrong."""

import hashlib
import os
import subprocess
import time

import pytest

from rig.common import PATIENCE, ended, output_of, sparse_file, staged, upload_under_way, wait_until
from rig.ssh import OTHER_ID, SHARED_GROUP, Dropbear, OpenSsh

OLD = b"the old file\n"


def digest(path):
    with open(path, "rb") as file:
        return hashlib.file_digest(file, "sha256").hexdigest()


def test_an_upload_onto_its_own_source_keeps_it_whole(run_cli, login, account):
    source = account.home / "f"
    source.write_bytes(os.urandom(10 << 20))
    before = digest(source)
    done = run_cli("cp", *login, "-f", "f", f"127.0.0.1:{source}")
    assert done.returncode == 0, done.stderr
    assert digest(source) == before and not staged(account.home)


def test_a_replaced_file_keeps_its_permissions(run_cli, login, account, sshd):
    (account.home / "new").write_text("new")
    for mode in (0o600, 0o755):
        (sshd.home / "old").write_bytes(OLD)
        (sshd.home / "old").chmod(mode)
        assert run_cli("cp", *login, "-f", "new", "127.0.0.1:old").returncode == 0
        assert (sshd.home / "old").read_text() == "new"
        assert (sshd.home / "old").stat().st_mode & 0o7777 == mode


def test_nothing_of_an_upload_waits_on_the_server_while_it_asks(cli, login, account, sshd):
    """An answer may never come: the terminal closed, the program killed."""
    (account.home / "new").write_text("new")
    (sshd.home / "old").write_bytes(OLD)
    console = cli("cp", *login, "new", "127.0.0.1:old")
    console.wait_for("Replace it?")
    assert not staged(sshd.home)
    console.send("Y\r")
    assert console.wait_for_exit() == 0
    assert (sshd.home / "old").read_text() == "new" and not staged(sshd.home)


# A disk full of files has no room for another one, however small.
@pytest.fixture(params=["size=1m", "size=1m,nr_inodes=2"], ids=["full of bytes", "full of files"])
def small_disk(sshd, request):
    """A folder of the server's that holds 1 MiB, or its root and one file."""
    folder = sshd.home / "small"
    folder.mkdir()
    output_of("mount", "-t", "tmpfs", "-o", request.param, "tmpfs", folder)
    yield folder
    output_of("umount", folder)


def test_a_full_disk_on_the_server_leaves_the_old_file(run_cli, login, account, small_disk):
    (account.home / "big").write_bytes(os.urandom(3 << 20))
    (small_disk / "f").write_bytes(OLD)
    for target in ("f", "g"):
        done = run_cli("cp", *login, "-f", "big", f"127.0.0.1:small/{target}")
        assert done.returncode == 1 and f"brisvane-cli: small/{target}: Failure" in done.stderr
        assert ".part" not in done.stderr
    assert (small_disk / "f").read_bytes() == OLD
    assert sorted(path.name for path in small_disk.iterdir()) == ["f"]


@pytest.mark.parametrize("mishap", ["the server is killed", "the connection is cut", "Ctrl+C"])
def test_an_upload_struck_midway_leaves_the_old_file(start_cli, cli, login, account, sshd, mishap):
    sparse_file(account.home / "huge", 1 << 36)
    (sshd.home / "f").write_bytes(OLD)
    arguments = ["cp", *login, "-f", "huge", "127.0.0.1:f"]
    copy = cli(*arguments) if mishap == "Ctrl+C" else start_cli(*arguments)
    wait_until(lambda: upload_under_way(sshd.home), "the upload")

    if mishap == "Ctrl+C":
        copy.send("\x03")
        assert copy.wait_for_exit() == 1
        copy.wait_for("the transfer was cancelled")
        assert not staged(sshd.home)
    else:
        if mishap == "the server is killed":
            sshd.kill()
        else:
            sshd.cut_connections()
        status, error = ended(copy)
        assert status == 1 and "brisvane-cli: the SFTP session has ended" in error, error
    assert (sshd.home / "f").read_bytes() == OLD


def test_an_upload_whose_source_grows_fails(start_cli, run_cli, login, account, sshd):
    growing = account.home / "log"
    # It keeps growing for as long as a test may wait, and no faster than a log would. Its first 8 MiB take
    # the copy many round trips, during which it grows.
    writer = subprocess.Popen(
        [
            "python3",
            "-c",
            "import sys, time\nwith open(sys.argv[1], 'ab') as f:\n"
            "    f.write(bytes(8 << 20))\n"
            "    for _ in range(60000): f.write(bytes(4096)); f.flush(); time.sleep(0.001)",
            growing,
        ]
    )
    try:
        wait_until(lambda: growing.exists() and growing.stat().st_size > 8 << 20)
        done = run_cli("cp", *login, "log", "127.0.0.1:")
    finally:
        writer.kill()
        writer.wait()
    assert done.returncode == 1 and "brisvane-cli: log grew while it was copied" in done.stderr, done.stderr
    assert not (sshd.home / "log").exists() and not staged(sshd.home)


@pytest.mark.parametrize(
    "server", [Dropbear, lambda: OpenSsh(["ForceCommand echo hello"])], ids=["Dropbear", "another command"]
)
def test_a_server_without_sftp_says_so(run_cli, account, start, server):
    peer = start(server())
    account.write_config("known_hosts", peer.known_hosts())
    (account.home / "f").write_text("f")
    done = run_cli("cp", "-p", peer.port, "-l", peer.user, "-i", peer.client_key, "f", "127.0.0.1:")
    assert done.returncode == 255 and "brisvane-cli: the server does not offer SFTP\n" in done.stderr, done.stderr


# What an upload over an existing file keeps of it, beside what OpenSSH's scp keeps, logged in as root and as an
# ordinary user. Each case makes the server's side afresh for each of the two, and names the target.
NEW = b"the new file\n"
WHOLE = 10 << 20


def owned(path, user, group, mode):
    os.chown(path, user, group)
    path.chmod(mode)
    return path


def old_file(path, user, group, mode):
    path.write_bytes(OLD)
    return owned(path, user, group, mode)


def folder(path, user, group, mode):
    path.mkdir()
    return owned(path, user, group, mode)


def own(server, name, mode=0o644):
    return old_file(server.home / name, server.user_id, server.group_id, mode)


def in_shared_folder(server):
    shared = folder(server.home / "shared", OTHER_ID, SHARED_GROUP, 0o775)
    return old_file(shared / "f", OTHER_ID, SHARED_GROUP, 0o664)


def in_set_group_folder(server, group):
    shared = folder(server.home / "sgid", server.user_id, SHARED_GROUP, 0o2775)
    return old_file(shared / "f", server.user_id, group, 0o644)


def in_sticky_folder(server):
    sticky = folder(server.home / "sticky", 0, 0, 0o1777)
    return old_file(sticky / "f", OTHER_ID, OTHER_ID, 0o666)


def bind_mounted(server):
    """A file of the user's mounted in the place of another, as containers mount /etc/hosts."""
    real = own(server, "real")
    target = own(server, "f")
    output_of("mount", "--bind", real, target)
    return target


def with_second_name(server):
    target = own(server, "f")
    os.link(target, server.home / "second")
    return target


def itself(server, parent=None):
    """The uploaded file is the target itself: the same path of a shared home."""
    # Wine's server, which opens files for its programs, obeys their permissions even for root.
    server.home.chmod(0o755)
    place = parent(server) if parent else server.home
    path = place / "f"
    path.write_bytes(os.urandom(WHOLE))
    return owned(path, server.user_id, server.group_id, 0o644)


def read_only_folder(server):
    return folder(server.home / "fixed", 0, 0, 0o755)


SERVERS = {
    "": [],
    "refusing setstat": ["-P", "fsetstat,setstat"],
    "without posix-rename": ["-P", "posix-rename"],
}

# (case, server, what makes the target, what of ours may differ from scp's and how)
KEEPING = [
    ("own file 0600", "", lambda s: own(s, "f", 0o600), None),
    ("own file 0755", "", lambda s: own(s, "f", 0o755), None),
    ("another user's file 0640", "", lambda s: old_file(s.home / "f", OTHER_ID, OTHER_ID, 0o640), None),
    ("own file of another group 0640", "", lambda s: old_file(s.home / "f", s.user_id, SHARED_GROUP, 0o640), None),
    ("another user's group-writable file", "", in_shared_folder, None),
    ("set-group-ID folder, the user's group", "", lambda s: in_set_group_folder(s, s.group_id), None),
    ("set-group-ID folder, the folder's group", "", lambda s: in_set_group_folder(s, SHARED_GROUP), None),
    ("read-only own file 0444", "", lambda s: own(s, "f", 0o444), None),
    ("sticky folder, another user's 0666 file", "", in_sticky_folder, None),
    ("bind-mounted own file", "", bind_mounted, None),
    ("own file 0640", "refusing setstat", lambda s: own(s, "f", 0o640), None),
    ("own file 0640", "without posix-rename", lambda s: own(s, "f", 0o640), None),
    ("own file with a second name", "", with_second_name, "links"),
    ("onto itself", "", itself, "itself"),
    ("onto itself", "without posix-rename", itself, "itself"),
    ("onto itself in a folder the user cannot write", "", lambda s: itself(s, read_only_folder), "itself"),
]


def login_as(ordinary, **options):
    """A server to which the test logs in as an ordinary user, or as root in full."""
    server = OpenSsh(ordinary=ordinary, **options)
    server.as_root = not ordinary
    return server


def names_of(server):
    return {0: "root", server.user_id: "user", OTHER_ID: "other", SHARED_GROUP: "shared"}


def state_of(target, server):
    """What stands under the target's name, and what the upload left beside it."""
    if not target.exists():
        return {"content": None}
    found = target.stat()
    content = target.read_bytes()
    names = names_of(server)
    return {
        "content": {OLD: "old", NEW: "new"}.get(content, f"{len(content)} bytes"),
        "owner": names.get(found.st_uid, found.st_uid),
        "group": names.get(found.st_gid, found.st_gid),
        "mode": oct(found.st_mode & 0o7777),
        "links": found.st_nlink,
        "left": staged(target.parent),
    }


def clear(server):
    for path in (server.home / "f", server.home / "real"):
        subprocess.run(["umount", path], capture_output=True)
    for path in list(server.home.iterdir()):
        if not path.name.startswith("."):
            remove_tree(path)


def remove_tree(path):
    if path.is_dir() and not path.is_symlink():
        path.chmod(0o700)
        for child in path.iterdir():
            remove_tree(child)
        path.rmdir()
    else:
        path.unlink()


def by_scp(server, source, target):
    done = subprocess.run(
        server.client_command("scp", "-q", source, f"server:{target}"),
        capture_output=True,
        text=True,
        timeout=PATIENCE,
    )
    return done.returncode, done.stderr


def by_cp(run_cli, server):
    login = server.cli_login()

    def copy(source, target):
        done = run_cli("cp", *login, "-f", source, f"127.0.0.1:{target}")
        return done.returncode, done.stderr

    return copy


def measured(server, copy, make_target, source):
    """The outcome of one upload by one program, from a fresh start."""
    clear(server)
    target = make_target(server)
    before = digest(target)
    status, error = copy(target if source is None else source, target)
    state = state_of(target, server)
    if source is None:
        # Onto itself: "whole" if the file is as it was.
        state["content"] = "whole" if target.exists() and digest(target) == before else state["content"]
    if "second" in [path.name for path in server.home.iterdir()]:
        state["second name"] = {OLD: "old", NEW: "new"}.get((server.home / "second").read_bytes())
    clear(server)
    return {"status": status, **state}, error


@pytest.mark.parametrize("ordinary", [False, True], ids=["as root", "as a user"])
def test_an_upload_keeps_what_scp_keeps_of_the_file_it_replaces(run_cli, account, start, ordinary):
    servers = {name: start(login_as(ordinary, sftp_arguments=arguments)) for name, arguments in SERVERS.items()}
    account.write_config("known_hosts", "".join(server.known_hosts() for server in servers.values()))
    source = account.home / "new"
    source.write_bytes(NEW)

    table, faults = [], []
    for case, kind, make_target, differs in KEEPING:
        server = servers[kind]
        uploaded = None if differs == "itself" else source
        theirs, their_error = measured(server, lambda s, t: by_scp(server, s, t), make_target, uploaded)
        ours, our_error = measured(server, by_cp(run_cli, server), make_target, uploaded)
        row = f"{case}{f' ({kind})' if kind else ''}"
        table.append(f"{row:60} scp {theirs}\n{'':60} ours {ours} {our_error.strip()}")
        if differs in (None, "itself"):
            # Onto itself too: the file stays whole, as scp keeps it, on either way.
            if ours != theirs:
                faults.append(f"{row}: ours {ours}, scp {theirs}: {our_error.strip()} / {their_error.strip()}")
        elif differs == "links":
            # The one difference that SFTP cannot show: the other name keeps the old content.
            expected = {**theirs, "links": 1, "second name": "old"}
            if ours != expected:
                faults.append(f"{row}: ours {ours}, expected {expected}")
    print("\n".join(table))
    assert not faults, "\n".join(faults) + "\n\n" + "\n".join(table)


@pytest.mark.parametrize("change", ["shrinks", "grows"])
@pytest.mark.parametrize("ordinary", [False, True], ids=["as root", "as a user"])
def test_an_upload_whose_source_changes_its_size_fails_and_keeps_the_old_file(
    start_cli, account, start, ordinary, change
):
    server = start(login_as(ordinary))
    account.write_config("known_hosts", server.known_hosts())
    source = account.home / "source"
    login = server.cli_login()
    programs = {
        "scp": lambda: subprocess.Popen(
            server.client_command("scp", "-q", source, f"server:{server.home / 'f'}"),
            stderr=subprocess.PIPE,
            text=True,
        ),
        "ours": lambda: start_cli("cp", *login, "-f", source, "127.0.0.1:f"),
    }
    outcomes = {}
    for name, begin in programs.items():
        clear(server)
        target = own(server, "f")
        sparse_file(source, 1 << 30)
        copy = begin()
        # Once a good part of it has been sent.
        wait_until(lambda: any(path.stat().st_size > 8 << 20 for path in server.home.iterdir() if path.is_file()))
        os.truncate(source, 1 << 20 if change == "shrinks" else 3 << 29)
        status, error = ended(copy)
        outcomes[name] = {"status": status, **state_of(target, server)}, error
    (ours, error), (theirs, _) = outcomes["ours"], outcomes["scp"]
    print(f"\nsource that {change}: scp {theirs}\n{'':20} ours {ours}")
    assert ours == {**theirs, "status": 1, "content": "old"}, error
    assert f"source {'shrank' if change == 'shrinks' else 'grew'} while it was copied\n" in error


@pytest.mark.parametrize("ordinary", [False, True], ids=["as root", "as a user"])
def test_an_upload_into_a_folder_removes_what_uploads_that_never_ended_left_there(run_cli, account, start, ordinary):
    server = start(login_as(ordinary))
    account.write_config("known_hosts", server.known_hosts())
    (account.home / "new").write_bytes(NEW)
    login = server.cli_login()
    programs = {
        "scp": lambda: subprocess.run(server.client_command("scp", "-q", account.home / "new", "server:up/new")),
        "ours": lambda: run_cli("cp", *login, account.home / "new", "127.0.0.1:up/new"),
    }
    left = {}
    for name, copy in programs.items():
        clear(server)
        up = folder(server.home / "up", server.user_id, server.group_id, 0o755)
        # Left by a killed upload two days ago, by one that is still at work, and a file of the user's own.
        leftovers = {".brisvane-Ab3xY9.part": 2 * 86400, ".brisvane-Zz0000.part": 60, ".brisvane-mine": 2 * 86400}
        for leftover, age in leftovers.items():
            path = old_file(up / leftover, server.user_id, server.group_id, 0o644)
            os.utime(path, (time.time() - age,) * 2)
        assert copy().returncode == 0
        assert (up / "new").read_bytes() == NEW
        left[name] = sorted(path.name for path in up.iterdir())
    print(f"\nleft in the folder: scp {left['scp']}, ours {left['ours']}")
    assert left["ours"] == [".brisvane-Zz0000.part", ".brisvane-mine", "new"]
