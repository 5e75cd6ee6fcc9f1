"""Loading profiles against parsing their text alone, and how the cost of one profile grows with the list."""

from measure import Row, google_benchmarks

FEW, MANY = 500, 50_000


def rows():
    seconds = {name: record["seconds"] for name, record in google_benchmarks("settings").items()}
    yield Row("load 5000 profiles (toml++ parse)", "ms", seconds["load/5000"] * 1e3, seconds["parse/5000"] * 1e3, at_most=3)

    # Linear work costs the same a profile at any length, but for sorting and the caches; quadratic, 100 times more.
    for work in ("load", "save", "list", "search"):
        many, few = (seconds[f"{work}/{count}"] / count * 1e6 for count in (MANY, FEW))
        yield Row(f"{work}, a profile of {MANY} (of {FEW})", "us", many, few, at_most=4)
