"""The service through which a C++ test, native or under Wine, starts peers and runs host programs.

A message is a list of byte strings: their count, then each one after its length, every number being four
bytes, big-endian. A connection sends the token, bare, and then requests. Each is answered with "ok" and
its results, or "error" and a text. A connection owns at most one peer, which ends when it closes.
"""

import os
import secrets
import socket
import socketserver
import subprocess
import threading
from contextlib import ExitStack, suppress

from . import openssh
from .common import LOOPBACK, PATIENCE, SYSTEM_PATH
from .ssh import Dropbear, OpenSsh, SshAgent
from .telnet import Telnetd

FACTS = ("port", "home", "user", "password", "client_key", "socket")
PEER_METHODS = ("log", "kill", "pause", "resume", "restart", "authorize", "known_hosts", "change_host_keys", "add")


def _read_number(stream):
    data = stream.read(4)
    if len(data) < 4:
        raise EOFError
    return int.from_bytes(data, "big")


def _read_message(stream):
    return [os.fsdecode(stream.read(_read_number(stream))) for _ in range(_read_number(stream))]


def _encode_message(fields):
    fields = [field if isinstance(field, bytes) else os.fsencode(str(field)) for field in fields]
    return len(fields).to_bytes(4, "big") + b"".join(len(field).to_bytes(4, "big") + field for field in fields)


def _make_peer(kind, arguments):
    if kind in ("openssh", "dropbear"):
        host_keys, *settings = arguments
        return (OpenSsh if kind == "openssh" else Dropbear)(settings, host_keys.split())
    return {"telnetd": Telnetd, "agent": SshAgent}[kind]()


class _Connection(socketserver.StreamRequestHandler):
    def handle(self):
        self._account = self.server.account
        with ExitStack() as self._owned, suppress(EOFError, ConnectionError):
            if not secrets.compare_digest(self.rfile.read(len(self.server.token)), self.server.token.encode()):
                return
            while True:
                request = _read_message(self.rfile)
                try:
                    reply = ["ok", *self._serve(*request)]
                except Exception as error:
                    reply = ["error", f"{type(error).__name__}: {error}"]
                self.wfile.write(_encode_message(reply))

    def _serve(self, verb, *arguments):
        if verb in PEER_METHODS:
            return [getattr(self._peer, verb)(*arguments) or ""]
        return getattr(self, f"_do_{verb}")(*arguments)

    def _do_start(self, kind, *arguments):
        self._peer = self._owned.enter_context(_make_peer(kind, arguments))
        known = [name for name in FACTS if hasattr(self._peer, name)]
        return [field for name in known for field in (name, getattr(self._peer, name))]

    def _do_run(self, stdin, *argv):
        done = subprocess.run(
            argv,
            input=os.fsencode(stdin),
            capture_output=True,
            env={**self._account.env, "PATH": f"{openssh.tool('ssh').parent}:{SYSTEM_PATH}"},
            # Without a terminal, no tool can stop to ask the developer for a passphrase.
            start_new_session=True,
            timeout=2 * PATIENCE,
        )
        return [done.returncode, done.stdout, done.stderr]

    def _do_host_path(self, path):
        return [self._account.wine.host_path(path)]

    def _do_local_path(self, path):
        return [self._account.path(path)]


class ControlService(socketserver.ThreadingTCPServer):
    """Serves the programs of one account while it is entered. Leaving waits for their peers to end."""

    request_queue_size = 128

    def __init__(self, account):
        super().__init__((LOOPBACK, 0), _Connection)
        self.account = account
        self.token = secrets.token_hex(16)
        self.variables = {"BRISVANE_RIG_PORT": str(self.server_address[1]), "BRISVANE_RIG_TOKEN": self.token}
        self._acceptor = threading.Thread(target=self._accept_all)

    def __enter__(self):
        self._acceptor.start()
        return self

    def __exit__(self, *_):
        self.socket.shutdown(socket.SHUT_RDWR)
        self._acceptor.join()
        self.server_close()

    def _accept_all(self):
        with suppress(OSError):
            while True:
                self.process_request(*self.get_request())
