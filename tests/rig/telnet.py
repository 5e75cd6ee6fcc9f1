"""A real Telnet server."""

import sys

from . import inetd
from .peer import Server


# telnetd may start the shell before the client's window size has arrived, and the size that comes after the prompt
# would make the shell draw its line again, with an erase that Wine's console shows as text. So the shell waits a while
# for the size. telnetd empties the environment, apart from what the client negotiates.
SHELL = """\
tries=0
while [ "$(/usr/bin/stty size)" = "0 0" ] && [ $tries -lt 1000 ]; do
    /usr/bin/sleep 0.01
    tries=$((tries + 1))
done
cd "$1" && HOME="$1" exec /bin/bash --login
"""


class Telnetd(Server):
    """The inetutils telnetd, which gives each connection a shell without a login."""

    def _prepare(self):
        super()._prepare()
        (self.folder / "shell").write_text(SHELL)

    def _command(self):
        shell = f"/bin/sh {self.folder / 'shell'} {self.home}"
        telnetd = ["telnetd", "--no-hostinfo", "--exec-login", shell]
        return [sys.executable, "-IS", inetd.__file__, self.port, self._ready_file, *telnetd]
