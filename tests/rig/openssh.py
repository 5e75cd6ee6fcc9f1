"""OpenSSH 10, which has the post-quantum key exchanges that Debian 12's own lacks, unpacked in the cache."""

from provision import cache, debian

from .common import RigError

SUITE = "bookworm-backports"
PACKAGES = ("openssh-client", "openssh-server", "openssh-sftp-server")


def tool(name):
    """The path of one of its programs, such as ssh, sshd or sftp-server."""
    root = cache.ensure(cache.ROOT / "rig" / "openssh-10", lambda to: debian.unpack_binaries(SUITE, PACKAGES, to))
    for folder in ("usr/bin", "usr/sbin", "usr/lib/openssh"):
        if (root / folder / name).exists():
            return root / folder / name
    raise RigError(f"OpenSSH has no program {name}")
