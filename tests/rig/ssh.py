"""Real SSH servers, and a real agent."""

import os
import secrets
import shlex
import shutil
import signal
import sys
from pathlib import Path

from . import inetd, keeper, openssh
from .common import output_of
from .peer import Server

KEY_TYPES = {
    "ed25519": ("ed25519", 256),
    "ecdsa256": ("ecdsa", 256),
    "ecdsa384": ("ecdsa", 384),
    "ecdsa521": ("ecdsa", 521),
    "rsa": ("rsa", 2048),
}


def generate_key(path, kind="ed25519", passphrase=""):
    """Has ssh-keygen write a private key, and its public key beside it. Returns the public line."""
    algorithm, bits = KEY_TYPES[kind]
    keygen = openssh.tool("ssh-keygen")
    output_of(keygen, "-q", "-t", algorithm, "-b", bits, "-N", passphrase, "-C", "test", "-f", path)
    return Path(f"{path}.pub").read_text().strip()


# The ids of the accounts that exist only for a server: an ordinary user who logs in, another user, and a group
# that the one who logs in belongs to beside their own.
ORDINARY_ID = 4101
OTHER_ID = 4102
SHARED_GROUP = 4103


class SshServer(Server):
    """A server with one account, `user`, which takes `client_key` or `password`.

    The account exists only for the server, through nss_wrapper, and has the id of whoever runs the tests, or
    with `ordinary` that of an ordinary user, `ORDINARY_ID`, of which the server's processes are then run. Beside
    it there are another user and a group of both, `OTHER_ID` and `SHARED_GROUP`, which own no files of their own.
    """

    user = "tester"

    def __init__(self, settings=(), host_keys=("ed25519",), ordinary=False):
        super().__init__()
        self.password = secrets.token_hex(16)
        self._settings = list(settings)
        self._host_key_kinds = list(host_keys)
        self.ordinary = ordinary
        self.user_id, self.group_id = (ORDINARY_ID, ORDINARY_ID) if ordinary else (os.getuid(), os.getgid())

    def authorize(self, public_key_line):
        with open(self._authorized_keys, "a") as file:
            print(public_key_line.strip(), file=file)

    def known_hosts(self):
        """The known_hosts lines for this server, one for each host key."""
        return "".join(f"[{self.host}]:{self.port} {key}\n" for key in self._public_host_keys)

    def change_host_keys(self):
        """Restarts the server with new host keys of the same types."""
        self._make_host_keys()
        self.restart()

    def cli_login(self):
        """The options of brisvane-cli that log in to this server as its user with its key."""
        return ["-p", self.port, "-l", self.user, "-i", self.client_key]

    def client_command(self, tool, *arguments):
        """The command line with which OpenSSH's ssh, scp or sftp logs in. The server is called "server"."""
        transport = [] if tool == "ssh" else ["-S", openssh.tool("ssh")]
        words = [openssh.tool(tool), *transport, "-F", self.folder / "ssh_config", *arguments]
        return [str(word) for word in words]

    def _make_host_key(self, path, kind):
        """Writes a host key and returns its public line."""
        raise NotImplementedError

    def _prepare(self):
        super()._prepare()
        self._make_account()
        self._make_host_keys()
        self._authorized_keys = self.home / ".ssh" / "authorized_keys"
        self._authorized_keys.parent.mkdir(mode=0o700)
        self._authorized_keys.touch(mode=0o600)
        self.client_key = self.folder / "client_key"
        self.authorize(generate_key(self.client_key))
        (self.folder / "ssh_config").write_text(
            f"HostName {self.host}\nPort {self.port}\nUser {self.user}\nIdentityFile {self.client_key}\n"
            f"UserKnownHostsFile {self.folder}/known_hosts\nIdentityAgent none\nBatchMode yes\n"
        )
        if self.ordinary:
            # The user reaches their home and the account files, and nothing else of the folder's.
            self.folder.chmod(0o711)
            for parent, _, names in os.walk(self.home):
                for path in [parent, *(os.path.join(parent, name) for name in names)]:
                    os.chown(path, self.user_id, self.group_id)

    def _make_account(self):
        digest = output_of("openssl", "passwd", "-6", "-stdin", input=self.password).strip()
        (self.folder / "passwd").write_text(
            f"{self.user}:{digest}:{self.user_id}:{self.group_id}::{self.home}:/bin/bash\n"
            f"other:*:{OTHER_ID}:{OTHER_ID}::/nonexistent:/usr/sbin/nologin\n"
            "sshd:*:65534:65534::/nonexistent:/usr/sbin/nologin\n"
        )
        (self.folder / "group").write_text(
            f"{self.user}:x:{self.group_id}:\nother:x:{OTHER_ID}:\nshared:x:{SHARED_GROUP}:{self.user}\n"
        )
        (self.home / ".hushlogin").touch()

    def _make_host_keys(self):
        folder = self.folder / f"host-keys-{secrets.token_hex(4)}"
        folder.mkdir()
        self._host_keys = [folder / kind for kind in self._host_key_kinds]
        lines = [self._make_host_key(path, path.name) for path in self._host_keys]
        self._public_host_keys = [" ".join(line.split()[:2]) for line in lines]
        (self.folder / "known_hosts").write_text(self.known_hosts())

    def _environment(self):
        return {
            "LD_PRELOAD": "libnss_wrapper.so",
            "NSS_WRAPPER_PASSWD": self.folder / "passwd",
            "NSS_WRAPPER_GROUP": self.folder / "group",
        }


class OpenSsh(SshServer):
    """OpenSSH 10. `settings` are lines of sshd_config, and win over the rig's own; `sftp_arguments` are those of
    its sftp-server, such as `-P setstat` to refuse a request."""

    def __init__(self, settings=(), host_keys=("ed25519",), ordinary=False, sftp_arguments=()):
        super().__init__(settings, host_keys, ordinary)
        self._sftp_arguments = list(sftp_arguments)

    def _make_host_key(self, path, kind):
        return generate_key(path, kind)

    def _command(self):
        if os.getuid() == 0:
            # Root's sshd insists on this empty folder, to which it confines a client until it has logged in.
            Path("/run/sshd").mkdir(mode=0o755, exist_ok=True)
        config = self.folder / "sshd_config"
        config.write_text("".join(f"{line}\n" for line in self._config()))
        return [openssh.tool("sshd"), "-D", "-e", "-f", config]

    def _config(self):
        # sftp-server looks the account up too, to expand "~".
        account = " ".join(f"{name}={value}" for name, value in self._environment().items())
        own = [
            f"ListenAddress {self.host}:{self.port}",
            f"PidFile {self._ready_file}",
            f"SshdSessionPath {openssh.tool('sshd-session')}",
            f"SshdAuthPath {openssh.tool('sshd-auth')}",
            f"Subsystem sftp env {account} {shlex.join(self._sftp_server())}",
            *(f"HostKey {path}" for path in self._host_keys),
            "PerSourcePenalties no",
            "MaxStartups 1000",
            "PermitRootLogin yes",
            "StrictModes no",
            "KbdInteractiveAuthentication no",
            "PrintMotd no",
        ]
        # The first value of a keyword counts, but a Match block lasts to the end of the file.
        starts = (i for i, line in enumerate(self._settings) if line.startswith("Match "))
        match = next(starts, len(self._settings))
        return self._settings[:match] + own + self._settings[match:]


    def _sftp_server(self):
        program = openssh.tool("sftp-server")
        if self.ordinary:
            # The rig's copy lies in root's own folders.
            program = shutil.copy(program, self.folder / "sftp-server")
        return [str(program), *self._sftp_arguments]

    def cut_connections(self):
        """Kills the processes of its connections, as a cut network would end them, and goes on listening."""
        names = {pid: Path(f"/proc/{pid}/comm").read_text().strip() for pid in self.processes()}
        keeper.signal_all([pid for pid, name in names.items() if name == "sshd-session"], signal.SIGKILL)


class Dropbear(SshServer):
    """Dropbear, which has no post-quantum key exchange and no SFTP. `settings` are its arguments."""

    def _make_host_key(self, path, kind):
        algorithm, bits = KEY_TYPES[kind]
        report = output_of("dropbearkey", "-t", algorithm, "-s", bits, "-f", path)
        return next(line for line in report.splitlines() if line.startswith(("ssh-", "ecdsa-")))

    def _command(self):
        keys = [word for path in self._host_keys for word in ("-r", path)]
        address = f"{self.host}:{self.port}"
        return ["dropbear", "-F", "-E", "-m", "-p", address, "-P", self._ready_file, *keys, *self._settings]


class SshAgent(Server):
    """An ssh-agent on `socket`. Its TCP `port` leads there too, for programs under Wine."""

    def add(self, private_key):
        """Loads a private key that has no passphrase."""
        # Through standard input, ssh-add does not mind the file's permissions.
        key = Path(private_key).read_text()
        output_of(openssh.tool("ssh-add"), "-", input=key, env={"SSH_AUTH_SOCK": self.socket})

    def _prepare(self):
        self.socket = self.folder / "agent"

    def _command(self):
        self.socket.unlink(missing_ok=True)
        relay = [sys.executable, "-IS", inetd.__file__, self.port, self._ready_file, "--unix", self.socket]
        agent = [openssh.tool("ssh-agent"), "-D", "-a", self.socket]
        return ["sh", "-c", f"{shlex.join(map(str, relay))} & exec {shlex.join(map(str, agent))}"]

    def _is_ready(self):
        return super()._is_ready() and "Agent pid" in self.log() and self.socket.exists()
