"""A real Telnet server."""

import sys

from . import inetd
from .peer import Server


class Telnetd(Server):
    """The inetutils telnetd, which gives each connection a shell without a login."""

    def _command(self):
        # telnetd empties the environment, apart from what the client negotiates.
        shell = f"/usr/bin/env -C {self.home} HOME={self.home} /bin/bash --login"
        telnetd = ["telnetd", "--no-hostinfo", "--exec-login", shell]
        return [sys.executable, "-IS", inetd.__file__, self.port, self._ready_file, *telnetd]
