"""Real peers for the tests and benchmarks: SSH and Telnet servers, an agent, an X display and Wine.

Each is a context manager that is ready on entry, keeps to loopback and a temporary folder, and leaves
nothing behind. None of them changes an account or a setting of the system.
"""

import sys
from pathlib import Path

# The rig shares the cache and the private apt state with the build.
sys.path.append(str(Path(__file__).resolve().parents[2] / "tools"))
