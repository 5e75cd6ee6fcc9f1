"""Packages of any Debian suite, fetched through a private apt state so that the system's stays as it is."""

import functools
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

from . import cache
from .cache import ProvisionError

KEYRING = "/usr/share/keyrings/debian-archive-keyring.gpg"
HOST_SUITE = "bookworm"


def _run(command, folder=None):
    return subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, text=True)


@functools.cache
def _system_archives():
    """Maps each Debian suite in the machine's own apt configuration to its mirror."""
    command = ["apt-get", "indextargets", "--no-release-info", "--format", "$(RELEASE) $(REPO_URI)"]
    lines = _run([*command, "Created-By: Packages", "Component: main"]).stdout.splitlines()
    return dict(line.split() for line in reversed(lines))


def _source_lines(suite, kind):
    archives = _system_archives()
    if HOST_SUITE not in archives:
        raise ProvisionError(f"apt knows no mirror of Debian 12 ({HOST_SUITE}). Add one to its sources and try again.")
    suites = {suite: archives[HOST_SUITE]}
    if security := archives.get(f"{suite}-security"):
        suites[f"{suite}-security"] = security
    return "".join(f"{kind} [signed-by={KEYRING}] {mirror} {name} main\n" for name, mirror in suites.items())


@functools.cache
def _private_apt(suite, kind="deb-src"):
    """Refreshes the suite's lists, once a run, and returns the options that make apt use them."""
    state = cache.ROOT / "apt-sources" / suite
    settings = {
        "Dir::Etc::sourcelist": state / "sources.list",
        "Dir::Etc::sourceparts": "-",
        "Dir::State::lists": state / "lists",
        "Dir::Cache": state / "cache",
        "APT::Sandbox::User": "root",
        "Acquire::Retries": 3,
    }
    options = [f"-o{name}={value}" for name, value in settings.items()]
    (state / "lists/partial").mkdir(parents=True, exist_ok=True)
    (state / "cache/archives/partial").mkdir(parents=True, exist_ok=True)
    (state / "sources.list").write_text(_source_lines(suite, kind))
    update = _run(["apt-get", *options, "update"])
    if update.returncode != 0:
        cache.say(f"{update.stderr}The lists of {suite} could not be refreshed; trying those at hand.")
    return options


def _compare_versions(left, right):
    if left == right:
        return 0
    return -1 if _run(["dpkg", "--compare-versions", left, "lt", right]).returncode == 0 else 1


def _candidates(dependency, options):
    """The versions worth asking for: the known-good one, then the suite's others from the newest down."""
    listing = _run(["apt-cache", *options, "showsrc", "--only-source", dependency.source]).stdout
    listed = set(re.findall(r"^Version: (\S+)", listing, re.MULTILINE))
    usable = [version for version in listed if _compare_versions(version, dependency.minimum) >= 0]
    usable.sort(key=functools.cmp_to_key(_compare_versions), reverse=True)
    return sorted(usable, key=lambda version: version != dependency.known_good)


def _download(dependency, folder):
    complaint = ""
    with cache.locked(cache.ROOT / "apt-sources" / dependency.suite):
        options = _private_apt(dependency.suite)
        for version in _candidates(dependency, options):
            cache.say(f"{dependency.name}: fetching {dependency.source} {version} from {dependency.suite}")
            with tempfile.TemporaryDirectory(dir=folder) as scratch:
                command = ["apt-get", *options, "source", "--only-source", f"{dependency.source}={version}"]
                fetch = _run(command, scratch)
                if fetch.returncode == 0:
                    shutil.move(next(path for path in Path(scratch).iterdir() if path.is_dir()), folder / "source")
                    (folder / "version").write_text(version)
                    return
                complaint = fetch.stderr
    raise ProvisionError(
        f"{complaint}{dependency.name}: no source package {dependency.source} of version {dependency.minimum} or later "
        f"could be fetched from {dependency.suite}.\nCheck that apt can reach its Debian mirror, or name another "
        "suite or version in third_party/dependencies.toml."
    )


def source_tree(dependency):
    """The dependency's unpacked and patched source. The file `version` beside it says which one was to be had."""
    folder = cache.ROOT / "sources" / re.sub(r"[^\w.-]", "_", f"{dependency.source}-{dependency.known_good}")
    return cache.ensure(folder, functools.partial(_download, dependency)) / "source"


def unpack_binaries(suite, packages, folder):
    """Unpacks binary packages into the folder, without installing them or what they depend on."""
    cache.say(f"{', '.join(packages)}: fetching from {suite}")
    with cache.locked(cache.ROOT / "apt-sources" / suite), tempfile.TemporaryDirectory() as scratch:
        names = [f"{package}/{suite}" for package in packages]
        fetch = _run(["apt-get", *_private_apt(suite, "deb"), "download", *names], scratch)
        if fetch.returncode != 0:
            raise ProvisionError(f"{fetch.stderr}Check that apt can reach the suite {suite} on its Debian mirror.")
        for package in Path(scratch).iterdir():
            subprocess.run(["dpkg-deb", "--extract", package, folder], check=True)
