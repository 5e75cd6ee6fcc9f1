"""The project's own scripted SSH server, for what a real one will not do."""

import subprocess

from .common import LOOPBACK, PATIENCE, RigError


class ScriptedSsh:
    """Runs `command`, which is brisvane-scripted-sshd with its settings. It takes any user name.

    scripted_server.hpp describes the server and its shell, and the program's main.cpp the settings.
    """

    host = LOOPBACK

    def __init__(self, command, env):
        self._command = command
        self._env = env

    def __enter__(self):
        pipes = {"stdin": subprocess.PIPE, "stdout": subprocess.PIPE, "encoding": "utf-8"}
        self._process = subprocess.Popen(self._command, env=self._env, **pipes)
        port = self._process.stdout.readline()
        if not port:
            raise RigError(f"the scripted server ended with {self._process.wait()}")
        self.port = int(port)
        self._known_hosts = self._process.stdout.readline()
        return self

    def __exit__(self, *_):
        self._process.stdin.close()
        self._process.wait(PATIENCE)
        self._process.stdout.close()

    def known_hosts(self):
        return self._known_hosts

    def log(self):
        """What clients have asked for so far, a line each."""
        print(file=self._process.stdin, flush=True)
        lines = []
        while (line := self._process.stdout.readline()).strip():
            lines.append(line)
        return "".join(lines)
